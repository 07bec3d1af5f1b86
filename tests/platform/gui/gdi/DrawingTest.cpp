// Pens, brushes, lines and rectangles on an image: widths scaled by the
// mapping, dotted lines, and the exact pixel edges of filled areas.
#include "ChartMapping.h"
#include "DeviceContext.h"
#include "ImageProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

// Rows of one colour in a pixel column.
int RowsOfColor(const QImage& image, int x, QRgb color)
{
    return CountColor(image, QRect(x, 0, 1, image.height()), color);
}

// A pen's width is scaled by image width / 2000 alone, even for this horizontal line, whose
// thickness runs along y. The result is held to at least one pixel: 1 * 400 / 2000 is 0.2 and
// still draws 1.
TEST(PenTest, SolidWidthFollowsTheHorizontalScale)
{
    struct Case { int width, height, logicalWidth, pixels; };
    const Case cases[] = {
        {800, 600, 7, 3},    // 2.8
        {1600, 600, 7, 6},   // 5.6
        {2000, 2048, 7, 7},
        {800, 2000, 7, 3},   // the height plays no part
        {800, 600, 1, 1},
        {400, 600, 1, 1},    // never thinner than a pixel
        {800, 600, 0, 1},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage(c.width, c.height);
        {
            // The inner scope ends the context before the image is read.
            CDC dc(&image);
            SetChartMapping(dc, image);
            CPen pen(PS_SOLID, c.logicalWidth, RGB(0, 0, 255));
            CPen* old = dc.SelectObject(&pen);
            dc.MoveTo(0, -1024);
            dc.LineTo(2000, -1024);
            // The pen is declared after the context and so destroyed before it. Selecting the old
            // pen again keeps the context from being left with a pen that no longer exists.
            dc.SelectObject(old);
        }
        EXPECT_EQ(RowsOfColor(image, c.width / 2, kBlue), c.pixels)
            << c.width << "x" << c.height << " width " << c.logicalWidth;
        // Centred on the row that y = -1024 maps to.
        EXPECT_EQ(PixelAt(image, c.width / 2, c.height / 2), kBlue);
    }
}

// A dotted pen of width 1 does not follow the horizontal scale, which would make it 2 pixels at a
// width of 4000. The rows directly above and below must therefore stay empty.
TEST(PenTest, DottedLineIsOnePixelWideWithGapsAtAnySize)
{
    for (const int width : {800, 1920, 4000}) {
        QImage image = WhiteImage(width, 600);
        {
            CDC dc(&image);
            SetChartMapping(dc, image);
            CPen pen(PS_DOT, 1, RGB(0, 0, 255));
            dc.SelectObject(&pen);
            dc.MoveTo(800, -256);
            dc.LineTo(2000, -256);
            dc.SelectStockObject(BLACK_PEN);
        }
        const int row = 75;  // 256 * 600 / 2048
        // Logical x 800 to 2000 is the last three fifths of the window extent, so the line starts
        // at width * 2 / 5: pixel 320 in an 800-pixel image.
        const QRect line(width * 2 / 5, row, width * 3 / 5, 1);
        const int on = CountColor(image, line, kBlue);
        // The two bounds tell dots from a solid line or a nearly empty one without fixing the dot
        // pattern. At width 800 the line is 480 pixels long, and between 161 and 319 of them must
        // be blue.
        EXPECT_GT(on, line.width() / 3) << width;
        EXPECT_LT(on, line.width() * 2 / 3) << width;
        EXPECT_EQ(CountColor(image, QRect(0, row - 1, width, 1), kBlue), 0) << width;
        EXPECT_EQ(CountColor(image, QRect(0, row + 1, width, 1), kBlue), 0) << width;
        EXPECT_EQ(CountColor(image, QRect(0, row, width * 2 / 5, 1), kBlue), 0) << "starts at x = 800";
    }
}

