// Text output on the chart's mapping: opaque text cells, extended text output
// filling and clipping its rectangle, aligned formatted text, and extents in
// logical units.
#include "ChartMapping.h"
#include "DeviceContext.h"
#include "ImageProbe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);

// Paints on an 800 x 600 chart with the chart's Latin font selected.
class ChartTextTest : public ::testing::Test {
protected:
    QImage Paint(const std::function<void(CDC&)>& draw, int width = 800, int height = 600)
    {
        QImage image = WhiteImage(width, height);
        CDC dc(&image);
        SetChartMapping(dc, image);
        CFont font;
        font.CreateFont(102, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "Arial");
        CFont* old = dc.SelectObject(&font);
        draw(dc);
        dc.SelectObject(old);
        return image;
    }
};

TEST_F(ChartTextTest, TextOutFillsItsCellWithTheBackgroundColour)
{
    CSize extent;
    const QImage opaque = Paint([&](CDC& dc) {
        dc.SetBkColor(RGB(255, 255, 0));
        dc.TextOut(500, -500, "Deep Impact");
        extent = dc.GetTextExtent("Deep Impact");
    });
    // (500, -500) is pixel (200, 146); the cell is the text's extent.
    const QRect cell = InkBounds(opaque);
    EXPECT_EQ(cell.topLeft(), QPoint(200, 146));
    EXPECT_NEAR(cell.width(), extent.cx * 2 / 5, 1);
    EXPECT_NEAR(cell.height(), 30, 1);
    EXPECT_GT(CountColor(opaque, cell, kYellow), cell.width() * cell.height() / 2);
    EXPECT_EQ(CountColor(opaque, cell, kWhite), 0);

    const QImage transparent = Paint([](CDC& dc) {
        dc.SetBkColor(RGB(255, 255, 0));
        EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
        dc.TextOut(500, -500, "Deep Impact");
    });
    EXPECT_EQ(CountColor(transparent, transparent.rect(), kYellow), 0);
    EXPECT_FALSE(InkBounds(transparent).isEmpty());
}

TEST_F(ChartTextTest, ExtTextOutOpaqueFillsTheWholeRectangleAndClipsTheText)
{
    const std::string longName = "WWWWWWWWWWWWWWWWWWWWWWWW";
    // The ancestor box of column 3, row 0: 380 x 102 units from (1210, -13),
    // that is pixels 484..636 by 4..33.
    const QRect box(484, 4, 152, 30);
    const QImage clipped = Paint([&](CDC& dc) {
        dc.SetBkColor(RGB(255, 255, 0));
        const CRect rect(1210, -13, 1590, -115);
        dc.ExtTextOut(1210, -13, ETO_OPAQUE | ETO_CLIPPED, &rect, longName);
    });
    EXPECT_EQ(InkBounds(clipped), box);
    EXPECT_EQ(CountColor(clipped, box, kWhite), 0);
    EXPECT_GT(CountOther(clipped, box, kYellow, kWhite), 100);  // the text itself

    const QImage unclipped = Paint([&](CDC& dc) {
        const CRect rect(1210, -13, 1590, -115);
        dc.ExtTextOut(1210, -13, ETO_OPAQUE, &rect, longName);
    });
    EXPECT_GT(InkBounds(unclipped).right(), box.right() + 50);

    // An empty name still gets its yellow rectangle.
    const QImage empty = Paint([&](CDC& dc) {
        dc.SetBkColor(RGB(255, 255, 0));
        const CRect rect(1210, -13, 1590, -115);
        dc.ExtTextOut(1210, -13, ETO_OPAQUE | ETO_CLIPPED, &rect, "");
    });
    EXPECT_EQ(CountColor(empty, box, kYellow), box.width() * box.height());
}

TEST_F(ChartTextTest, DrawTextAlignsInsideItsRectangle)
{
    // The cross panel's title box, narrowed by one unit: pixels 120..680 by 29..74.
    const CRect logical(301, -100, 1699, -252);
    const QRect area(120, 29, 560, 45);
    struct Case { UINT format; const char* what; };
    const Case cases[] = {
        {DT_SINGLELINE, "left, top"},
        {DT_RIGHT | DT_SINGLELINE, "right"},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, "centred"},
    };
    for (const Case& c : cases) {
        const QImage image = Paint([&](CDC& dc) {
            CRect rect = logical;
            EXPECT_EQ(dc.DrawText("[ Cross List ]", &rect, c.format), 102);
        });
        const QRect ink = InkBounds(image);
        ASSERT_FALSE(ink.isEmpty()) << c.what;
        EXPECT_TRUE(area.contains(ink)) << c.what;
        if (c.format & DT_RIGHT)
            EXPECT_NEAR(ink.right(), area.right(), 3) << c.what;
        else if (c.format & DT_CENTER)
            EXPECT_NEAR(ink.center().x(), area.center().x(), 2) << c.what;
        else
            EXPECT_NEAR(ink.left(), area.left(), 3) << c.what;
        if (c.format & DT_VCENTER)
            EXPECT_NEAR(ink.center().y(), area.center().y(), 4) << c.what;
        else
            EXPECT_LT(ink.top(), area.top() + 8) << c.what;
    }
}

TEST_F(ChartTextTest, DrawTextClipsToItsRectangleAndDrawsTheTextAsGiven)
{
    const QImage clipped = Paint([](CDC& dc) {
        CRect rect(801, -325, 1000, -427);  // column 2 of the cross list: pixels 320..400
        dc.DrawText("12345678901234:", &rect, DT_SINGLELINE);
    });
    EXPECT_LE(InkBounds(clipped).right(), 399);

    const auto drawn = [&](const char* text) {
        return Paint([&](CDC& dc) {
            CRect rect(0, 0, 2000, -400);
            EXPECT_NEAR(dc.DrawText(text, &rect, DT_SINGLELINE), 102, 4);
        });
    };
    EXPECT_NE(drawn("&File"), drawn("File")) << "no mnemonics";
    EXPECT_NE(drawn("&&File"), drawn("&File"));
}

TEST_F(ChartTextTest, TextExtentIsInLogicalUnits)
{
    CSize one, two, japaneseHeight;
    Paint([&](CDC& dc) {
        one = dc.GetTextExtent("Sunday Silence");
        two = dc.GetTextExtent("Sunday SilenceSunday Silence");
        EXPECT_EQ(dc.GetTextExtent(""), CSize(0, one.cy));
    });
    EXPECT_NEAR(one.cy, 102, 4);
    EXPECT_NEAR(two.cx, 2 * one.cx, 6);
    EXPECT_GT(one.cx, 400);  // about 14 average characters of a 26-pixel em

    // Scaled in both directions, the same text keeps its logical extent.
    for (const auto& [width, height] : {std::pair{1600, 1200}, std::pair{400, 300}, std::pair{1920, 1440}}) {
        CSize scaled;
        Paint([&](CDC& dc) { scaled = dc.GetTextExtent("Sunday Silence"); }, width, height);
        EXPECT_NEAR(scaled.cx, one.cx, one.cx / 15) << width << "x" << height;
        EXPECT_NEAR(scaled.cy, one.cy, 8) << width << "x" << height;
    }
    // Wider alone, the pixels stay the same, so fewer logical units.
    CSize wider;
    Paint([&](CDC& dc) { wider = dc.GetTextExtent("Sunday Silence"); }, 1600, 600);
    EXPECT_NEAR(wider.cx, one.cx / 2, 3);
}

}  // namespace
