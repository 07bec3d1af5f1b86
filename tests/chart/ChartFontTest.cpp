// The chart's fonts: created with the chart's parameters and resolved to the
// installed Latin and Mincho faces; and the rule that picks one per name.
#include "ChartFont.h"
#include "DeviceContext.h"
#include "ImageProbe.h"

#include <gtest/gtest.h>

#include <QFontInfo>

#include <memory>
#include <string>

namespace {

// Written as Shift-JIS bytes, since the source itself is UTF-8. The blank between the words is the
// one-byte 0x20.
const std::string kMsMincho = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";  // ＭＳ 明朝

// A name is Japanese if its first byte lies in 0xb1 to 0xdd, or if its last byte but one lies
// outside 0x20 to 0x7e. 明朝 starts with 0x96, which fails the first test, but 0x92 stands before
// its last byte and passes the second. Names shorter than two bytes have only the first test.
TEST(IsJapaneseNameTest, FirstByteKatakanaOrByteBeforeLastOutsidePrintableAscii)
{
    struct Case { std::string name; bool japanese; const char* what; };
    // Some literals are split, as in "\xb1" "AB", because a hex escape takes in every hex digit
    // after it and would swallow the A and B.
    const Case cases[] = {
        {"\xcf\xc1\xb6\xc8\xc0\xdd\xce\xb2\xbb\xde", true, "ﾏﾁｶﾈﾀﾝﾎｲｻﾞ"},
        {"\xb1" "AB", true, "begins with ｱ"},
        {"\xdd" "AB", true, "begins with ﾝ"},
        {"\xb0" "AB", false, "begins with ｰ, below ｱ"},
        {"\xde" "AB", false, "begins with ﾞ, above ﾝ"},
        {"\x96\xbe\x92\xa9", true, "明朝, ends in kanji"},
        {"\x83\x54\x83\x93\x83\x66\x81\x5b", true, "サンデー, ends in a full-width mark"},
        {"ABC\x82\x77", true, "Latin letters and one full-width letter"},
        {"Sunday Silence", false, "Latin letters and blanks"},
        {"AB", false, "two Latin letters"},
        {"Northern Taste ", false, "trailing blank"},
        {"AB\xb1", false, "Latin, then one half-width katakana: the byte before it is 'B'"},
        {"A\x7f" "B", true, "DEL before the last byte"},
        {"A\x1f" "B", true, "control byte before the last byte"},
        {"A", false, "one Latin byte"},
        {"\xb1", true, "one half-width katakana"},
        {"", false, "empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsJapaneseName(c.name), c.japanese) << c.what;
}

TEST(ChartFontTest, CreatedWithTheChartsParameters)
{
    const CChartFont font(102, kMsMincho, SHIFTJIS_CHARSET);
    ASSERT_TRUE(font.IsCreated());
    const LogicalFont& logical = font.GetLogFont();
    EXPECT_EQ(logical.height, 102);
    EXPECT_EQ(logical.width, 0);
    EXPECT_EQ(logical.escapement, 0);
    EXPECT_EQ(logical.weight, FW_NORMAL);
    // Or-ed together, the flags give 0 only if each of them is 0.
    EXPECT_EQ(logical.italic | logical.underline | logical.strikeOut, 0);
    EXPECT_EQ(logical.charSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(logical.outPrecision | logical.clipPrecision | logical.quality, 0);
    EXPECT_EQ(logical.pitchAndFamily, DEFAULT_PITCH | FF_SWISS);
    EXPECT_EQ(logical.faceName, kMsMincho);
}

TEST(ChartFontTest, ProfileDefaultsDrawWithLatinAndMinchoFacesAtTheBoxHeight)
{
    QImage image = WhiteImage(800, 600);
    CDC dc(&image);
    // The mode comes first, as the extents below count only in a scalable mode. They map 2048
    // units of height to 600 pixels, so 102 units are about 29.9 pixels and one pixel is about 3.4
    // units. The tolerance of 4 therefore allows for rounding to a whole pixel.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(2000, 2048);
    dc.SetViewportExt(800, -600);
    CChartFont latin(102, "Arial", ANSI_CHARSET);
    CChartFont japanese(102, kMsMincho, SHIFTJIS_CHARSET);
    CFont* old = dc.SelectObject(&latin);
    // The requested face is not the one found: Arial resolves to Liberation Sans, and ＭＳ 明朝 to
    // IPAMincho below. The test depends on both being installed.
    EXPECT_EQ(QFontInfo(dc.CurrentQtFont()).family(), QStringLiteral("Liberation Sans"));
    EXPECT_NEAR(dc.GetTextExtent("Deep Impact").cy, 102, 4);
    dc.SelectObject(&japanese);
    EXPECT_EQ(QFontInfo(dc.CurrentQtFont()).family(), QStringLiteral("IPAMincho"));
    EXPECT_NEAR(dc.GetTextExtent("\x96\xbe\x92\xa9").cy, 102, 4);
    // The fonts are declared after dc and so are destroyed before it; putting the old font back
    // means neither is still selected then.
    dc.SelectObject(old);
}

TEST(ChartFontTest, DestroyedWhileSelectedLeavesTheDeviceContextUsable)
{
    QImage image = WhiteImage(100, 50);
    CDC dc(&image);
    auto font = std::make_unique<CChartFont>(20, "Arial", ANSI_CHARSET);
    dc.SelectObject(font.get());
    // Destroys the font while dc still has it selected. The context must fall back to the stock
    // system font, and the text drawn afterwards shows that it can still be used.
    font.reset();
    EXPECT_EQ(dc.GetCurrentFont(), GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(dc.TextOut(0, 0, "ok"));
}

}  // namespace
