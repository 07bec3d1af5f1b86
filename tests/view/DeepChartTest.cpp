// The deep chart's window in the real program: a second view that follows
// the document's topic and moves it, the colour of every box by record and
// the legend, the picture probed at two zooms, and the tiled print.
#include "ViewFixture.h"
#include "TopicAt.h"

#include "DeepChartPages.h"
#include "DeepChartPainter.h"
#include "DeepChartWindow.h"
#include "DeviceContext.h"
#include "ImageProbe.h"
#include "ModalScript.h"
#include "PedigreeDoc.h"
#include "PedigreeView.h"
#include "Resource.h"
#include "RunProgram.h"
#include "ShiftJis.h"
#include "SjisText.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QFileDialog>
#include <QFileInfo>
#include <QEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QTreeWidget>

#include <algorithm>

namespace fs = std::filesystem;
using namespace deep_chart;

namespace {

QRgb PixelOf(COLORREF colour)
{
    return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

class DeepChartTest : public ProgramTest {
protected:
    CDeepChartWindow& OpenDeepChart()
    {
        Command(ID_DEEP_CHART);
        CDeepChartWindow* window = View().DeepChartWindow();
        if (window == nullptr)
            throw std::runtime_error("no deep chart window");
        window->resize(1000, 700);
        return *window;
    }

    // A slot's box on the canvas, in pixels, as the painter places it.
    static QRect CanvasBox(const CDeepChartWindow& window, int slot)
    {
        const CRect box = window.Painter().SlotBox(slot);
        const QSize size = window.Canvas()->size();
        const int generations = window.Generations();
        auto x = [&](int lx) { return static_cast<int>(static_cast<long long>(lx) * size.width() / Width(generations)); };
        auto y = [&](int ly) { return static_cast<int>(-static_cast<long long>(ly) * size.height() / Height(generations)); };
        return QRect(QPoint(x(box.left), y(box.top)), QPoint(x(box.right) - 1, y(box.bottom) - 1));
    }

    // The canvas as the window paints it, the part around rect.
    static QImage Grab(CDeepChartWindow& window, const QRect& rect)
    {
        return window.Canvas()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(DeepChartTest, ASecondViewThatFollowsAndMovesTheTopic)
{
    StartOn(ZENKORA_SAMPLE_DAT);
    Load(2, "lantern of the moor");
    EXPECT_TRUE(IsEnabled(ID_DEEP_CHART));
    CDeepChartWindow& window = OpenDeepChart();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Generations(), kDefaultGenerations);
    ASSERT_EQ(window.Chart()->pedigree.names.size(), 255u);
    EXPECT_EQ(window.Chart()->pedigree.names[0], Doc().SlotNames()[0]);
    // The deep chart's first slots are the chart's.
    for (std::size_t slot = 0; slot < Doc().SlotNames().size(); ++slot)
        EXPECT_EQ(window.Chart()->pedigree.names[slot], Doc().SlotNames()[slot]) << slot;
    Command(ID_DEEP_CHART);  // the same window again
    EXPECT_EQ(View().DeepChartWindow(), &window);

    window.SetGenerations(9);
    EXPECT_EQ(window.Chart()->pedigree.names.size(), 1023u);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("9代")));

    // The chart's commands move both views.
    Doc().MoveTopicTo(1);
    EXPECT_EQ(window.Chart()->pedigree.names[0], Doc().SlotNames()[0]);
    EXPECT_EQ(window.Generations(), 9);

    // A double-click on an ancestor of the eighth generation makes it the topic.
    const int deepSlot = (1 << 8) - 1 + 5;
    const std::string deepName = window.Chart()->pedigree.names[deepSlot];
    const int history = Doc().HistorySize();
    window.DoubleClickAt(CanvasBox(window, deepSlot).center());
    EXPECT_EQ(Doc().SlotNames()[0], deepName);
    EXPECT_EQ(Doc().HistorySize(), history + 1);
    EXPECT_EQ(window.Chart()->pedigree.names[0], deepName);
    EXPECT_EQ(TopicCategoryOf(Doc()), CategoryIndex(CPedigree::SlotCategory(deepSlot)));

    // F6 then a click asks first, as the chart does; no leaves the topic.
    ModalScript play(IDNO);
    window.BeginMoveMode();
    window.ClickAt(CanvasBox(window, 1).center());
    ASSERT_EQ(play.boxes.size(), 1u);
    EXPECT_EQ(play.boxes[0].caption, Sjis("トピックの移動"));
    EXPECT_EQ(Doc().SlotNames()[0], deepName);
    EXPECT_FALSE(window.InMoveMode());

    // The hover text: the whole name, the number and the pattern or the generation.
    const QString hover = window.HoverText(deepSlot);
    EXPECT_FALSE(hover.isEmpty());
    EXPECT_EQ(window.SlotAtCanvas(CanvasBox(window, 2).center()), 2);

    // Back in the chart's window steps back in both.
    Command(ID_TOPIC_BACK);
    EXPECT_EQ(window.Chart()->pedigree.names[0], Doc().SlotNames()[0]);
    EXPECT_NE(Doc().SlotNames()[0], deepName);

    // A trial mating's foal: its parents' pedigrees, one generation down.
    Doc().OpenTrialMating(MatingAt(Find(0, "st. wendel"), Find(1, "velvet lily")));
    EXPECT_TRUE(window.Chart()->pedigree.foal);
    EXPECT_EQ(window.Chart()->pedigree.names.size(), 1023u);
    for (std::size_t slot = 0; slot < Doc().SlotNames().size(); ++slot)
        EXPECT_EQ(window.Chart()->pedigree.names[slot], Doc().SlotNames()[slot]) << slot;

    window.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(View().DeepChartWindow(), nullptr);
    Doc().MoveTopicTo(2);  // a view that went is not told
}

// Another stud book under the document: the deep chart shows no horse of
// the old files, and F6 mode ends.
TEST_F(DeepChartTest, AnotherStudBookEmptiesTheDeepChart)
{
    StartOn(ZENKORA_SAMPLE_DAT);
    Load(2, "lantern of the moor");
    CDeepChartWindow& window = OpenDeepChart();
    window.BeginMoveMode();
    const std::filesystem::path other = Folder() / "other";
    std::filesystem::create_directory(other);
    for (const auto& entry : std::filesystem::directory_iterator(ZENKORA_SAMPLE_DAT))
        std::filesystem::copy_file(entry.path(), other / entry.path().filename());
    Doc().ReopenHorseFiles(other.string(), TextDir().string());
    EXPECT_TRUE(window.Chart()->pedigree.names.empty());
    EXPECT_FALSE(window.InMoveMode());
}

// The window opens inside the screen's available area and comes back where
// it was left; 全体を表示 fits both ways, another depth refits, Escape
// closes; the legend is as wide as its columns.
TEST_F(DeepChartTest, OpensOnTheScreenWhereItWasLeftFitsAndClosesOnEscape)
{
    StartOn(ZENKORA_SAMPLE_DAT);
    Load(2, "lantern of the moor");
    Command(ID_DEEP_CHART);
    CDeepChartWindow* window = View().DeepChartWindow();
    ASSERT_NE(window, nullptr);
    const QRect available = window->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->geometry())) << available.width() << "x" << available.height();

    window->resize(std::min(700, available.width() - 60), std::min(500, available.height() - 80));
    QCoreApplication::processEvents();
    window->ZoomBy(2);
    EXPECT_FALSE(window->IsFitted());
    window->FitToWindow();
    auto* scroll = window->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(window->Canvas()->size(), scroll->viewport()->size()) << "no scrolling either way";
    window->ZoomBy(2);
    window->SetGenerations(8);
    EXPECT_TRUE(window->IsFitted());
    EXPECT_EQ(window->Canvas()->height(), scroll->viewport()->height());

    // Every column of the legend, the patterns' too, fits its width.
    QTreeWidget* legend = window->Legend();
    ASSERT_GT(legend->topLevelItemCount(), 0);
    const QFontMetrics metrics(legend->font());
    int patterns = 0;
    for (int row = 0; row < legend->topLevelItemCount(); ++row)
        patterns = std::max(patterns, metrics.horizontalAdvance(legend->topLevelItem(row)->text(2)));
    EXPECT_GE(legend->minimumWidth(), patterns + metrics.horizontalAdvance(legend->topLevelItem(0)->text(0)));

    // Escape closes; the place is kept for the next opening.
    window->move(available.left() + 20, available.top() + 40);
    QCoreApplication::processEvents();
    const QRect left = window->geometry();
    QAction* close = nullptr;
    for (QAction* action : window->actions())
        if (action->shortcut() == QKeySequence(Qt::Key_Escape))
            close = action;
    ASSERT_NE(close, nullptr);
    close->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(View().DeepChartWindow(), nullptr);
    EXPECT_EQ(Doc().Profile().GetString("Window Info.", "DeepChartPlace", ""),
              std::to_string(left.left()) + "," + std::to_string(left.top()) + "," + std::to_string(left.width()) + "," +
                  std::to_string(left.height()));
    Command(ID_DEEP_CHART);
    ASSERT_NE(View().DeepChartWindow(), nullptr);
    EXPECT_EQ(View().DeepChartWindow()->geometry(), left);
}

