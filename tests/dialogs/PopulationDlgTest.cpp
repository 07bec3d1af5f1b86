// The population's dialog over a stud book worked by hand: full siblings c
// and d by a out of b, mated, with two active foals x and y. The figures and
// both lists, the pictures drawn and saved, the founders' CSV read back,
// another group, and an ancestor made the topic.
#include "DialogFixture.h"
#include "PopulationDlg.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QApplication>
#include <QLineSeries>
#include <QTreeView>

#include <chrono>
#include <thread>

namespace {

// The rows as UTF-8 text, cells joined by "|". RowAtPosition turns a place on the screen into a
// row of the list, so the result follows the order shown even when the list is sorted.
std::vector<std::string> Rows(const CReportList& list)
{
    std::vector<std::string> rows;
    for (int position = 0; position < list.GetRowCount(); ++position) {
        std::string row;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            row += (column ? "|" : "") + SjisToUtf8(list.GetCellText(list.RowAtPosition(position), column));
        rows.push_back(row);
    }
    return rows;
}

// Lets the event loop run until the dialog shows the figures of group.
bool WaitForSummary(const CPopulationDlg& dlg, PopulationGroup group)
{
    // A limit on the steady clock, so a summary that never comes fails the test instead of hanging
    // it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The group is compared as well, because after a change of group the summary of the previous
    // one may still be there.
    while (!(dlg.Summary() && dlg.Summary()->group == group) && std::chrono::steady_clock::now() < until) {
        // The handler holds up the event loop while it waits, so events have to be delivered here
        // for the dialog to go on.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked again rather than assumed, as the loop also ends on the time limit.
    return dlg.Summary() && dlg.Summary()->group == group;
}

}  // namespace

class PopulationDlgTest : public DialogTest {
protected:
    void SetUp() override
    {
        // Each line is category, name, sire, dam: 0 a stallion, 1 a broodmare, 2 an active horse.
        // Parents stand before their foals.
        BuildDatabase(DataDir(), "0,a,,,\n1,b,,,\n0,c,a,b,\n1,d,a,b,\n2,x,c,d,\n2,y,c,d,\n");
        // Opened again so that the document reads the stud book just built.
        m_doc = OpenDocument();
    }
};

TEST_F(PopulationDlgTest, FiguresListsPicturesAndAHorseMadeTheTopic)
{
    const fs::path csv = m_temp.Path() / "founders.csv";
    const fs::path png = m_temp.Path() / "pictures.png";
    const fs::path svg = m_temp.Path() / "pictures.svg";
    m_script.Expect(IDD_POPULATION, [&](CDialog& d) {
        auto& dlg = static_cast<CPopulationDlg&>(d);
        EXPECT_TRUE(IsChecked(dlg, IDC_POP_ACTIVE));
        EXPECT_TRUE(WaitForSummary(dlg, PopulationGroup::active));
        // Copied only after the wait, since the lists are filled from the finished summary.
        const std::vector<std::string> figures = Rows(dlg.List(IDC_POP_FIGURES));
        EXPECT_EQ(figures.size(), 11u);
        // A gtest ASSERT cannot be used in a lambda that returns a value, so a wrong count leaves
        // by hand before the rows are indexed.
        if (figures.size() != 11)
            return IDCANCEL;
        EXPECT_EQ(figures[0], "頭数|2|集団の馬 (父と母がともに分かる馬) の数");
        // x has a and b on both sides, each adding (1/2)^3 = 0.125, together 0.25. Only the start
        // of the row is compared, which leaves the explanation in the last column free.
        EXPECT_TRUE(figures[3].starts_with("平均近交係数|25.0000%|")) << figures[3];
        // The mean over all four pairings of x and y, each with itself included: 0.625 twice and
        // 0.375 twice, over 4, is 0.5.
        EXPECT_TRUE(figures[4].starts_with("平均血縁|50.0000%|")) << figures[4];
        // One over the sum of the squared shares: 1 / (0.5 x 0.5 + 0.5 x 0.5) = 2.
        EXPECT_TRUE(figures[6].starts_with("有効創始馬数|2.00|")) << figures[6];
        EXPECT_TRUE(figures[7].starts_with("有効祖先数|2.00|")) << figures[7];
        // Agrees with 1 / (2 x 0.25) = 2 for the inbreeding of 25%.
        EXPECT_TRUE(figures[10].starts_with("有効集団サイズ|2.0|")) << figures[10];
        EXPECT_EQ(Rows(dlg.List(IDC_POP_FOUNDERS)),
                  (std::vector<std::string>{"A|種牡馬|50.0000", "B|繁殖牝馬|50.0000"}));
        // The last column is cumulative. c and d also pass on half each, but a and b already
        // account for the full 100, so they are not listed.
        EXPECT_EQ(Rows(dlg.List(IDC_POP_ANCESTORS)),
                  (std::vector<std::string>{"A|種牡馬|50.0000|50.00", "B|繁殖牝馬|50.0000|100.00"}));

        // The pictures: the cumulative line through both ancestors, and
        // both foals in one bin of F.
        const auto* line = dynamic_cast<QLineSeries*>(dlg.CumulativeChart()->chart()->series().value(0));
        EXPECT_NE(line, nullptr);
        const auto* bars = dynamic_cast<QBarSeries*>(dlg.HistogramChart()->chart()->series().value(0));
        EXPECT_NE(bars, nullptr);
        // Both pointers are used below, and a failed EXPECT_NE does not stop the handler.
        if (!line || !bars)
            return IDCANCEL;
        EXPECT_EQ(line->points(), (QList<QPointF>{{0, 0}, {1, 50}, {2, 100}}));
        // Summed over the bins, so the test does not depend on where the bin limits lie.
        int horses = 0;
        for (int i = 0; i < bars->barSets().front()->count(); ++i)
            horses += static_cast<int>(bars->barSets().front()->at(i));
        EXPECT_EQ(horses, 2);
        std::string error;
        // The file's extension decides the format: a PNG that loads as an image, an SVG that is
        // text.
        EXPECT_TRUE(dlg.SavePictures(png.string(), error)) << error;
        EXPECT_TRUE(dlg.SavePictures(svg.string(), error)) << error;
        const QImage image(QString::fromStdString(png.string()));
        EXPECT_FALSE(image.isNull());
        EXPECT_GT(image.width(), image.height());
        EXPECT_NE(ReadBytes(svg).find("<svg"), std::string::npos);
        // The folder "none" does not exist, so saving must report failure through its result.
        EXPECT_FALSE(dlg.SavePictures((m_temp.Path() / "none" / "x.png").string(), error));

        // The founders saved as CSV, the name offered naming the list and the group.
        m_script.ExpectSystem([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(QFileInfo(files.selectedFiles().value(0)).fileName(), QStringLiteral("創始馬_現役馬.csv"));
            EXPECT_EQ(files.nameFilters().size(), 2) << "CSV or a workbook";
            files.selectFile(QString::fromStdString(csv.string()));
            return QDialog::Accepted;
        });
        // The file dialog opens inside this click, so its handler has to be registered before.
        Click(dlg, IDC_POP_SAVE_FOUNDERS);

        // The stallions: c alone, whose parents are both founders and ancestors.
        Click(dlg, IDC_POP_STALLIONS);
        // The group button only selects; the figures are worked out on this click.
        Click(dlg, IDC_POP_SHOW);
        EXPECT_TRUE(WaitForSummary(dlg, PopulationGroup::stallions));
        // a is a stallion too but has no known parents, so the group counts c alone.
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItem(IDC_POP_STATUS)->GetWindowText()), "集団 1 頭、創始馬 2 頭、祖先 2 頭");

        // Back to the active horses; Enter on the second ancestor.
        Click(dlg, IDC_POP_ACTIVE);
        Click(dlg, IDC_POP_SHOW);
        // The ancestors must be those of the active horses again before a row is selected.
        EXPECT_TRUE(WaitForSummary(dlg, PopulationGroup::active));
        CReportList& ancestors = dlg.List(IDC_POP_ANCESTORS);
        ancestors.SelectRow(1);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack. Enter ends the dialog with IDOK, whatever the handler returns.
        QApplication::sendEvent(ancestors.View(), &enter);
        return IDCANCEL;
    });
    CPopulationDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The lists show "B", while the stud book is searched for the name as built, "b".
    EXPECT_EQ(dlg.m_chosen, HorseRef::AtOffset(Category::broodmare, static_cast<std::uint32_t>(OffsetOf(1, "b"))));
    const std::string text = ReadBytes(csv);
    EXPECT_NE(text.find("名前,区分,寄与率 %"), std::string::npos) << text;
    EXPECT_NE(text.find("A,種牡馬,50.0000"), std::string::npos) << text;
}

