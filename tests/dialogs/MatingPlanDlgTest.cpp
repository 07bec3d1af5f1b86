// The mating planner's dialog: the topic's ranking shown at once, a header
// click, the filters and the count, a row opened as the trial mating, another
// horse typed and ranked on the worker, and the list saved as CSV and as a
// workbook.
#include "DialogFixture.h"
#include "KinshipEngine.h"
#include "MatingPlanDlg.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "Sjis.h"
#include "XlsxCells.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The names of the list's rows from the top, and one column's texts.
std::vector<std::string> Column(const CReportList& list, int column)
{
    std::vector<std::string> texts;
    for (int position = 0; position < list.GetRowCount(); ++position)
        texts.push_back(SjisToUtf8(list.GetCellText(list.RowAtPosition(position), column)));
    return texts;
}

// Lets the event loop run until the dialog shows a plan for horse.
bool WaitForPlan(const CMatingPlanDlg& dlg, HorseRef horse)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(dlg.Plan() && dlg.Plan()->Fixed() == horse) && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return dlg.Plan() && dlg.Plan()->Fixed() == horse;
}

}  // namespace

class MatingPlanDlgTest : public DialogTest {};

TEST_F(MatingPlanDlgTest, TheTopicsRankingSortedFilteredAndOpened)
{
    ShowPedigree(1, "deep dawn");
    m_script.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        EXPECT_TRUE(IsChecked(dlg, IDC_PLAN_BROODMARE));
        EXPECT_EQ(Edit(dlg, IDC_PLAN_NAME).GetWindowText(), "deep dawn");
        // Done before the dialog was drawn: by F over all generations.
        CReportList& list = dlg.List();
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Deep Sky", "銀河号", "Old Lord", "Deep River", "Deep Son"}));
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
        EXPECT_EQ(Column(list, 3), (std::vector<std::string>{"0.0000", "0.0000", "12.5000", "25.0000", "25.0000"}));
        EXPECT_EQ(Column(list, 2), Column(list, 3));  // the lines are shallow
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItem(IDC_PLAN_COUNT)->GetWindowText()), "Deep Dawn  5 / 5 頭");
        // Her sire stands again as her sire; her full brother brings back her
        // sire, her dam and her dam's sire.
        EXPECT_EQ(Column(list, 6)[3], "Deep River 1X2");
        EXPECT_EQ(Column(list, 4), (std::vector<std::string>{"0", "0", "1", "1", "3"}));
        // 新クロス: each of these stands on both sides.
        EXPECT_EQ(Column(list, 5), Column(list, 4));
        // F 全代's header says how it differs from 30代.
        QHeaderView* header = list.View()->header();
        const QPoint inAll(header->sectionViewportPosition(CMatingPlanRows::Column::allGenerations) + 2, 2);
        QHelpEvent help(QEvent::ToolTip, inAll, header->viewport()->mapToGlobal(inAll));
        QCoreApplication::sendEvent(header->viewport(), &help);
        EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8("30代"))) << QToolTip::text().toStdString();

        list.ClickHeader(4);  // クロス数
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Deep Sky", "銀河号", "Old Lord", "Deep River", "Deep Son"}));
        list.ClickHeader(4);
        EXPECT_EQ(Column(list, 1).front(), "Deep Son");
        list.ClickHeader(1);  // 馬名, by bytes
        EXPECT_EQ(Column(list, 1).front(), "Deep River");

        // At most 12.5 % over all generations, names with "deep".
        Edit(dlg, IDC_PLAN_MAX_ALL).TypeText("12.5");
        Click(dlg, IDOK);
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Deep Sky", "Old Lord", "銀河号"}));
        Edit(dlg, IDC_PLAN_CONTAINS).TypeText("ｄｅｅｐ");
        Click(dlg, IDOK);
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Deep Sky"}));
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItem(IDC_PLAN_COUNT)->GetWindowText()), "Deep Dawn  1 / 5 頭");
        // A limit that is no number is said and keeps the list.
        Retype(dlg, IDC_PLAN_MAX_FIVE, "x");
        Click(dlg, IDOK);
        EXPECT_EQ(m_script.boxes.size(), 1u);
        m_script.boxes.clear();
        EXPECT_EQ(list.GetRowCount(), 1);
        Retype(dlg, IDC_PLAN_MAX_FIVE, "");
        Retype(dlg, IDC_PLAN_CONTAINS, "");
        Retype(dlg, IDC_PLAN_MAX_ALL, "");
        Click(dlg, IDOK);
        EXPECT_EQ(list.GetRowCount(), 5);

        // Enter on a row opens its trial mating.
        list.SortByColumn(0);
        list.ClickPosition(2);  // Old Lord
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        static_cast<QObject*>(list.View())->event(&enter);
        EXPECT_TRUE(dlg.HasEnded());
        return IDCANCEL;
    });
    CMatingPlanDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_mating.sire.Offset(), static_cast<DWORD>(OffsetOf(0, "old lord")));
    EXPECT_EQ(dlg.m_mating.dam.Offset(), static_cast<DWORD>(OffsetOf(1, "deep dawn")));
    EXPECT_TRUE(m_script.AllOpened());
}

