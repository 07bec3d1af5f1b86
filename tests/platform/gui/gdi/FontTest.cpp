// Fonts: the face names templates ask for resolve to installed families with the
// right script, heights follow the mapping's y scale, and glyphs are never
// stretched sideways when the window is wider.
#include "ChartMapping.h"
#include "DeviceContext.h"
#include "FontMapper.h"
#include "ImageProbe.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include <string>

namespace {

const std::string kMsMincho = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";                  // ＭＳ 明朝
const std::string kMsPMincho = "\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9";         // ＭＳ Ｐ明朝
const std::string kMsGothic = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
const std::string kKatakanaName = "\xcf\xc1\xb6\xc8\xc0\xdd\xce\xb2\xbb\xde";          // ﾏﾁｶﾈﾀﾝﾎｲｻﾞ
const std::string kKanji = "\x96\xbe\x92\xa9\x91\xcc\x8c\x8c\x93\x9d";                  // 明朝体血統

void CreateChartFont(CFont& font, int height, const std::string& face, BYTE charSet)
{
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, charSet, 0, 0, 0, DEFAULT_PITCH | FF_SWISS, face);
}

QFont FontOnChart(const std::string& face, BYTE charSet, int width, int height, int logicalHeight = 102)
{
    QImage image = WhiteImage(width, height);
    CDC dc(&image);
    SetChartMapping(dc, image);
    CFont font;
    CreateChartFont(font, logicalHeight, face, charSet);
    dc.SelectObject(&font);
    const QFont qtFont = dc.CurrentQtFont();
    dc.SelectStockObject(SYSTEM_FONT);
    return qtFont;
}

TEST(FontMapperTest, OldFaceNamesHaveStandIns)
{
    struct Case { const char* face; const char* family; };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},
        {"ARIAL", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"MS 明朝", "IPAMincho"},     // half-width letters, as some profiles hold it
        {"ＭＳ　明朝", "IPAMincho"},  // full-width blank
        {"MS Mincho", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"Some Face", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubstituteFamily(QString::fromUtf8(c.face)), QString::fromUtf8(c.family)) << c.face;
}

TEST(FontMapperTest, ProfileFacesResolveToInstalledFamilies)
{
    struct Case { std::string face; BYTE charSet; const char* family; };
    const Case cases[] = {
        {"Arial", ANSI_CHARSET, "Liberation Sans"},
        {"Times New Roman", ANSI_CHARSET, "Liberation Serif"},
        {"Courier New", ANSI_CHARSET, "Liberation Mono"},
        {kMsMincho, SHIFTJIS_CHARSET, "IPAMincho"},
        {kMsPMincho, SHIFTJIS_CHARSET, "IPAPMincho"},
        {kMsGothic, SHIFTJIS_CHARSET, "IPAGothic"},
        {"IPAGothic", SHIFTJIS_CHARSET, "IPAGothic"},  // an installed face is used as it is
        {"Liberation Serif", ANSI_CHARSET, "Liberation Serif"},
        // A face that is not installed still gets Japanese glyphs for a Japanese character set.
        {"No Such Face", SHIFTJIS_CHARSET, "IPAGothic"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QFontInfo(FontOnChart(c.face, c.charSet, 800, 600)).family(), QString::fromUtf8(c.family))
            << c.face;
}

TEST(FontHeightTest, PositiveHeightIsTheCellHeightOnTheYScale)
{
    struct Case { int width, height, logicalHeight, cellPixels; };
    const Case cases[] = {
        {800, 600, 102, 30},    // 29.88
        {1600, 600, 102, 30},   // width plays no part
        {800, 1200, 102, 60},
        {1920, 1080, 102, 54},  // 53.8
        {800, 600, 1, 1},       // never smaller than a pixel
    };
    for (const Case& c : cases) {
        for (const auto& [face, charSet] : {std::pair{std::string("Arial"), ANSI_CHARSET},
                                           std::pair{kMsMincho, SHIFTJIS_CHARSET}}) {
            const QFontMetrics metrics(FontOnChart(face, charSet, c.width, c.height, c.logicalHeight));
            EXPECT_NEAR(metrics.height(), c.cellPixels, c.cellPixels / 20 + 1)
                << face << " at " << c.width << "x" << c.height;
        }
    }
}

TEST(FontHeightTest, NegativeHeightIsTheCharacterHeight)
{
    EXPECT_EQ(FontOnChart("Arial", ANSI_CHARSET, 800, 600, -102).pixelSize(), 30);
    EXPECT_LT(FontOnChart("Arial", ANSI_CHARSET, 800, 600, 102).pixelSize(), 30);
}

// Paints text with the chart's Latin or Japanese font and returns the ink.
QRect PaintedInk(const std::string& face, BYTE charSet, const std::string& text, int width, int height)
{
    QImage image = WhiteImage(width, height);
    {
        CDC dc(&image);
        SetChartMapping(dc, image);
        CFont font;
        CreateChartFont(font, 102, face, charSet);
        CFont* old = dc.SelectObject(&font);
        dc.TextOut(10, -13, text);
        dc.SelectObject(old);
    }
    return InkBounds(image);
}

TEST(FontHeightTest, GlyphsAreNotStretchedByAWiderWindow)
{
    const QRect narrow = PaintedInk("Arial", ANSI_CHARSET, "MWM", 800, 600);
    const QRect wide = PaintedInk("Arial", ANSI_CHARSET, "MWM", 1600, 600);
    ASSERT_FALSE(narrow.isEmpty());
    EXPECT_EQ(wide.width(), narrow.width());
    EXPECT_EQ(wide.height(), narrow.height());
    // Capitals of a 30-pixel cell stand about 20 pixels tall.
    EXPECT_NEAR(narrow.height(), 20, 3);
    // The text starts where (10, -13) maps: x 4, y 4.
    EXPECT_NEAR(narrow.left(), 4, 2);
    EXPECT_GE(narrow.top(), 4);
}

TEST(JapaneseTextTest, KatakanaAndKanjiRenderWithRealMinchoGlyphs)
{
    const QFont font = FontOnChart(kMsMincho, SHIFTJIS_CHARSET, 800, 600);
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("IPAMincho"));
    const QFontMetrics metrics(font);
    for (const QString& text : {QStringLiteral("ﾏﾁｶﾈﾀﾝﾎｲｻﾞ"), QStringLiteral("明朝体血統")})
        for (const char32_t ch : text.toUcs4())
            EXPECT_TRUE(metrics.inFontUcs4(ch)) << static_cast<unsigned>(ch);

    const QRect katakana = PaintedInk(kMsMincho, SHIFTJIS_CHARSET, kKatakanaName, 800, 600);
    const QRect kanji = PaintedInk(kMsMincho, SHIFTJIS_CHARSET, kKanji, 800, 600);
    EXPECT_GT(katakana.width(), 60);
    EXPECT_GT(katakana.height(), 12);
    // Five full-width characters of a 30-pixel cell, about 30 pixels apart.
    EXPECT_GT(kanji.width(), 4 * 28);
    EXPECT_LE(kanji.width(), 5 * 30);
    EXPECT_GE(kanji.height(), 22);
    EXPECT_LE(kanji.height(), 30);
}

}  // namespace