TEST_F(PopulationDlgTest, ARecordFileThatCannotBeReadIsToldByNameAndNothingIsShown)
{
    // Removed before the document is opened again, so that the dialog meets the gap when it reads
    // the records.
    fs::remove(DataDir() / "b1.pro");
    m_doc = OpenDocument();
    // Counted after opening, so that only boxes raised by the dialog itself are measured.
    const std::size_t boxesAtStart = m_script.boxes.size();
    m_script.Expect(IDD_POPULATION, [&](CDialog& d) {
        auto& dlg = static_cast<CPopulationDlg&>(d);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Waits for the message box, as no summary will arrive for WaitForSummary to see.
        while (m_script.boxes.size() == boxesAtStart && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(dlg.Summary(), nullptr);
        EXPECT_EQ(dlg.List(IDC_POP_FOUNDERS).GetRowCount(), 0);
        EXPECT_EQ(dlg.GetDlgItem(IDC_POP_STATUS)->GetWindowText(), "") << "計算中 is taken back";
        return IDCANCEL;
    });
    CPopulationDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // ASSERT, because back() needs a box to read.
    ASSERT_EQ(m_script.boxes.size(), boxesAtStart + 1);
    // The file name is plain ASCII, so it can be found in the Shift-JIS text without converting
    // it.
    EXPECT_NE(m_script.boxes.back().text.find("b1.pro"), std::string::npos) << SjisToUtf8(m_script.boxes.back().text);
}