TEST_F(MatingPlanDlgTest, AnotherHorseIsRankedOnTheWorkerAndTheListSaved)
{
    const fs::path csv = m_temp.Path() / "plan.csv";
    const fs::path xlsx = m_temp.Path() / "plan.xlsx";
    m_script.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        // The topic is no stallion or broodmare: nothing is ranked yet.
        EXPECT_EQ(dlg.List().GetRowCount(), 0);
        Click(dlg, IDC_PLAN_SAVE);
        EXPECT_EQ(m_script.beeps, 1);
        Click(dlg, IDC_PLAN_STALLION);
        Edit(dlg, IDC_PLAN_NAME).TypeText("deep river");
        Click(dlg, IDOK);
        EXPECT_TRUE(WaitForPlan(dlg, HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(OffsetOf(0, "deep river")))));
        CReportList& list = dlg.List();
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Quiet Lake", "Deep Dawn"}));
        list.ClickHeader(3);
        list.ClickHeader(3);  // F 全代, highest first
        m_script.ExpectSystem([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            EXPECT_EQ(QFileInfo(files.selectedFiles().value(0)).fileName(), QStringLiteral("配合検討_Deep River.csv"));
            EXPECT_EQ(files.directory().absolutePath().toStdString(), TextDir().string()) << "the report folder";
            files.selectFile(QString::fromStdString(csv.string()));
            return QDialog::Accepted;
        });
        Click(dlg, IDC_PLAN_SAVE);
        // The same list as a workbook.
        m_script.ExpectSystem([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            files.selectNameFilter(files.nameFilters().value(1));
            files.selectFile(QString::fromStdString(xlsx.string()));
            return QDialog::Accepted;
        });
        Click(dlg, IDC_PLAN_SAVE);
        // いいえ to replacing the CSV goes back to the chooser, which is then left.
        m_script.AnswerBoxes(IDNO);
        m_script.ExpectSystem([&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(csv.string()));
            return QDialog::Accepted;
        });
        m_script.ExpectSystem([&](QDialog& dialog) {
            EXPECT_EQ(dynamic_cast<QFileDialog&>(dialog).selectedFiles().value(0).toStdString(), csv.string());
            return QDialog::Rejected;
        });
        Click(dlg, IDC_PLAN_SAVE);
        EXPECT_EQ(m_script.boxes.size(), 1u);
        m_script.boxes.clear();
        m_script.AnswerBoxes(IDOK);
        // A folder that cannot be made, under a plain file: the reason, and nothing written.
        WriteBytes(m_temp.Path() / "plain", "x");
        m_script.ExpectSystem([&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString((m_temp.Path() / "plain" / "x.csv").string()));
            return QDialog::Accepted;
        });
        Click(dlg, IDC_PLAN_SAVE);
        EXPECT_EQ(m_script.boxes.size(), 1u);
        EXPECT_EQ(ReadBytes(m_temp.Path() / "plain"), "x");
        m_script.boxes.clear();
        return IDCANCEL;
    });
    CMatingPlanDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.AllOpened());
    const auto number = [&](const char* name) {
        return std::to_string(m_doc->Database().Number(
            HorseRef::AtOffset(Category::broodmare, static_cast<std::uint32_t>(OffsetOf(1, name)))));
    };
    EXPECT_EQ(ReadBytes(csv), "\xEF\xBB\xBF順位,馬名,F 5代,F 全代,クロス数,新クロス,主なクロス,番号\r\n"
                              "2,Deep Dawn,25.0000,25.0000,1,1,Deep River 1X2," + number("deep dawn") + "\r\n"
                              "1,Quiet Lake,0.0000,0.0000,0,0,," + number("quiet lake") + "\r\n");
    EXPECT_TRUE(m_script.boxes.empty());

    // A title row, the header frozen under it, text as text and figures as
    // numbers in the list's format.
    const XlsxSheet sheet = ReadXlsxSheet(xlsx);
    const auto cell = [&](const char* at) { return sheet.cells.count(at) ? sheet.cells.at(at) : XlsxCell{}; };
    EXPECT_EQ(cell("A1").text, "配合検討 Deep River  仔の近交係数 F 5代・全代  2 / 2 頭");
    EXPECT_EQ(cell("A2").text, "順位");
    EXPECT_EQ(cell("H2").text, "番号");
    EXPECT_NE(sheet.sheetXml.find("ySplit=\"2\""), std::string::npos) << "the header frozen";
    EXPECT_FALSE(cell("B3").number);
    EXPECT_EQ(cell("B3").text, "Deep Dawn");
    EXPECT_FALSE(cell("G3").number);
    EXPECT_EQ(cell("G3").text, "Deep River 1X2");
    EXPECT_TRUE(cell("D3").number);
    EXPECT_EQ(cell("D3").text, "25");
    EXPECT_EQ(NumberFormatOf(sheet, cell("D3").style), "0.0000");
    EXPECT_TRUE(cell("A3").number);
    EXPECT_EQ(NumberFormatOf(sheet, cell("A3").style), "0");
    EXPECT_TRUE(cell("H3").number);
    EXPECT_EQ(cell("H3").text, number("deep dawn"));
}