TEST_F(DeepChartTest, EveryBoxTakesItsHorsesColourAndTheLegendListsThem)
{
    Start();
    Load(2, "the topic");
    CDeepChartWindow& window = OpenDeepChart();
    window.SetGenerations(6);
    window.FitToWindow();
    const DeepChart& chart = *window.Chart();
    const RepeatedAncestors& repeats = chart.repeats;
    // The repeat sire's line: repeat sire, grand sire, grand dam, old star, old moon.
    ASSERT_EQ(repeats.ancestors.size(), 5u);
    EXPECT_EQ(repeats.ancestors[0].name, Sjis("Repeat Sire"));
    EXPECT_EQ(repeats.ancestors[0].pattern, "1X3");

    ASSERT_EQ(window.Legend()->topLevelItemCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const QTreeWidgetItem* item = window.Legend()->topLevelItem(i);
        EXPECT_EQ(item->text(0), SjisToQString(repeats.ancestors[static_cast<std::size_t>(i)].name));
        EXPECT_EQ(item->text(2), QString::fromStdString(repeats.ancestors[static_cast<std::size_t>(i)].pattern));
        const QImage swatch = item->icon(0).pixmap(14, 14).toImage();
        EXPECT_EQ(Opaque(swatch.pixel(7, 7)), PixelOf(RepeatColour(i)));
    }
    EXPECT_EQ(RepeatColour(0), chart::kYellow);

    // At the window's fit and at four times it, each box's right end (past
    // its short name) is its horse's colour, white for a horse standing once.
    for (double zoom : {1.0, 4.0}) {
        SCOPED_TRACE(zoom);
        window.SetRowPixels(window.RowPixels() * zoom);
        for (int slot = 1; slot < static_cast<int>(chart.pedigree.names.size()); ++slot) {
            const QRect box = CanvasBox(window, slot);
            const QImage picture = Grab(window, box);
            const int index = repeats.indexOfSlot[static_cast<std::size_t>(slot)];
            const QRgb expected = PixelOf(index >= 0 ? RepeatColour(index) : chart::kWhite);
            EXPECT_EQ(PixelAt(picture, picture.width() - 3, picture.height() / 2), expected) << slot;
        }
        // The name is drawn at the zoom's size: its ink grows with the rows.
        const QRect topicSire = CanvasBox(window, 3);
        const QRect ink = InkBounds(Grab(window, topicSire), PixelOf(RepeatColour(0)));
        EXPECT_GE(ink.height(), static_cast<int>(topicSire.height() * 0.4)) << ink.height();
        EXPECT_LE(ink.height(), topicSire.height());
    }
}

