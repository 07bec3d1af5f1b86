// Reading painted images in tests: pixel colours, counts and the bounding box
// of the pixels that differ from a background. Reads only; paints nothing.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

// A white RGB image of the given size, ready to paint on.
QImage WhiteImage(int width, int height);

// Colours compare with full alpha, as qRgb() makes them.
constexpr QRgb Opaque(QRgb color) { return color | 0xFF000000u; }

QRgb PixelAt(const QImage& image, int x, int y);

// How many pixels inside area (clipped to the image) have exactly this colour.
int CountColor(const QImage& image, const QRect& area, QRgb color);

// Pixels inside area that are neither of the given colours.
int CountOther(const QImage& image, const QRect& area, QRgb first, QRgb second);

// The smallest rectangle holding every pixel inside area that is not the
// background colour; an empty rectangle when there is none.
QRect InkBounds(const QImage& image, QRgb background, const QRect& area);
QRect InkBounds(const QImage& image, QRgb background = qRgb(255, 255, 255));