TEST_F(MatingPlanDlgTest, ARecordFileThatCannotBeReadIsToldByName)
{
    fs::remove(DataDir() / "b1.pro");
    m_doc = OpenDocument();
    const std::size_t boxesAtStart = m_script.boxes.size();
    m_script.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        Click(dlg, IDC_PLAN_STALLION);
        Edit(dlg, IDC_PLAN_NAME).TypeText("deep river");
        Click(dlg, IDOK);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_script.boxes.size() == boxesAtStart && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(dlg.Plan(), nullptr);
        EXPECT_EQ(dlg.List().GetRowCount(), 0);
        return IDCANCEL;
    });
    CMatingPlanDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_script.boxes.size(), boxesAtStart + 1);
    EXPECT_NE(m_script.boxes.back().text.find("b1.pro"), std::string::npos) << SjisToUtf8(m_script.boxes.back().text);
}

TEST_F(MatingPlanDlgTest, AGroupChosenAddsTheFoalsMeanKinshipSortable)
{
    ShowPedigree(1, "deep dawn");
    const HorseRef dam = HorseRef::AtOffset(Category::broodmare, static_cast<std::uint32_t>(OffsetOf(1, "deep dawn")));
    m_script.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        CReportList& list = dlg.List();
        EXPECT_TRUE(list.View()->isColumnHidden(CMatingPlanRows::meanKinship));
        dlg.GroupDropDown()->setCurrentIndex(3);  // the active horses
        EXPECT_FALSE(list.View()->isColumnHidden(CMatingPlanRows::meanKinship));
        // Against MK of each parent with the group, from the kinship with it.
        const CPopulationPedigree pedigree =
            CPopulationPedigree::Build(m_doc->KinshipEngine()->Inbreeding(), PopulationGroup::active);
        const CGroupKinship group(pedigree);
        for (int row = 0; row < list.GetRowCount(); ++row) {
            const MatingCandidate& candidate = dlg.Rows().Candidate(row);
            const double expected = (*group.MeanKinship(dam) + *group.MeanKinship(candidate.horse)) / 2;
            EXPECT_EQ(list.GetCellText(row, CMatingPlanRows::meanKinship), PercentText(std::optional<double>(expected)));
        }
        list.ClickHeader(CMatingPlanRows::meanKinship);
        const std::vector<std::string> mk = Column(list, CMatingPlanRows::meanKinship);
        EXPECT_TRUE(std::is_sorted(mk.begin(), mk.end(), [](const std::string& a, const std::string& b) {
            return std::stod(a) < std::stod(b);
        }));
        EXPECT_NE(mk.front(), mk.back());
        dlg.GroupDropDown()->setCurrentIndex(0);
        EXPECT_TRUE(list.View()->isColumnHidden(CMatingPlanRows::meanKinship));
        return IDCANCEL;
    });
    CMatingPlanDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.AllOpened());
}

