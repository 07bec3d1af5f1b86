/*
 * Draws the toolbar strip, the program icon and the topic cursor from data in the source, so no
 * image file is read. The strip and the icon are rows of letters, one letter a pixel, which
 * ColourOf turns into colours. Compile-time checks hold the rows to their widths, and the drawing
 * loops rely on that when they index a row. The cursor's arrow is computed instead:
 * TopicCursorShape paints it, and TopicCursor reduces it to the one-bit bitmap and mask that
 * QCursor takes. Nothing is cached; each call builds its image again.
 */
#include "ResourceImages.h"

#include <QBitmap>
#include <QImage>

#include <array>
#include <string_view>

namespace {

// The sixteen colours of the images; '.' in the toolbar is its light grey
// background, in the icon it is transparent.
QRgb ColourOf(char c)
{
    // Upper and lower case are different colours, and not by one rule: 'b' is the dark blue and
    // 'B' the bright one, but 'r' is the bright red and 'R' the dark one. '.' has no case of its
    // own and gets the default, the same light grey as 'l'; so does a letter not listed here.
    switch (c) {
    case 'k': return qRgb(0, 0, 0);
    case 'w': return qRgb(255, 255, 255);
    case 'l': return qRgb(192, 192, 192);
    case 'g': return qRgb(128, 128, 128);
    case 'y': return qRgb(255, 255, 0);
    case 'o': return qRgb(128, 128, 0);
    case 'b': return qRgb(0, 0, 128);
    case 'B': return qRgb(0, 0, 255);
    case 'G': return qRgb(0, 255, 0);
    case 'd': return qRgb(0, 128, 0);
    case 'r': return qRgb(255, 0, 0);
    case 'R': return qRgb(128, 0, 0);
    case 'c': return qRgb(0, 255, 255);
    case 't': return qRgb(0, 128, 128);
    case 'm': return qRgb(255, 0, 255);
    case 'p': return qRgb(128, 0, 128);
    default: return qRgb(192, 192, 192);
    }
}

constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;
// Must equal the number of button blocks in kToolbarRows. With 11 buttons of 15 rows the array has
// 165 rows: one more does not compile, and a missing one leaves an empty view at the end, which
// the width check below rejects.
constexpr int kButtons = 11;

// The eleven button images in toolbar order, 15 rows of 16 pixels each.
constexpr std::array<std::string_view, kButtons * kButtonHeight> kToolbarRows = {
    // open
    "................",
    "..........kkk...",
    ".........k...k.k",
    "..............kk",
    "..kkkk.......kkk",
    ".kooook.........",
    ".kooooookkkkk...",
    ".kooooooooook...",
    ".kookkkkkkkkkkkk",
    ".kokwwyyyyyyyyk.",
    ".kkwyyyyyyyyyk..",
    ".kyyyyyyyyyyk...",
    ".kkkkkkkkkkkk...",
    "................",
    "................",
    // mating: a sire and a dam above their foal
    "................",
    ".kkkkk....kkkkk.",
    ".kcccck..kmmmmk.",
    ".kcccck..kmmmmk.",
    ".kkkkkk..kkkkkk.",
    "...kk......kk...",
    "...kk......kk...",
    "...kkkkkkkkkk...",
    ".......kk.......",
    ".......kk.......",
    ".....kkkkkk.....",
    ".....kyyyyk.....",
    ".....kyyyyk.....",
    ".....kkkkkk.....",
    "................",
    // planner: a balance, a sire's and a dam's pan
    "................",
    ".......kk.......",
    ".kkkkkkkkkkkkkk.",
    ".k.....kk.....k.",
    "k.k....kk....k.k",
    "k.k....kk....k.k",
    "k..k...kk...k..k",
    "kkkkk..kk..kkkkk",
    "kcccck.kk.kmmmmk",
    ".kkkk..kk..kkkk.",
    ".......kk.......",
    ".......kk.......",
    ".....kkkkkk.....",
    "....kkkkkkkk....",
    "................",
    // disk
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kbkwwwwwwwwkbk.",
    ".kbkwwwwwwwwkbk.",
    ".kbkwwwwwwwwkbk.",
    ".kbkwwwwwwwwkbk.",
    ".kbbkkkkkkkkbbk.",
    ".kbbbbbbbbbbbbk.",
    ".kbbggggggggbbk.",
    ".kbbggkkggggbbk.",
    ".kbbggkkggggbbk.",
    ".kbbggkkggggbbk.",
    ".kkkkkkkkkkkkkk.",
    "................",
    "................",
    // print
    "................",
    "....kkkkkkkk....",
    "....kwwwwwwk....",
    "....kwkkkkwk....",
    "....kwwwwwwk....",
    "..kkkkkkkkkkkk..",
    ".kllllllllllllk.",
    ".klllllllllGGlk.",
    ".kllllllllllllk.",
    ".kggggggggggggk.",
    ".kkkkwwwwwwkkkk.",
    "....kwkkkkwk....",
    "....kwwwwwwk....",
    "....kkkkkkkk....",
    "................",
    // right
    "................",
    "................",
    ".........k......",
    ".........kk.....",
    ".........kkk....",
    "..kkkkkkkkkkk...",
    "..kkkkkkkkkkkk..",
    "..kkkkkkkkkkkkk.",
    "..kkkkkkkkkkkk..",
    "..kkkkkkkkkkk...",
    ".........kkk....",
    ".........kk.....",
    ".........k......",
    "................",
    "................",
    // back
    "................",
    "................",
    ".kk......k......",
    ".kk.....kk......",
    ".kk....kkk......",
    ".kk...kkkkkkkkk.",
    ".kk..kkkkkkkkkk.",
    ".kk.kkkkkkkkkkk.",
    ".kk..kkkkkkkkkk.",
    ".kk...kkkkkkkkk.",
    ".kk....kkk......",
    ".kk.....kk......",
    ".kk......k......",
    "................",
    "................",
    // fifth
    ".......kk.......",
    "......kGGk......",
    ".....kGGGGk.....",
    "....kGGGGGGk....",
    "...kkkkkkkkkk...",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    ".......kk.......",
    "...kkkkkkkkkk...",
    "....kyyyyyyk....",
    ".....kyyyyk.....",
    "......kyyk......",
    ".......kk.......",
    // drop
    "................",
    ".......k........",
    ".......k........",
    "......krk.......",
    "......krk.......",
    ".....krrrk......",
    "....krrrrrk.....",
    "...krrrrrrrk....",
    "...krwrrrrrk....",
    "..krwrrrrrrrk...",
    "..krwrrrrrrRk...",
    "..krrrrrrrRRk...",
    "...krrrrrRRk....",
    "....kkRRRkk.....",
    "......kkk.......",
    // jr
    "................",
    "................",
    "..bbbbbb........",
    "....bbb.........",
    "....bbb.........",
    "....bbb.........",
    "....bbb.bb.bbb..",
    "....bbb.bbbb.bb.",
    "....bbb.bbb.....",
    "....bbb.bb......",
    "bb..bbb.bb......",
    "bb..bbb.bb......",
    ".bbbbb..bb...bb.",
    ".............bb.",
    "................",
    // help
    "................",
    ".....kkkkkk.....",
    "....kyyyyyyk....",
    "...kyyykkyyyk...",
    "...kyyk..kyyk...",
    "....kk...kyyk...",
    ".........kyyk...",
    "........kyyk....",
    ".......kyyk.....",
    "......kyyk......",
    "......kyyk......",
    ".......kk.......",
    "......kkkk......",
    "......kyyk......",
    ".......kk.......",
};

// The icon is square, so this is both the number of rows and the width of each.
constexpr int kIconSize = 32;

// A pedigree chart in a window: the topic in yellow, sires cyan, dams magenta.
constexpr std::array<std::string_view, kIconSize> kIconRows = {
    "................................",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbk",
    "kbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbk",
    "kbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbk",
    "kwwwwwwwwwwwwwwwwwwwwwwkkkkkkkwk",
    "kwwwwwwwwwwwwwwwwwwwwkkkccccckwk",
    "kwwwwwwwwwwwwwwwwwwwwkwkkkkkkkwk",
    "kwwwwwwwwwwwkkkkkkkkwkwwwwwwwwwk",
    "kwwwwwwwwwkkkcccccckkkwwwwwwwwwk",
    "kwwwwwwwwwkwkcccccckwkwwwwwwwwwk",
    "kwwwwwwwwwkwkkkkkkkkwkwwwwwwwwwk",
    "kwwwwwwwwwkwwwwwwwwwwkwkkkkkkkwk",
    "kwkkkkkkkkkwwwwwwwwwwkkkmmmmmkwk",
    "kwkyyyyyykkwwwwwwwwwwwwkkkkkkkwk",
    "kwkyyyyyykkwwwwwwwwwwwwwwwwwwwwk",
    "kwkyyyyyykkwwwwwwwwwwwwwwwwwwwwk",
    "kwkyyyyyykkwwwwwwwwwwwwwwwwwwwwk",
    "kwkkkkkkkkkwwwwwwwwwwwwwwwwwwwwk",
    "kwwwwwwwwwkwwwwwwwwwwwwkkkkkkkwk",
    "kwwwwwwwwwkwkkkkkkkkwkkkccccckwk",
    "kwwwwwwwwwkwkmmmmmmkkkwkkkkkkkwk",
    "kwwwwwwwwwkkkmmmmmmkwkwwwwwwwwwk",
    "kwwwwwwwwwwwkkkkkkkkwkwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwkwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwkwwwwwwwwwk",
    "kwwwwwwwwwwwwwwwwwwwwkwkkkkkkkwk",
    "kwwwwwwwwwwwwwwwwwwwwkkkmmmmmkwk",
    "kwwwwwwwwwwwwwwwwwwwwwwkkkkkkkwk",
    "kwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "................................",
};

// Takes arrays of different lengths, so the same check serves the toolbar and the icon. A row left
// out of the array's list is an empty view of size 0 and fails as well.
constexpr bool RowsHaveWidth(const auto& rows, std::size_t width)
{
    for (std::string_view row : rows) {
        if (row.size() != width)
            return false;
    }
    return true;
}
// A row typed one letter short stops the build here; without the check, the drawing loops would
// index past the end of its view.
static_assert(RowsHaveWidth(kToolbarRows, kButtonWidth));
static_assert(RowsHaveWidth(kIconRows, kIconSize));

}  // namespace

