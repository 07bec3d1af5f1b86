// The breeder's desk in the dialogs: the shortlists' own dialog, the
// planner's marks and its narrowing by the shortlist, a sire line and an
// ancestor carried, and the mating grid's window.
#include "DialogFixture.h"
#include "RunProgram.h"
#include "MatingGridDlg.h"
#include "MatingPlanDlg.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "Shortlist.h"
#include "ShortlistDlg.h"
#include "Sjis.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeView>

#include <chrono>
#include <thread>

namespace {

std::vector<std::string> Column(const CReportList& list, int column)
{
    std::vector<std::string> texts;
    for (int position = 0; position < list.GetRowCount(); ++position)
        texts.push_back(SjisToUtf8(list.GetCellText(list.RowAtPosition(position), column)));
    return texts;
}

std::vector<std::string> Utf8(const std::vector<std::string>& sjis)
{
    std::vector<std::string> texts;
    for (const std::string& text : sjis)
        texts.push_back(SjisToUtf8(text));
    return texts;
}

bool WaitUntil(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

}  // namespace

class DeskDlgTest : public DialogTest {
protected:
    HorseRef Horse(int category, const std::string& name)
    {
        return HorseRef::AtOffset(static_cast<Category>(category), static_cast<std::uint32_t>(OffsetOf(category, name)));
    }
    void Shortlist(Category category, const std::vector<std::string>& names)
    {
        CShortlist list(m_profile, category);
        for (const std::string& name : names)
            ASSERT_TRUE(list.Add(m_doc->Database(), Horse(CategoryIndex(category), name)));
    }
    std::vector<std::string> Names(Category category)
    {
        return NamesIn(m_profile, category);
    }
    static std::vector<std::string> NamesIn(IProfile& profile, Category category)
    {
        const CShortlist list(profile, category);
        std::vector<std::string> names;
        for (const ShortlistEntry& entry : list.Entries())
            names.push_back(entry.name);
        return names;
    }
};

TEST_F(DeskDlgTest, TheShortlistDialogOrdersRemovesAndClearsAndTellsWhatNoLongerResolves)
{
    Shortlist(Category::stallion, {"deep sky", "old lord", "deep son"});
    Shortlist(Category::broodmare, {"quiet lake"});
    // An entry of another data folder: a number no record bears.
    m_profile.WriteInt(kShortlistSection, "Stallions", 4);
    m_profile.WriteString(kShortlistSection, "Stallion4", "2001,gone away");

    m_script.Expect(IDD_SHORTLIST, [&](CDialog& d) {
        auto& dlg = static_cast<CShortlistDlg&>(d);
        EXPECT_TRUE(IsChecked(dlg, IDC_SHORTLIST_STALLIONS));
        EXPECT_EQ(Utf8(Items(dlg, IDC_SHORTLIST_LIST)),
                  (std::vector<std::string>{"3  Deep Sky", "4  Old Lord", "6  Deep Son",
                                            "2001  Gone Away （見つかりません）"}));
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItem(IDC_SHORTLIST_COUNT)->GetWindowText()), "4 頭  （見つかりません） 1");
        List(dlg, IDC_SHORTLIST_LIST).ClickItem(0);
        Click(dlg, IDC_SHORTLIST_DOWN);
        EXPECT_EQ(List(dlg, IDC_SHORTLIST_LIST).GetCurSel(), 1);
        Click(dlg, IDC_SHORTLIST_UP);
        Click(dlg, IDC_SHORTLIST_UP);  // at the top already
        EXPECT_EQ(m_script.beeps, 1);
        List(dlg, IDC_SHORTLIST_LIST).ClickItem(1);
        Click(dlg, IDC_SHORTLIST_DOWN);
        List(dlg, IDC_SHORTLIST_LIST).ClickItem(3);
        Click(dlg, IDC_SHORTLIST_REMOVE);
        EXPECT_EQ(List(dlg, IDC_SHORTLIST_LIST).GetCount(), 3);

        Click(dlg, IDC_SHORTLIST_BROODMARES);
        EXPECT_EQ(Utf8(Items(dlg, IDC_SHORTLIST_LIST)), (std::vector<std::string>{"2  Quiet Lake"}));
        m_script.AnswerBoxes(IDNO);
        Click(dlg, IDC_SHORTLIST_CLEAR);
        EXPECT_EQ(List(dlg, IDC_SHORTLIST_LIST).GetCount(), 1);
        m_script.AnswerBoxes(IDYES);
        Click(dlg, IDC_SHORTLIST_CLEAR);
        EXPECT_EQ(List(dlg, IDC_SHORTLIST_LIST).GetCount(), 0);
        return IDCANCEL;
    });
    CShortlistDlg dlg(m_doc.get(), Category::stallion);
    dlg.DoModal();
    EXPECT_TRUE(m_script.AllOpened());
    EXPECT_EQ(m_script.boxes.size(), 2u);  // the two questions before clearing
    // The edits are in the profile, as another session reads it.
    CIniProfile again(ProfilePath());
    EXPECT_EQ(NamesIn(again, Category::stallion), (std::vector<std::string>{"deep sky", "deep son", "old lord"}));
    EXPECT_TRUE(CShortlist(again, Category::broodmare).empty());
}

