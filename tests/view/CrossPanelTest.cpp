// The cross panel over the chart: the title box, the list box sized from the
// number of crosses, at most 15 lines, the texts of a line; and the picture of
// the sample's inbred horse for the documentation.
#include "ViewFixture.h"

#include "ChartPainter.h"
#include "DeviceContext.h"
#include "ImageProbe.h"
#include "SmallStudBook.h"
#include "PedigreeDoc.h"
#include "PedigreeView.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A database whose "the topic" has n crosses, "cross 0" to "cross n-1" in
// the panel's order, the first without a display number: its parents are
// full siblings by "cross 0" (slots 3 and 5) out of "cross 1" (4 and 6), and
// every ancestor of those two within five generations stands twice as well,
// named in the order of its first slot, up to n of them.
std::string CrossesCsv(int n, const std::string& firstName = "cross 0")
{
    std::vector<int> places;  // the places under 3 and 4, parents after children
    for (int root : {3, 4})
        for (int first = root, width = 1; first < 63; first = 2 * first + 1, width *= 2)
            for (int slot = first; slot < first + width; ++slot)
                places.push_back(slot);
    std::sort(places.begin(), places.end());
    std::map<int, std::string> names;
    for (int k = 0; k < n && k < static_cast<int>(places.size()); ++k)
        names[places[static_cast<std::size_t>(k)]] = k == 0 ? firstName : "cross " + std::to_string(k);
    auto nameAt = [&](int slot) { return names.count(slot) != 0 ? names[slot] : std::string(); };
    std::string csv = "category,name,sire,dam,number\n";
    for (auto it = places.rbegin(); it != places.rend(); ++it) {
        const int slot = *it;
        if (names.count(slot) == 0)
            continue;
        const int k = static_cast<int>(std::find(places.begin(), places.end(), slot) - places.begin());
        csv += std::to_string(slot % 2 == 1 ? 0 : 1) + "," + names[slot] + "," + nameAt(2 * slot + 1) + "," +
               nameAt(2 * slot + 2) + "," + std::to_string(k == 0 ? 0 : 1900 + k) + "\n";
    }
    csv += "0,the sire," + nameAt(3) + "," + nameAt(4) + ",1990\n";
    csv += "1,the dam," + nameAt(3) + "," + nameAt(4) + ",1991\n";
    csv += "2,the topic,the sire,the dam,2000\n";
    return csv;
}

class CrossPanelTest : public ProgramTest {
protected:
    // The chart of "the topic" with n crosses (CrossesCsv); the panel itself
    // is not switched on.
    void LoadWithCrosses(int n, const std::string& firstName = "cross 0")
    {
        const fs::path csvFile = Folder() / ("crosses" + std::to_string(n) + ".csv");
        const fs::path dataDir = Folder() / ("crosses" + std::to_string(n));
        BuildStudBook(csvFile, CrossesCsv(n, firstName), dataDir);
        Doc().ReopenHorseFiles(dataDir.string(), TextDir().string());
        Load(2, "the topic");
        ASSERT_EQ(Doc().Crosses().size(), static_cast<std::size_t>(n));
    }
};

TEST_F(CrossPanelTest, ListBoxIsSizedFromEveryCrossButListsAtMostFifteen)
{
    Start();
    for (int n : {0, 1, 15, 17}) {
        SCOPED_TRACE(n);
        LoadWithCrosses(n);
        // At 2000 x 2048 pixels a logical unit is a pixel: x as it is, y negated.
        View().SetCrossShown(false);
        const QImage chart = Paint(2000, 2048);
        View().SetCrossShown(true);
        const QImage image = Paint(2000, 2048);

        // Between the boxes' right edge (1700) and their shadows' (1710) the
        // panel draws only its shadows: the title's, then the list's down to
        // 102 n + 360, or past the bottom edge from 17 crosses on; the chart
        // shows everywhere else.
        std::vector<std::pair<int, int>> shadows = {{110, 261}};
        if (n > 0)
            shadows.emplace_back(310, std::min(102 * n + 359, 2047));
        for (int y = 0; y < 2048; ++y) {
            const bool shadow = std::any_of(shadows.begin(), shadows.end(),
                                            [y](auto run) { return y >= run.first && y <= run.second; });
            if (shadow)
                ASSERT_EQ(PixelAt(image, 1705, y), kBlackPixel) << "row " << y;
            else
                ASSERT_EQ(PixelAt(image, 1705, y), PixelAt(chart, 1705, y)) << "row " << y;
        }
        // The title box with its text.
        EXPECT_EQ(PixelAt(image, 300, 150), kBlackPixel);
        EXPECT_GT(CountOther(image, QRect(302, 101, 1396, 150), kWhitePixel, kBlackPixel), 0);
        // The list box's outline.
        EXPECT_EQ(PixelAt(image, 300, 320) == kBlackPixel, n > 0);
        // A line for each of the first 15 crosses, none for the others.
        for (int k = 0; k < n; ++k) {
            const QRect name(350, 325 + 102 * k, 450, 102);
            const bool ink = CountOther(image, name, kWhitePixel, kWhitePixel) > 0;
            EXPECT_EQ(ink, k < 15) << "line " << k;
        }
    }
}