TEST_F(DeepChartTest, FullSiblingsAreFramedInTheirGroupsColour)
{
    // The dams of the topic's sire and dam are full sisters; the sire's sire
    // and the dam's sire are no kin.
    Start("category,name,sire,dam,number\n"
          "0,f,,,1900\n1,fm,,,1901\n1,fs one,f,fm,1910\n1,fs two,f,fm,1911\n"
          "0,s sire,,,1905\n0,d sire,,,1906\n"
          "0,the sire,s sire,fs one,1920\n1,the dam,d sire,fs two,1921\n"
          "2,the topic,the sire,the dam,2000\n");
    Load(2, "the topic");
    CDeepChartWindow& window = OpenDeepChart();
    window.SetGenerations(6);
    window.FitToWindow();
    window.SetRowPixels(window.RowPixels() * 4);
    const DeepChart& chart = *window.Chart();
    std::vector<int> framed;
    for (std::size_t slot = 0; slot < chart.siblingGroupOfSlot.size(); ++slot)
        if (chart.siblingGroupOfSlot[slot] >= 0)
            framed.push_back(static_cast<int>(slot));
    EXPECT_EQ(framed, (std::vector<int>{4, 6}));

    const QRgb frame = PixelOf(SiblingFrameColour(0));
    auto framePixels = [&](int slot) {
        const QImage around = Grab(window, CanvasBox(window, slot).adjusted(-12, -12, 12, 12));
        int count = 0;
        for (int y = 0; y < around.height(); ++y)
            for (int x = 0; x < around.width(); ++x)
                count += Opaque(around.pixel(x, y)) == frame ? 1 : 0;
        return count;
    };
    EXPECT_GT(framePixels(4), 0);
    EXPECT_GT(framePixels(6), 0);
    EXPECT_EQ(framePixels(3), 0);
    EXPECT_EQ(framePixels(5), 0);
}