// A limit that is no number is said, not only beeped; the window grows and
// its list with it, the buttons keeping to the corner.
TEST_F(MatingPlanDlgTest, ALimitThatIsNoNumberIsSaidAndTheListGrowsWithTheWindow)
{
    ShowPedigree(1, "deep dawn");
    m_script.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        Edit(dlg, IDC_PLAN_MAX_ALL).TypeText("abc");
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(m_script.boxes.size(), 1u);
        if (!m_script.boxes.empty()) {
            EXPECT_NE(SjisToUtf8(m_script.boxes[0].text).find("「abc」は数ではありません"), std::string::npos)
                << SjisToUtf8(m_script.boxes[0].text);
        }

        QWidget* window = dlg.GetSafeHwnd();
        EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        QWidget* list = dlg.List().GetSafeHwnd();
        QWidget* close = dlg.GetDlgItem(IDCANCEL)->GetSafeHwnd();
        const QSize before = list->size();
        const QPoint closeBefore = close->pos();
        window->show();
        window->resize(window->width() + 200, window->height() + 120);
        QCoreApplication::processEvents();
        EXPECT_EQ(list->size(), before + QSize(200, 120));
        EXPECT_EQ(close->pos(), closeBefore + QPoint(200, 120));
        return IDCANCEL;
    });
    CMatingPlanDlg dlg(m_doc.get());
    dlg.DoModal();
    EXPECT_TRUE(m_script.AllOpened());
}

// A horse picked from the near names is ranked and its name then stands in
// the name box.
TEST_F(MatingPlanDlgTest, TheNamePickedFromTheNearNamesStandsInTheNameBox)
{
    m_script.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        Click(dlg, IDC_PLAN_STALLION);
        Edit(dlg, IDC_PLAN_NAME).TypeText("deep");
        Click(dlg, IDOK);
        EXPECT_EQ(Items(dlg, IDC_PLAN_NAME_LIST), (std::vector<std::string>{"Deep River", "Deep Sky", "Deep Son"}));
        static_cast<CListBox&>(*dlg.GetDlgItem(IDC_PLAN_NAME_LIST)).SetCurSel(0);
        Click(dlg, IDOK);
        EXPECT_EQ(Edit(dlg, IDC_PLAN_NAME).GetWindowText(), "deep river");
        EXPECT_TRUE(WaitForPlan(dlg, HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(OffsetOf(0, "deep river")))));
        return IDCANCEL;
    });
    CMatingPlanDlg dlg(m_doc.get());
    dlg.DoModal();
    EXPECT_TRUE(m_script.AllOpened());
}