// Places the buttons side by side in one strip of 11 * 16 = 176 by 15 pixels. A button is found by
// its position alone, so moving a block in kToolbarRows moves its picture in the strip.
QImage ToolbarImages()
{
    // RGB32 has no transparency, which is why the background is painted grey. The new image's
    // pixels are uninitialised, but the loops below set each one.
    QImage strip(kButtons * kButtonWidth, kButtonHeight, QImage::Format_RGB32);
    for (int button = 0; button < kButtons; ++button) {
        for (int y = 0; y < kButtonHeight; ++y) {
            // The blocks lie one after another: row 3 of button 2, the planner, is entry 2 * 15 +
            // 3 = 33, and its pixels go to columns 32 to 47 of the strip.
            std::string_view row = kToolbarRows[static_cast<std::size_t>(button * kButtonHeight + y)];
            for (int x = 0; x < kButtonWidth; ++x)
                strip.setPixel(button * kButtonWidth + x, y, ColourOf(row[static_cast<std::size_t>(x)]));
        }
    }
    return strip;
}

QImage ProgramIcon()
{
    // The icon needs an alpha channel for its transparent pixels, unlike the toolbar strip.
    QImage icon(kIconSize, kIconSize, QImage::Format_ARGB32);
    for (int y = 0; y < kIconSize; ++y) {
        std::string_view row = kIconRows[static_cast<std::size_t>(y)];
        for (int x = 0; x < kIconSize; ++x) {
            char c = row[static_cast<std::size_t>(x)];
            // '.' must be caught before ColourOf, which would return an opaque grey for it. The
            // first and last rows consist of '.' and so stay clear.
            icon.setPixel(x, y, c == '.' ? qRgba(0, 0, 0, 0) : ColourOf(c));
        }
    }
    return icon;
}

