// The chart as the real view paints it into images: the mapping, the grid and
// the topic box, the ancestor columns with their yellow marks, the fifth
// column's side, the status panes, the font faces and the window class.
#include "ViewFixture.h"
#include "TopicAt.h"

#include "ChartFont.h"
#include "DeviceContext.h"
#include "ImageProbe.h"
#include "MainFrame.h"
#include "PedigreeDoc.h"
#include "PedigreeView.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace {

const std::set<int> kRepeatedSlots = {1, 3, 4, 7, 10, 11, 23, 24, 47, 50};

// Device pixels of a logical rectangle at this image's size, the way the
// chart's mapping rounds them (right and bottom exclusive).
QRect DeviceRect(const QImage& image, int left, int top, int right, int bottom)
{
    auto x = [&](int lx) { return (lx * image.width() + 1000) / 2000; };
    auto y = [&](int ly) { return (-ly * image.height() + 1024) / 2048; };
    return QRect(QPoint(x(left), y(top)), QPoint(x(right) - 1, y(bottom) - 1));
}

// The box of column c, row k, as the chart lays it out.
struct ChartBox {
    int column;
    int row;
    int slot;
    QRect nameBox;  // device pixels
};

std::vector<ChartBox> ChartBoxes(const QImage& image, int fifthParent)
{
    const int shares[] = {4, 8, 16, 32, 32};
    const int firstSlots[] = {1, 3, 7, 15, 31};
    std::vector<ChartBox> boxes;
    for (int c = 0; c < 5; ++c) {
        for (int k = 0; k < shares[c] / 2; ++k) {
            const int x = 10 + 400 * c;
            const int y = -2048 / shares[c] + 51 - k * 2 * 2048 / shares[c];
            const int slot = c == 4 ? 31 + 2 * k + fifthParent : firstSlots[c] + k;
            boxes.push_back({c, k, slot, DeviceRect(image, x, y, x + 380, y - 102)});
        }
    }
    return boxes;
}

// The box shrunk by a pixel on each side, clear of the rounding of its edges.
QRect Inside(const QRect& box)
{
    return box.adjusted(1, 1, -1, -1);
}

// The smallest rectangle holding every pixel of this colour inside area.
QRect ColorBounds(const QImage& image, const QRect& area, QRgb color)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (PixelAt(image, x, y) == color)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int Area(const QRect& r)
{
    return r.width() * r.height();
}

class ChartViewTest : public ProgramTest {};

TEST_F(ChartViewTest, WhiteAndPanesUntouchedBeforeAHorseIsChosen)
{
    Start();
    const QImage image = Paint(800, 600);
    EXPECT_EQ(CountOther(image, image.rect(), kWhitePixel, kWhitePixel), 0);
    for (int pane = 1; pane <= 3; ++pane)
        EXPECT_EQ(PaneText(pane), "") << "pane " << pane;
}

TEST_F(ChartViewTest, MappingStretchesTheChartOverTheClientArea)
{
    Start();
    for (QSize size : {QSize(800, 600), QSize(2000, 2048), QSize(640, 960)}) {
        View().GetSafeHwnd()->setFixedSize(size);
        QImage image = WhiteImage(size.width(), size.height());
        CDC dc(&image);
        View().OnPrepareDC(&dc);
        CPoint points[] = {{0, 0}, {400, -1024}, {2000, -2048}};
        dc.LPtoDP(points, 3);
        EXPECT_EQ(points[0], CPoint(0, 0));
        EXPECT_EQ(points[1], CPoint(size.width() / 5, size.height() / 2)) << size.width() << "x" << size.height();
        EXPECT_EQ(points[2], CPoint(size.width(), size.height()));
    }
}

TEST_F(ChartViewTest, TopicLineRunsAtMidHeight)
{
    Start();
    Load(2, "the topic");
    const QImage image = Paint(800, 600);
    // Logical x = 750 and 1750: no box stands on the line there.
    for (int x : {300, 700}) {
        EXPECT_EQ(PixelAt(image, x, 300), kBluePixel) << x;
        EXPECT_NE(PixelAt(image, x, 296), kBluePixel) << x;
        EXPECT_NE(PixelAt(image, x, 304), kBluePixel) << x;
    }
    // Column lines from the top edge to the bottom edge, at logical x = 400 .. 1600.
    for (int x : {160, 320, 480, 640}) {
        EXPECT_EQ(PixelAt(image, x, 2), kBluePixel) << x;
        EXPECT_EQ(PixelAt(image, x, 597), kBluePixel) << x;
    }
}