TEST_F(DeepChartTest, PrintsOnOnePageOrTilesWhenBoxesWouldBeUnderTwoMillimetres)
{
    StartOn(ZENKORA_SAMPLE_DAT);
    Load(2, "lantern of the moor");
    CDeepChartWindow& window = OpenDeepChart();
    for (int generations : {6, 7, 9}) {
        SCOPED_TRACE(generations);
        window.SetGenerations(generations);
        const fs::path file = Folder() / ("deep" + std::to_string(generations) + ".pdf");
        int expected = 0;
        ModalScript play;
        play.ExpectSystem([&](QDialog& dialog) {
            QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
            EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(file.string()));
            expected = window.PageCount(*printer);
            // A box on one page scaled to fit: the page's height below the
            // title over the chart's rows, in millimetres.
            const double pageMm = printer->pageLayout().paintRect(QPageLayout::Millimeter).height();
            const double boxMm = pageMm * 0.93 * chart::kTextHeight / Height(generations);
            if (boxMm >= kMinBoxMillimetres * 1.05) {
                EXPECT_EQ(expected, 1) << boxMm;
            }
            if (boxMm < kMinBoxMillimetres * 0.95) {
                // At least as many pages as the chart is taller than one at 2 mm boxes.
                const double tiledMm = kMinBoxMillimetres * Height(generations) / chart::kTextHeight;
                EXPECT_GE(expected, static_cast<int>(tiledMm / pageMm) + 1) << boxMm;
                EXPECT_LE(expected, static_cast<int>(tiledMm / (pageMm * 0.8)) + 1) << boxMm;
            }
            return QDialog::Accepted;
        });
        window.OnPrint();
        ASSERT_TRUE(play.AllOpened());
        const std::string info = RunProgram("/usr/bin/pdfinfo", {file.string()}, Folder()).out;
        const std::size_t pages = info.find("Pages:");
        ASSERT_NE(pages, std::string::npos) << info;
        EXPECT_EQ(std::stoi(info.substr(pages + 6)), expected) << info;
        if (generations == 9) {
            EXPECT_GT(expected, 4);
        }
        if (generations == 6) {
            EXPECT_EQ(expected, 1);
            // The legend is printed beside the chart: each repeated
            // ancestor's pattern is on the page.
            const std::string text = RunProgram("/usr/bin/pdftotext", {file.string(), "-"}, Folder()).out;
            ASSERT_FALSE(window.Chart()->repeats.ancestors.empty());
            for (const RepeatedAncestor& ancestor : window.Chart()->repeats.ancestors)
                EXPECT_NE(text.find(ancestor.pattern), std::string::npos) << ancestor.pattern << "\n" << text;
        }
    }
}

TEST_F(DeepChartTest, SavesTheWholeChartAtTheWindowsZoom)
{
    Start();
    Load(2, "the topic");
    CDeepChartWindow& window = OpenDeepChart();
    window.SetGenerations(6);
    window.SetRowPixels(20);
    for (const char* name : {"deep.png", "deep.svg", "deep.pdf"}) {
        SCOPED_TRACE(name);
        ModalScript play;
        play.ExpectSystem([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(QFileInfo(files.selectedFiles().value(0)).fileName(), QStringLiteral("The Topic.png"));
            files.selectFile(QString::fromStdString((Folder() / name).string()));
            return QDialog::Accepted;
        });
        window.OnSaveImage();
        ASSERT_TRUE(play.AllOpened());
        EXPECT_TRUE(fs::file_size(Folder() / name) > 0);
    }
    const QImage saved = QImage(QString::fromStdString((Folder() / "deep.png").string())).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved.size(), window.ChartPixels());
    // The repeat sire's box at slot 1, in the chart's yellow, as in the window.
    const QRect box = CanvasBox(window, 1);
    EXPECT_EQ(PixelAt(saved, box.right() - 2, box.center().y()), PixelOf(chart::kYellow));
    EXPECT_EQ(PixelAt(saved, box.right() - 2, box.center().y()), PixelAt(Grab(window, box), box.width() - 3, box.height() / 2));

    // Fitted to the window nine generations deep, the picture is still drawn
    // at the size where every name can be read.
    window.SetGenerations(9);
    window.FitToWindow();
    ModalScript play;
    play.ExpectSystem([&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString((Folder() / "deep9.png").string()));
        return QDialog::Accepted;
    });
    window.OnSaveImage();
    ASSERT_TRUE(play.AllOpened());
    const QImage deep = QImage(QString::fromStdString((Folder() / "deep9.png").string()));
    EXPECT_GE(deep.height(), ReadableHeight(9));
    EXPECT_GE(deep.width(), ReadableWidth(9));
}

}  // namespace
