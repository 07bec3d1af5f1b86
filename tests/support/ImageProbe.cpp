/*
 * Reads pixels back from painted images for test assertions. The counts and the bounding box clip
 * the area to the image first, then read each pixel through PixelAt, which forces full alpha.
 * Reference colours pass through Opaque before a comparison, so a colour given without alpha still
 * matches.
 */
#include "ImageProbe.h"

QImage WhiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QRgb PixelAt(const QImage& image, int x, int y)
{
    return Opaque(image.pixel(x, y));
}

namespace {

template <class Predicate>
int Count(const QImage& image, const QRect& area, Predicate predicate)
{
    const QRect inside = area & image.rect();
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += predicate(PixelAt(image, x, y)) ? 1 : 0;
    return count;
}

}  // namespace

int CountColor(const QImage& image, const QRect& area, QRgb color)
{
    return Count(image, area, [color](QRgb pixel) { return pixel == Opaque(color); });
}

int CountOther(const QImage& image, const QRect& area, QRgb first, QRgb second)
{
    return Count(image, area, [first, second](QRgb pixel) {
        return pixel != Opaque(first) && pixel != Opaque(second);
    });
}

QRect InkBounds(const QImage& image, QRgb background, const QRect& area)
{
    const QRect inside = area & image.rect();
    // A null rectangle united with another gives the other, so the first differing pixel sets the
    // box: one at (3, 4) alone yields a 1 x 1 rectangle there.
    QRect bounds;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (PixelAt(image, x, y) != Opaque(background))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRect InkBounds(const QImage& image, QRgb background)
{
    return InkBounds(image, background, image.rect());
}