TEST_F(DeskDlgTest, ThePlannerMarksWithSpaceAndNarrowsToTheShortlistASireLineAndACarrier)
{
    ShowPedigree(1, "deep dawn");
    Shortlist(Category::stallion, {"old lord"});
    m_script.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        CReportList& list = dlg.List();
        const int mark = CMatingPlanRows::Column::marked;
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Deep Sky", "銀河号", "Old Lord", "Deep River", "Deep Son"}));
        EXPECT_EQ(Column(list, mark), (std::vector<std::string>{"", "", "●", "", ""}));
        // Space on Deep Son marks him, again takes the mark off, and once more on.
        list.ClickPosition(4);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::sendEvent(list.View(), &space);
        EXPECT_EQ(Column(list, mark)[4], "●");
        QCoreApplication::sendEvent(list.View(), &space);
        EXPECT_EQ(Column(list, mark)[4], "");
        Click(dlg, IDC_PLAN_MARK);
        EXPECT_EQ(Names(Category::stallion), (std::vector<std::string>{"old lord", "deep son"}));

        Click(dlg, IDC_PLAN_SHORTLIST_ONLY);
        Click(dlg, IDOK);
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Old Lord", "Deep Son"}));
        Click(dlg, IDC_PLAN_SHORTLIST_ONLY);

        // The line through Deep River, and the line of Deep Son's founder, which is his sire.
        Edit(dlg, IDC_PLAN_SIRE_LINE).TypeText("deep son");
        Click(dlg, IDOK);
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Deep Son"}));
        Click(dlg, IDC_PLAN_SIRE_FOUNDER);
        Click(dlg, IDOK);
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Deep River", "Deep Son"}));
        Retype(dlg, IDC_PLAN_SIRE_LINE, "");

        // Quiet Lake within two generations: Deep Son, her son; none with her twice.
        Edit(dlg, IDC_PLAN_CARRIES).TypeText("quiet lake");
        Click(dlg, IDC_PLAN_CARRIES_MARE);
        Retype(dlg, IDC_PLAN_CARRIES_GEN, "2");
        Click(dlg, IDOK);
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"Deep Son"}));
        Click(dlg, IDC_PLAN_CARRIES_CROSS);
        Click(dlg, IDOK);
        EXPECT_EQ(list.GetRowCount(), 0);

        // A name no horse bears, or a depth out of range, beeps and keeps the list.
        const int beeps = m_script.beeps;
        Click(dlg, IDC_PLAN_CARRIES_CROSS);
        Retype(dlg, IDC_PLAN_CARRIES_GEN, "9");
        Click(dlg, IDOK);
        Retype(dlg, IDC_PLAN_CARRIES_GEN, "2");
        Edit(dlg, IDC_PLAN_SIRE_LINE).TypeText("nobody");
        Click(dlg, IDOK);
        EXPECT_EQ(m_script.beeps, beeps + 2);
        EXPECT_EQ(list.GetRowCount(), 0);
        return IDCANCEL;
    });
    CMatingPlanDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.AllOpened());
}