TEST_F(ChartViewTest, TopicBoxFitsItsLabelWithAShadowTenUnitsRightAndBelow)
{
    struct Case {
        const char* name;
        std::string label;  // the display name, a blank and the number text
    };
    const Case cases[] = {{"the topic", "The Topic 2000"}, {"no number", "No Number "}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(2, c.name);
        // At 2000 x 2048 pixels a logical unit is a pixel: x as it is, y negated.
        const QImage image = Paint(2000, 2048);

        QImage measure = WhiteImage(2000, 2048);
        CDC dc(&measure);
        View().OnPrepareDC(&dc);
        CChartFont latin(102, View().m_strEngFont, ANSI_CHARSET);
        CFont* old = dc.SelectObject(&latin);
        const int w = dc.GetTextExtent(c.label).cx;
        dc.SelectObject(old);

        // The box: outline from x = 20 to w + 60 and y = 963 to 1085 (exclusive).
        EXPECT_EQ(PixelAt(image, 20, 1000), kBlackPixel);
        EXPECT_EQ(PixelAt(image, w + 59, 1000), kBlackPixel);
        EXPECT_EQ(PixelAt(image, 25, 963), kBlackPixel);
        EXPECT_EQ(PixelAt(image, 25, 1084), kBlackPixel);
        EXPECT_EQ(PixelAt(image, 25, 970), kWhitePixel);
        // The shadow: the box moved 10 right and 10 down, showing right of and below it.
        EXPECT_EQ(PixelAt(image, 25, 1090), kWhitePixel);
        EXPECT_EQ(PixelAt(image, 30, 1090), kBlackPixel);
        EXPECT_EQ(PixelAt(image, w + 69, 1094), kBlackPixel);
        EXPECT_EQ(PixelAt(image, w + 69, 973), kBlackPixel);
        EXPECT_NE(PixelAt(image, w + 69, 970), kBlackPixel);
        EXPECT_NE(PixelAt(image, w + 70, 1000), kBlackPixel);
        EXPECT_NE(PixelAt(image, 30, 1095), kBlackPixel);
        // The label stands inside, from x = 40.
        const QRect ink = InkBounds(image, kWhitePixel, QRect(QPoint(21, 964), QPoint(w + 58, 1083)));
        EXPECT_GE(ink.left(), 40);
        EXPECT_LE(ink.right(), w + 40);
    }
}