// For a pen of width 1 the image's resolution sets the thickness, not the chart's scale, which is
// 0.4 pixels a unit here. The expected figures are dpi / 96, rounded and at least 1: 300 / 96 is
// 3.125 and gives 3.
TEST(PenTest, ThinLinesAreOneScreenPixelWideAtTheDevicesResolution)
{
    struct Case { int dpi, style, pixels; };
    const Case cases[] = {
        {96, PS_SOLID, 1}, {300, PS_SOLID, 3}, {600, PS_SOLID, 6}, {72, PS_SOLID, 1},
        {96, PS_DOT, 1},   {300, PS_DOT, 3},
    };
    for (const Case& c : cases) {
        QImage image = WhiteImage(800, 600);
        // An inch is 0.0254 metres, and adding 0.5 rounds to the nearest whole number: 96 dpi
        // gives 3780 dots per metre. The image carries this value before the context is made on
        // it.
        const int dotsPerMeter = static_cast<int>(c.dpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        {
            CDC dc(&image);
            SetChartMapping(dc, image);
            CPen pen(c.style, 1, RGB(0, 0, 255));
            dc.SelectObject(&pen);
            dc.MoveTo(0, -1024);
            dc.LineTo(2000, -1024);
            dc.SelectStockObject(BLACK_PEN);
        }
        // A single column may fall in a gap of the dotted line and count nothing, so the thickest
        // of the first 100 columns is taken.
        int widest = 0;
        for (int x = 0; x < 100; ++x)
            widest = std::max(widest, RowsOfColor(image, x, kBlue));
        EXPECT_EQ(widest, c.pixels) << c.dpi << " dpi, style " << c.style;
    }
}

TEST(PenTest, LinesStopShortOfTheirEndPoint)
{
    QImage image = WhiteImage(40, 40);
    {
        CDC dc(&image);
        CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
        dc.SelectObject(&pen);
        dc.MoveTo(10, 5);
        EXPECT_TRUE(dc.LineTo(20, 5));
        // The first LineTo leaves the current position at (20, 5) although it did not paint that
        // pixel. This line starts there and fills the corner, so joined lines neither leave a hole
        // nor paint a pixel twice.
        dc.LineTo(20, 15);
        dc.SelectStockObject(BLACK_PEN);
    }
    EXPECT_EQ(CountColor(image, QRect(10, 5, 10, 1), kBlue), 10);
    EXPECT_EQ(CountColor(image, QRect(20, 5, 1, 10), kBlue), 10);  // from (20, 5), its first pixel
    EXPECT_EQ(PixelAt(image, 20, 15), kWhite);
    EXPECT_EQ(PixelAt(image, 9, 5), kWhite);
    // The total shows that the two runs of 10 are all that was painted, with no stray pixel
    // elsewhere.
    EXPECT_EQ(CountColor(image, image.rect(), kBlue), 20);
}

TEST(RectangleTest, ChartBoxHasExactEdgesAt800By600)
{
    // The topic box and its shadow: logical corners map to
    // x 8..104, y 282..318 (box) and x 12..108, y 285..321 (shadow).
    QImage image = WhiteImage(800, 600);
    {
        CDC dc(&image);
        SetChartMapping(dc, image);
        CBrush shadow(RGB(0, 0, 0));
        CBrush box(RGB(255, 255, 255));
        CPen frame(PS_SOLID, 1, RGB(0, 0, 255));
        // Top is greater than bottom because y grows upwards. The corners scale to x 30 * 0.4 = 12
        // and 270 * 0.4 = 108, and to y 285.06 and 320.8, rounded to 285 and 321.
        const CRect shadowRect(30, -973, 270, -1095);
        // The shadow has to be filled first, since the box overlaps it and must cover all but the
        // strips at its right and bottom.
        dc.FillRect(&shadowRect, &shadow);
        CBrush* oldBrush = dc.SelectObject(&box);
        CPen* oldPen = dc.SelectObject(&frame);
        dc.Rectangle(20, -963, 260, -1085);
        // Brush and pen go back before the scope ends, because both are destroyed ahead of the
        // context.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
    // The outline covers the first and the last pixel inside the area.
    EXPECT_EQ(CountColor(image, QRect(8, 282, 96, 1), kBlue), 96);
    // The bottom edge maps to 318 but is exclusive, so the last outlined row is 317. In the same
    // way the last column is 103.
    EXPECT_EQ(CountColor(image, QRect(8, 317, 96, 1), kBlue), 96);
    EXPECT_EQ(CountColor(image, QRect(8, 282, 1, 36), kBlue), 36);
    EXPECT_EQ(CountColor(image, QRect(103, 282, 1, 36), kBlue), 36);
    // The inside is the 96 x 36 box less one outline pixel on each side. Its white comes from the
    // box brush, which has to hide the black shadow beneath.
    EXPECT_EQ(CountColor(image, QRect(9, 283, 94, 34), kWhite), 94 * 34);
    // Nothing left of or above the box; the shadow right of and below it.
    EXPECT_EQ(CountColor(image, QRect(7, 280, 1, 45), kWhite), 45);
    EXPECT_EQ(CountColor(image, QRect(0, 281, 120, 1), kWhite), 120);
    // The visible shadow is an L: 4 columns on the right and 3 rows below. This check and the next
    // both include the corner where the strips meet.
    EXPECT_EQ(CountColor(image, QRect(104, 285, 4, 36), kBlack), 4 * 36);
    EXPECT_EQ(CountColor(image, QRect(12, 318, 96, 3), kBlack), 96 * 3);
    EXPECT_EQ(CountColor(image, QRect(108, 280, 1, 45), kWhite), 45);
    EXPECT_EQ(CountColor(image, QRect(0, 321, 120, 1), kWhite), 120);
}

TEST(RectangleTest, RightAndBottomAreExclusiveInTextMode)
{
    QImage image = WhiteImage(20, 20);
    {
        CDC dc(&image);
        CBrush fill(RGB(0, 0, 0));
        const CRect area(2, 3, 7, 9);
        dc.FillRect(&area, &fill);
        // With no brush the inside keeps the image's white, which the last check of this test
        // relies on. FillRect above takes its brush as an argument and does not depend on the
        // selected one.
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(10, 10, 15, 14);  // outline only
    }
    // Each shape is probed in its own part of the image. The filled one spans 7 - 2 = 5 columns
    // and 9 - 3 = 6 rows, hence 30 black pixels.
    EXPECT_EQ(InkBounds(image, kWhite, QRect(0, 0, 9, 20)), QRect(2, 3, 5, 6));
    EXPECT_EQ(CountColor(image, QRect(0, 0, 9, 20), kBlack), 30);
    EXPECT_EQ(InkBounds(image, kWhite, QRect(9, 9, 11, 11)), QRect(10, 10, 5, 4));
    // The outline covers columns 10 to 14 and rows 10 to 13, which leaves 3 x 2 pixels inside it.
    EXPECT_EQ(CountColor(image, QRect(11, 11, 3, 2), kWhite), 6);
}

TEST(RectangleTest, ThickOutlineScalesLikeALine)
{
    QImage image = WhiteImage(800, 600);
    {
        CDC dc(&image);
        SetChartMapping(dc, image);
        CPen thick(PS_SOLID, 7, RGB(0, 0, 255));  // 3 pixels
        dc.SelectObject(&thick);
        // The left edge maps to 500 * 0.4 = 200 and the right one to 600. Row 300 lies between the
        // top and bottom edges, near rows 146 and 439, so the probe around x = 200 meets the left
        // edge alone.
        dc.Rectangle(500, -500, 1500, -1500);
        dc.SelectStockObject(BLACK_PEN);
    }
    // Left edge at x = 200: three pixels centred on it.
    EXPECT_EQ(CountColor(image, QRect(190, 300, 20, 1), kBlue), 3);
    EXPECT_EQ(PixelAt(image, 200, 300), kBlue);
}

}  // namespace