TEST_F(DeskDlgTest, TheGridOfTheShortlistsSortsColoursAndOpensACell)
{
    Shortlist(Category::stallion, {"deep son", "deep river", "deep sky"});
    Shortlist(Category::broodmare, {"deep dawn", "quiet lake"});
    m_script.Expect(IDD_MATING_GRID, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingGridDlg&>(d);
        EXPECT_TRUE(WaitUntil([&] { return dlg.Grid() != nullptr; }));
        CReportList& list = dlg.List();
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Deep Dawn", "Quiet Lake"}));
        // Deep Dawn is by Deep River out of Quiet Lake (by Old Lord), Deep Son
        // her full brother: with him Deep River, Quiet Lake and Old Lord on both sides.
        EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"25.0000 (3)", "25.0000 (2)"}));
        EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"25.0000 (1)", "0.0000 (0)"}));
        EXPECT_EQ(Column(list, 3), (std::vector<std::string>{"0.0000 (0)", "0.0000 (0)"}));
        // The lowest figure pale green, the highest pale red.
        EXPECT_EQ(dlg.Rows().CellBackground(0, 3), 0xDCF2DCu);
        EXPECT_EQ(dlg.Rows().CellBackground(0, 1), 0xF6C4C4u);
        EXPECT_FALSE(dlg.Rows().CellBackground(0, 0));

        list.ClickHeader(2);  // by Deep River
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Quiet Lake", "Deep Dawn"}));
        // A row orders the stallions by its figures, then by the crosses made.
        list.ClickPosition(1);  // Deep Dawn
        Click(dlg, IDC_GRID_SORT_COLUMNS);
        EXPECT_EQ(dlg.ShownStallionOrder(), (std::vector<int>{2, 1, 0}));
        list.ClickPosition(0);  // Quiet Lake
        Click(dlg, IDC_GRID_SORT_COLUMNS);
        EXPECT_EQ(dlg.ShownStallionOrder(), (std::vector<int>{1, 2, 0}));

        // Saved as shown: the mares in the order sorted, the stallions in the columns' order.
        const fs::path csv = m_temp.Path() / "grid.csv";
        m_script.ExpectSystem([&](QDialog& dialog) {
            dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(csv.string()));
            return QDialog::Accepted;
        });
        Click(dlg, IDC_GRID_SAVE);
        EXPECT_EQ(ReadBytes(csv), "\xEF\xBB\xBF繁殖牝馬,Deep Son,Deep River,Deep Sky\r\n"
                                  "Quiet Lake,25.0000 (2),0.0000 (0),0.0000 (0)\r\n"
                                  "Deep Dawn,25.0000 (3),25.0000 (1),0.0000 (0)\r\n");

        // F over every generation instead: the same here, the lines being shallow.
        Click(dlg, IDC_GRID_ALL);
        Click(dlg, IDOK);
        EXPECT_EQ(dlg.Rows().ShownFigure(), CMatingGridRows::Figure::allGenerations);
        EXPECT_EQ(Column(list, 1)[1], "25.0000 (3)");

        // A cell opened: Deep Son's column on Deep Dawn's row.
        list.View()->setCurrentIndex(list.View()->model()->index(1, 1));
        Click(dlg, IDC_GRID_OPEN);
        EXPECT_TRUE(dlg.HasEnded());
        return IDCANCEL;
    });
    CMatingGridDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_mating, (TrialMating{Horse(0, "deep son"), Horse(1, "deep dawn")}));
    EXPECT_TRUE(m_script.AllOpened());
}

TEST_F(DeskDlgTest, TheGridWithoutShortlistedStallionsSaysSoAndWithoutMaresTakesTheFile)
{
    // The message, and the dialog ends before the user has a turn.
    CMatingGridDlg none(m_doc.get());
    EXPECT_EQ(none.DoModal(), IDCANCEL);
    ASSERT_EQ(m_script.boxes.size(), 1u);
    EXPECT_NE(SjisToUtf8(m_script.boxes[0].text).find("種牡馬がありません"), std::string::npos);

    Shortlist(Category::stallion, {"old lord"});
    m_script.Expect(IDD_MATING_GRID, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingGridDlg&>(d);
        EXPECT_TRUE(IsChecked(dlg, IDC_GRID_ALL_DAMS));
        EXPECT_TRUE(WaitUntil([&] { return dlg.Grid() != nullptr; }));
        EXPECT_EQ(Column(dlg.List(), 0), (std::vector<std::string>{"Quiet Lake", "Deep Dawn"}));
        return IDCANCEL;
    });
    CMatingGridDlg all(m_doc.get());
    EXPECT_EQ(all.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.AllOpened());
}