TEST_F(ChartViewTest, RepeatedAncestorsStandOnYellowInEveryColumnWithTheirNumbersOnWhite)
{
    Start();
    Load(2, "the topic");
    std::set<int> marked;
    for (int slot = 0; slot < 63; ++slot)
        if (Doc().SlotRepeated()[static_cast<std::size_t>(slot)] == 1)
            marked.insert(slot);
    ASSERT_EQ(marked, kRepeatedSlots);

    for (QSize size : {QSize(800, 600), QSize(2000, 2048)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const QImage image = Paint(size.width(), size.height());
        std::set<int> yellowColumns;
        for (const ChartBox& box : ChartBoxes(image, 0)) {
            const QRect inside = Inside(box.nameBox);
            const int yellow = CountColor(image, inside, kYellowPixel);
            if (kRepeatedSlots.count(box.slot) != 0) {
                EXPECT_GT(yellow, Area(inside) / 2) << "slot " << box.slot;
                yellowColumns.insert(box.column);
            } else {
                EXPECT_EQ(yellow, 0) << "slot " << box.slot;
                EXPECT_GT(CountColor(image, inside, kWhitePixel), Area(inside) / 2) << "slot " << box.slot;
            }
            if (box.column <= 1) {
                // The number's line under the name: ink on white, never yellow;
                // the unknown horse has no number.
                const QRect number = Inside(box.nameBox.translated(0, box.nameBox.height()));
                const bool known = Doc().SlotOffsets()[static_cast<std::size_t>(box.slot)] != 0;
                EXPECT_EQ(CountColor(image, number, kYellowPixel), 0) << "slot " << box.slot;
                EXPECT_EQ(CountOther(image, number, kWhitePixel, kWhitePixel) > 0, known) << "slot " << box.slot;
            }
        }
        EXPECT_EQ(yellowColumns, (std::set<int>{0, 1, 2, 3, 4}));
    }
}

TEST_F(ChartViewTest, FifthColumnShowsTheSiresOrTheDamsLevelWithTheFourth)
{
    Start();
    Load(2, "the topic");
    // Fourth-generation rows 8 and 9 are slots 23 and 24; the sire of 23 is
    // 47, the dam of 24 is 50, both repeated; 48 and 49 are not.
    for (int fifthParent : {0, 1}) {
        SCOPED_TRACE(fifthParent);
        View().SetFifthParent(fifthParent);
        const QImage image = Paint(2000, 2048);
        const std::vector<ChartBox> boxes = ChartBoxes(image, fifthParent);
        for (const ChartBox& box : boxes) {
            if (box.column != 4)
                continue;
            const bool yellow = CountColor(image, Inside(box.nameBox), kYellowPixel) > 0;
            EXPECT_EQ(yellow, kRepeatedSlots.count(box.slot) != 0) << "row " << box.row;
        }
        // The fifth column's yellow box spans exactly the rows of the fourth's beside it.
        const int row = fifthParent == 0 ? 8 : 9;
        const QRect band(0, 13 + 128 * row - 20, 2000, 142);
        const QRect fourth = ColorBounds(image, QRect(1210, band.top(), 380, band.height()), kYellowPixel);
        const QRect fifth = ColorBounds(image, QRect(1610, band.top(), 380, band.height()), kYellowPixel);
        EXPECT_EQ(fifth.top(), 13 + 128 * row);
        EXPECT_EQ(fifth.bottom(), 13 + 128 * row + 101);
        EXPECT_EQ(fifth.top(), fourth.top());
        EXPECT_EQ(fifth.bottom(), fourth.bottom());
    }
}

TEST_F(ChartViewTest, StatusPanesShowThePreviousTopicTheCategoryAndTheFifthSide)
{
    Start();
    Load(2, "the topic");
    EXPECT_EQ(PaneText(1), std::string(25, ' '));
    EXPECT_EQ(PaneText(2), "現役馬");
    EXPECT_EQ(PaneText(3), "５代目 [父]");

    Command(ID_FIFTH_SIDE);
    EXPECT_EQ(PaneText(3), "５代目 [母]");
    Command(ID_FIFTH_SIDE);

    // A sire becomes the topic, then a dam: each names the topic before it.
    struct Step { int slot; int category; const char* previous; const char* word; };
    const Step steps[] = {{1, 0, "← The Topic", "種牡馬"}, {2, 1, "← Repeat Sire", "繁殖馬"}};
    for (const Step& step : steps) {
        Doc().BuildPedigree(HorseAt(step.category, static_cast<long>(Doc().SlotOffsets()[static_cast<std::size_t>(step.slot)])));
        const ChartStatus status = View().StatusTexts();
        EXPECT_EQ(SjisToUtf8(status.previousTopic), step.previous);
        EXPECT_EQ(SjisToUtf8(status.category), step.word);
        EXPECT_EQ(SjisToUtf8(status.fifthSide), "５代目 [父]");
    }
}

TEST_F(ChartViewTest, PaintingLeavesTheStatusPanesAlone)
{
    Start();
    Load(2, "the topic");
    for (int pane = 1; pane <= 3; ++pane)
        Frame().StatusBar().SetPaneText(pane, "x", TRUE);
    View().SetFifthParent(1);
    Paint(800, 600);
    QImage image = WhiteImage(800, 600);
    {
        CDC dc(&image);
        View().OnPrepareDC(&dc);
        View().OnDraw(&dc);
    }
    for (int pane = 1; pane <= 3; ++pane)
        EXPECT_EQ(PaneText(pane), "x") << "pane " << pane;
}

TEST_F(ChartViewTest, ViewRepaintsAllOnResizeOverAWhiteBackground)
{
    Start();
    const WindowClass& windowClass = View().GetWindowClass();
    EXPECT_EQ(windowClass.style, CS_HREDRAW | CS_VREDRAW);
    ASSERT_TRUE(windowClass.background.has_value());
    EXPECT_EQ(*windowClass.background, RGB(255, 255, 255));
}

// The font faces come from the profile; a missing or empty value is repaired.
TEST(ViewFontFacesTest, ReadFromTheProfileWithTheDefaultsWrittenBack)
{
    const std::string mincho = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";  // ＭＳ 明朝
    struct Case {
        const char* what;
        const char* ini;
        std::string eng;
        std::string jpn;
    };
    const Case cases[] = {
        {"no section", "", "Arial", mincho},
        {"empty values", "[Environ.]\nEngFont=\nJpnFont=\n", "Arial", mincho},
        {"faces given", "[Environ.]\nEngFont=Liberation Serif\nJpnFont=IPAGothic\n", "Liberation Serif", "IPAGothic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / "ZENKORA.INI";
        std::ofstream(file) << c.ini;
        CIniProfile profile(file);
        const CPedigreeView view(profile);
        EXPECT_EQ(view.m_strEngFont, c.eng);
        EXPECT_EQ(view.m_strJpnFont, c.jpn);
        CIniProfile reread(file);
        EXPECT_EQ(reread.GetString("Environ.", "EngFont", "?"), c.eng);
        EXPECT_EQ(reread.GetString("Environ.", "JpnFont", "?"), c.jpn);
    }
}

}  // namespace

// A name wider than its box is drawn condensed, down to 60 %, before the box
// cuts it: at the sizes people use, every name of the sample's chart of up to
// 20 bytes ends inside its box, and the boxes stay where they were.
TEST_F(ChartViewTest, LongNamesAreCondensedToFitTheirBoxes)
{
    StartOn(ZENKORA_SAMPLE_DAT);
    Load(2, "lantern of the moor");
    int condensed = 0;
    for (QSize size : {QSize(1366, 655), QSize(1024, 768)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const QImage image = Paint(size.width(), size.height());
        for (const ChartBox& box : ChartBoxes(image, 0)) {
            const std::string& name = Doc().SlotNames()[static_cast<std::size_t>(box.slot)];
            if (name.size() > 20)
                continue;
            const QRect inside = Inside(box.nameBox);
            QRect ink;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (PixelAt(image, x, y) != kWhitePixel && PixelAt(image, x, y) != kYellowPixel)
                        ink |= QRect(x, y, 1, 1);
            EXPECT_LT(ink.right(), inside.right() - 1) << "slot " << box.slot << " " << name;
            if (name.size() >= 18)
                ++condensed;
        }
    }
    EXPECT_GT(condensed, 0) << "the chart holds names long enough to need it";
}
