// Turns a LogicalFont's attributes into a Qt font: face names such as "Arial"
// or "ＭＳ 明朝" become installed families that match them in metrics and
// script, and a height in device pixels becomes the pixel size that gives that
// cell or character height.
#pragma once

#include "GdiObjects.h"

#include <QFont>
#include <QStringList>

#include <string_view>

// The families to ask Qt for, best first: the face itself when it is
// installed under that name, else its metric-compatible stand-in, else the
// face as given (fontconfig then substitutes). For a Japanese character set
// a Japanese Gothic family follows.
QStringList FontFamiliesFor(std::string_view sjisFace, BYTE charSet);

// The stand-in family listed for a face, or an empty string for none.
// Compares without regard to case and to full-width letters ("ＭＳ" = "MS").
QString SubstituteFamily(const QString& face);

// deviceHeight follows the sign rule of CFont (positive cell height,
// negative character height, 0 a default size), deviceWidth 0 keeps the
// face's proportions.
QFont RealizeFont(const LogicalFont& font, int deviceHeight, int deviceWidth);