// The narrowing typed is kept with the planner's state for its next opening.
TEST_F(DeskDlgTest, ThePlannerKeepsItsNarrowingForTheNextOpening)
{
    ShowPedigree(1, "deep dawn");
    MatingPlanState state;
    m_script.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        Edit(dlg, IDC_PLAN_SIRE_LINE).TypeText("deep son");
        Click(dlg, IDC_PLAN_SIRE_FOUNDER);
        Click(dlg, IDOK);
        EXPECT_EQ(dlg.List().GetRowCount(), 2);
        dlg.List().ClickPosition(0);
        Click(dlg, IDC_PLAN_OPEN);
        return IDCANCEL;
    });
    CMatingPlanDlg first(m_doc.get(), nullptr, &state);
    ASSERT_EQ(first.DoModal(), IDOK);
    m_script.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDC_PLAN_SIRE_LINE)), "deep son");
        EXPECT_TRUE(IsChecked(dlg, IDC_PLAN_SIRE_FOUNDER));
        EXPECT_EQ(Column(dlg.List(), 1), (std::vector<std::string>{"Deep River", "Deep Son"}));
        return IDCANCEL;
    });
    CMatingPlanDlg again(m_doc.get(), nullptr, &state);
    again.DoModal();
    EXPECT_TRUE(m_script.AllOpened());
}

// A list of many rows prints over several pages, each with its number, the
// first with the heading; the rows in the list's order.
TEST_F(DeskDlgTest, ThePlannersListPrintsOnNumberedPages)
{
    std::string csv = "1,the mare,,,2000\n";
    for (int i = 0; i < 150; ++i)
        csv += "0,stallion " + std::to_string(1000 + i) + ",,,1990\n";
    BuildDatabase(DataDir(), csv);
    m_doc = OpenDocument();
    ShowPedigree(1, "the mare");
    const fs::path pdf = m_temp.Path() / "plan.pdf";
    m_script.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = static_cast<CMatingPlanDlg&>(d);
        EXPECT_TRUE(WaitUntil([&] { return dlg.Plan() != nullptr; }));
        EXPECT_EQ(dlg.List().GetRowCount(), 150);
        m_script.ExpectSystem([&](QDialog& dialog) {
            QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(pdf.string()));
            return QDialog::Accepted;
        });
        Click(dlg, IDC_PLAN_PRINT);
        return IDCANCEL;
    });
    CMatingPlanDlg dlg(m_doc.get());
    dlg.DoModal();
    ASSERT_TRUE(m_script.AllOpened());
    const std::string info = RunProgram("/usr/bin/pdfinfo", {pdf.string()}, m_temp.Path()).out;
    const std::size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos) << info;
    const int pages = std::stoi(info.substr(at + 6));
    EXPECT_GE(pages, 2);
    RunProgram("/usr/bin/pdftotext", {"-layout", "plan.pdf", "plan.txt"}, m_temp.Path());
    // The text with every run of blanks as one.
    std::string text;
    for (const char c : ReadBytes(m_temp.Path() / "plan.txt"))
        if (c != ' ' || text.empty() || text.back() != ' ')
            text += c;
    EXPECT_TRUE(text.starts_with("配合検討 The Mare F 5代・全代 " +
                                 QDate::currentDate().toString("yyyy/MM/dd").toStdString()))
        << text.substr(0, 200);
    for (int page = 1; page <= pages; ++page)
        EXPECT_NE(text.find(std::to_string(page) + " / " + std::to_string(pages)), std::string::npos) << page;
    // The captions as the window shows them, the mark column left out.
    EXPECT_NE(text.find("順位 馬名 F 5代 F 全代 クロス数 新クロス 主なクロス\n"), std::string::npos) << text.substr(0, 300);
    // Every row once, in the list's order (all at 0 %: by number).
    std::size_t last = 0;
    for (int i = 0; i < 150; ++i) {
        const std::size_t found = text.find("Stallion " + std::to_string(1000 + i) + " ");
        ASSERT_NE(found, std::string::npos) << i;
        EXPECT_GT(found, last) << i;
        last = found;
    }
}