QImage TopicCursorShape()
{
    // A solid black arrow to the right: the shaft over columns 10 to 16 and rows
    // 12 to 18, the head's back edge down column 17 from row 9 to row 21, its tip
    // at column 23, row 15. Everything else is transparent.
    QImage shape(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the ground must be cleared before the arrow is
    // drawn; TopicCursor takes whatever has a nonzero alpha as part of the arrow.
    shape.fill(qRgba(0, 0, 0, 0));
    for (int y = 12; y <= 18; ++y) {
        for (int x = 10; x <= 16; ++x)
            shape.setPixel(x, y, qRgb(0, 0, 0));
    }
    // The head narrows by one row above and below with each column: at column 17 it covers rows 9
    // to 21, at column 20 half is 3 and it covers rows 12 to 18, and at column 23 just row 15.
    for (int x = 17; x <= 23; ++x) {
        int half = 23 - x;  // 6 at the back edge, 0 at the tip
        for (int y = 15 - half; y <= 15 + half; ++y)
            shape.setPixel(x, y, qRgb(0, 0, 0));
    }
    return shape;
}

QCursor TopicCursor()
{
    // Bitmap and mask alike: 1 (black, opaque) on the arrow, 0 (transparent) elsewhere.
    QImage shape = TopicCursorShape();
    // In a Format_Mono image setPixel takes an index into the colour table, not a colour, hence
    // the 1 and 0 below.
    QImage bits(shape.size(), QImage::Format_Mono);
    // QBitmap counts white as 0 and black as 1, so the table must list white first; with the two
    // swapped, arrow and ground would change places.
    bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < shape.height(); ++y) {
        for (int x = 0; x < shape.width(); ++x)
            bits.setPixel(x, y, qAlpha(shape.pixel(x, y)) != 0 ? 1 : 0);
    }
    QBitmap bitmap = QBitmap::fromImage(bits);
    // The same bitmap can serve as mask because the arrow is wholly black. A white part would need
    // a mask of its own, with the bitmap 0 and the mask 1 there. The hot spot (23, 15) is the
    // arrow's tip and must move with it if TopicCursorShape changes.
    return QCursor(bitmap, bitmap, 23, 15);
}