// The window leaves out the name boxes that the panel fills over; a recorded
// picture keeps every one. Played back, it must give the window's pixels, at
// sizes where the panel's edges fall between pixels too.
TEST_F(CrossPanelTest, WindowPaintEqualsThePictureThatDrawsEveryName)
{
    struct Case {
        int crosses;
        int width;
        int height;
    };
    Start();
    for (const Case& c : {Case{0, 1200, 800}, Case{7, 1920, 1080}, Case{15, 1280, 1024}, Case{3, 333, 217}}) {
        LoadWithCrosses(c.crosses);
        View().SetCrossShown(true);
        const QImage window = Paint(c.width, c.height);

        QPicture picture;
        {
            CDC dc(&picture);
            const CRect all(0, 0, c.width, c.height);
            CChartPainter::PrepareDC(&dc, all);
            CChartPainter(Doc(), View().PictureOptions()).Draw(&dc);
        }
        QImage played(c.width, c.height, QImage::Format_RGB32);
        played.fill(Qt::white);
        {
            QPainter painter(&played);
            picture.play(&painter);
        }
        EXPECT_EQ(window, played) << c.crosses << " crosses at " << c.width << " x " << c.height;
    }
}

TEST_F(CrossPanelTest, NumberColumnRightAlignsAColonAloneForAnAncestorWithoutNumber)
{
    Start();
    LoadWithCrosses(2);
    View().SetCrossShown(true);
    const QImage image = Paint(2000, 2048);
    const QRect line0 = InkBounds(image, kWhitePixel, QRect(801, 325, 199, 102));
    const QRect line1 = InkBounds(image, kWhitePixel, QRect(801, 427, 199, 102));
    ASSERT_FALSE(line0.isEmpty());
    EXPECT_GT(line0.left(), 960);  // ":" alone
    EXPECT_LT(line1.left(), 900);  // "1901:"
    EXPECT_GE(line0.right(), 990);
    EXPECT_GE(line1.right(), 990);
}

// A name is shown as stored, as the chart shows it: an "&" is no mnemonic
// prefix, so names that differ by one draw differently.
TEST_F(CrossPanelTest, NamesWithAnAmpersandAreShownAsStored)
{
    Start();
    auto nameCell = [&](const std::string& name) {
        LoadWithCrosses(1, name);
        View().SetCrossShown(true);
        return Paint(2000, 2048).copy(QRect(350, 325, 450, 102));
    };
    const std::pair<const char*, const char*> differing[] = {{"AB", "A&B"}, {"A&B", "A&&B"}, {"R", "R&"}};
    for (const auto& [one, other] : differing)
        EXPECT_NE(nameCell(one), nameCell(other)) << one << " / " << other;
}

TEST(CrossLineTextTest, NumberAndPercentageColumns)
{
    struct NumberCase { std::int16_t number; const char* text; };
    const NumberCase numbers[] = {{0, ":"}, {5, "   5:"}, {1955, "1955:"}, {-123, "-123:"}, {-1234, "-1234"},
                                  {12345, "12345"}};
    for (const NumberCase& c : numbers)
        EXPECT_EQ(CChartPainter::CrossNumberText(c.number), c.text) << c.number;

    struct PercentCase { std::uint16_t hundredths; const char* text; };
    const PercentCase percents[] = {{5, "  0.05%:"}, {624, "  6.24%:"}, {1250, " 12.50%:"}, {10000, "100.00%:"},
                                    {0, "  0.00%:"}, {65535, "655.35%:"}};
    for (const PercentCase& c : percents)
        EXPECT_EQ(CChartPainter::CrossPercentText(c.hundredths), c.text) << c.hundredths;
}

// The sample's inbred horse with its cross panel, written for the
// documentation (docs/chart.png comes from this picture).
TEST_F(ProgramTest, SampleInbredHorseWithItsCrossPanel)
{
    StartOn(ZENKORA_SAMPLE_DAT);
    ASSERT_EQ(Find(2, "lantern of the moor"), 40);
    Load(2, "lantern of the moor");
    ASSERT_EQ(Doc().Crosses().size(), 7u);
    View().SetCrossShown(true);

    const QImage image = Paint(1200, 800);
    EXPECT_GT(CountColor(image, image.rect(), kYellowPixel), 0);
    // Seven lines of crosses in the list: at 1200 x 800 a line is 40 pixels high.
    for (int k = 0; k < 7; ++k) {
        const QRect name(212, (325 + 102 * k) * 800 / 2048 + 2, 260, 35);
        EXPECT_GT(CountOther(image, name, kWhitePixel, kWhitePixel), 0) << "line " << k;
    }
    EXPECT_TRUE(image.save(ZENKORA_CHART_IMAGE));
}

}  // namespace

// A long name is drawn condensed in its column and never reaches the number's.
TEST_F(CrossPanelTest, LongNamesAreCondensedAndStayInTheirColumn)
{
    Start();
    for (const std::string name : {"pebble and fiddle", "pebble and fiddlesticks x"}) {
        SCOPED_TRACE(name);
        LoadWithCrosses(1, name);
        View().SetCrossShown(true);
        for (QSize size : {QSize(1366, 655), QSize(1024, 768), QSize(2000, 2048)}) {
            SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
            const QImage image = Paint(size.width(), size.height());
            auto px = [&](int logicalX) { return logicalX * size.width() / 2000; };
            auto py = [&](int logicalY) { return logicalY * size.height() / 2048; };
            // Up to where the number column shows its ":" alone, only the name's ink.
            const QRect line(px(350), py(325) + 1, px(950) - px(350), py(102) - 2);
            const QRect ink = InkBounds(image, kWhitePixel, line);
            EXPECT_LT(ink.right(), px(800) + 2);
            // The shorter name fits whole: its ink ends short of the column's end.
            if (name.size() < 20) {
                EXPECT_LT(ink.right(), px(800) - 2);
            }
        }
    }
}
