// The program's pictures, drawn here pixel by pixel: the ten toolbar images
// (one 160 x 15 strip), the 32 x 32 icon and the topic-move cursor
// (IDC_TOPIC_CURSOR).
#pragma once

#include <QCursor>
#include <QImage>

QImage ToolbarImages();
QImage ProgramIcon();
// The cursor's picture: black where the arrow is, transparent elsewhere.
QImage TopicCursorShape();
// Hot spot (23, 15), the arrow's tip.
QCursor TopicCursor();
