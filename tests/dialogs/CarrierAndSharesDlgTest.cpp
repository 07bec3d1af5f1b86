// The carrier search and the coefficient's shares as a user drives them: the
// ancestor typed or given by the chart, the list and its columns, a row
// opened, the CSV saved, and the depth of the shares.
#include "CarrierSearchDlg.h"
#include "TopicAt.h"
#include "CoiSharesDlg.h"
#include "DialogFixture.h"
#include "ReportList.h"
#include "ReportListShown.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTreeView>

namespace {

// The cast is unchecked, unlike that of Edit() and Click(), so id must name a report list of this
// dialog.
CReportList& Report(CDialog& dlg, int id)
{
    return static_cast<CReportList&>(*dlg.GetDlgItem(id));
}

std::string Shown(CDialog& dlg, int id)
{
    return ShownRows(Report(dlg, id));
}

}  // namespace

class CarrierSearchDlgTest : public DialogTest {};

// Old Lord is the sire of Quiet Lake, one generation back and 50% of her blood. She is the dam of
// Deep Son, Deep Dawn and Swift Arrow, who each carry him two generations back at 25%.
TEST_F(CarrierSearchDlgTest, AnAncestorTypedListsItsCarriersByFileAndOneOpens)
{
    // The steps are only stored here and run inside DoModal below. They return IDCANCEL, so the
    // IDOK expected from DoModal can only come from the double click on the row.
    m_script.Expect(IDD_CARRIERS, [&](CDialog& dlg) {
        Edit(dlg, IDC_CARRIER_NAME).TypeText("old lord");
        Click(dlg, IDC_CARRIER_SEARCH);
        EXPECT_EQ(Shown(dlg, IDC_CARRIER_LIST), "Deep Son|種牡馬|2|25.00|0.00\n"
                                                "Quiet Lake|繁殖牝馬|1|50.00|0.00\n"
                                                "Deep Dawn|繁殖牝馬|2|25.00|0.00\n"
                                                "Swift Arrow|現役馬|2|25.00|0.00\n");
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItem(IDC_CARRIER_COUNT)->GetWindowText()), "4 頭");
        // Only the active horses, two generations: still Swift Arrow.
        Click(dlg, IDC_CARRIER_IN_STALLIONS);
        // A click toggles the box. Stallions and broodmares were both searched the first time, so
        // these clicks take them out and leave the active horses.
        Click(dlg, IDC_CARRIER_IN_BROODMARES);
        Click(dlg, IDC_CARRIER_GEN2);
        Click(dlg, IDC_CARRIER_SEARCH);
        EXPECT_EQ(Shown(dlg, IDC_CARRIER_LIST), "Swift Arrow|現役馬|2|25.00|0.00\n");
        // No cross of Old Lord anywhere.
        Click(dlg, IDC_CARRIER_CROSS_ONLY);
        // No horse in this database has Old Lord on both its sire's and its dam's side. The box is
        // then cleared and the search repeated, because the double click needs a row at position
        // 0.
        Click(dlg, IDC_CARRIER_SEARCH);
        EXPECT_EQ(Report(dlg, IDC_CARRIER_LIST).GetRowCount(), 0);
        Click(dlg, IDC_CARRIER_CROSS_ONLY);
        Click(dlg, IDC_CARRIER_SEARCH);
        Report(dlg, IDC_CARRIER_LIST).DoubleClickPosition(0);
        return IDCANCEL;
    });
    CCarrierSearchDlg dlg(m_doc.get(), std::nullopt);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_chosen, HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(OffsetOf(2, "swift arrow"))));
    // The search without a result must have shown its empty list without a message.
    EXPECT_TRUE(m_script.boxes.empty());
}

// Covers the dialog opened with an ancestor already given, and two refusals that must leave it
// open: a search over no file, and opening a row when none is selected.
TEST_F(CarrierSearchDlgTest, TheChartsBoxIsSearchedAtOnceAndNoFileIsRefused)
{
    const HorseRef deepRiver = HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(OffsetOf(0, "deep river")));
    m_script.Expect(IDD_CARRIERS, [&](CDialog& dlg) {
        EXPECT_EQ(Edit(dlg, IDC_CARRIER_NAME).GetWindowText(), "deep river");
        // The rows are there before any click on search. They are Deep River's four offspring:
        // Deep Son, Deep Dawn, Swift Arrow and The Wanderer.
        EXPECT_EQ(Report(dlg, IDC_CARRIER_LIST).GetRowCount(), 4);
        // All three files start ticked, so one click on each leaves none to search.
        for (const int id : {IDC_CARRIER_IN_STALLIONS, IDC_CARRIER_IN_BROODMARES, IDC_CARRIER_IN_ACTIVE})
            Click(dlg, id);
        Click(dlg, IDC_CARRIER_SEARCH);
        EXPECT_EQ(m_script.boxes.size(), 1u);
        EXPECT_EQ(Report(dlg, IDC_CARRIER_LIST).GetRowCount(), 4);  // the list as it was
        // Nothing selected: 表示 beeps.
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(m_script.beeps, 1);
        return IDCANCEL;
    });
    CCarrierSearchDlg dlg(m_doc.get(), deepRiver);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CarrierSearchDlgTest, TheListIsSavedAsCsvInTheOrderShown)
{
    // The two file dialogs are answered in the order they are queued: the first save gets a path
    // that can be written, the second one in a missing folder.
    const fs::path file = m_temp.Path() / "carriers.csv";
    m_script.ExpectSystem([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
        files.selectFile(QString::fromStdString(file.string()));
        return QDialog::Accepted;
    });
    // Then into a folder that is not there: a message naming the file.
    const fs::path nowhere = m_temp.Path() / "nowhere" / "carriers.csv";
    m_script.ExpectSystem([&](QDialog& dialog) {
        dynamic_cast<QFileDialog&>(dialog).selectFile(QString::fromStdString(nowhere.string()));
        return QDialog::Accepted;
    });
    m_script.Expect(IDD_CARRIERS, [&](CDialog& dlg) {
        // Sorting first makes the order visible in the file: by name Deep Dawn comes before Deep
        // Son, while the unsorted list starts with Deep Son.
        Report(dlg, IDC_CARRIER_LIST).ClickHeader(0);  // by name
        Click(dlg, IDC_CARRIER_SAVE);
        EXPECT_TRUE(m_script.boxes.empty());
        Click(dlg, IDC_CARRIER_SAVE);
        EXPECT_EQ(m_script.boxes.size(), 1u);
        // A failed EXPECT does not stop the steps, so the index is guarded.
        if (!m_script.boxes.empty()) {
            EXPECT_NE(SjisToUtf8(m_script.boxes[0].text).find(nowhere.string()), std::string::npos)
                << SjisToUtf8(m_script.boxes[0].text);
        }
        EXPECT_FALSE(fs::exists(nowhere));
        return IDCANCEL;
    });
    CCarrierSearchDlg dlg(m_doc.get(), HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(OffsetOf(0, "old lord"))));
    dlg.DoModal();
    // Shows that both saves really opened a file dialog; without this, a save that did nothing
    // could pass unnoticed.
    EXPECT_TRUE(m_script.AllOpened());
    // The file starts with the UTF-8 byte-order mark, its lines end in CR LF, and the cells are
    // those of the list, separated by commas.
    EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF馬名,区分,パターン,血量%,F 5代\r\n"
                               "Deep Dawn,繁殖牝馬,2,25.00,0.00\r\n"
                               "Deep Son,種牡馬,2,25.00,0.00\r\n"
                               "Quiet Lake,繁殖牝馬,1,50.00,0.00\r\n"
                               "Swift Arrow,現役馬,2,25.00,0.00\r\n");
}

class CoiSharesDlgTest : public DialogTest {
protected:
    // The base constructor has already built its own database and opened a document on it. The
    // files are replaced first and the document opened afterwards, so that it reads the new
    // records.
    CoiSharesDlgTest()
    {
        // Inbred ones: Twin by Deep River out of Deep Dawn (his daughter),
        // and the foal of Deep Son and Deep Dawn (full siblings).
        BuildDatabase(DataDir(), "0,deep river,,,1980\n"
                                 "1,quiet lake,,,1982\n"
                                 "1,deep dawn,deep river,quiet lake,1990\n"
                                 "0,deep son,deep river,quiet lake,1991\n"
                                 "2,twin,deep river,deep dawn,1995\n");
        m_doc = OpenDocument();
    }
};

TEST_F(CoiSharesDlgTest, TheSharesOfTheTopicAndOfATrialMatingsFoal)
{
    ShowPedigree(2, "twin");
    m_script.Expect(IDD_COI_SHARES, [&](CDialog& dlg) {
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItem(IDC_SHARES_TOTAL)->GetWindowText()),
                  "近交係数 5代 25.00% (0.2500000000)  共通祖先 1 頭");
        // Deep River comes through Twin itself (his sire) and Deep Dawn.
        EXPECT_EQ(Shown(dlg, IDC_SHARES_LIST),
                  "Deep River|種牡馬|25.0000|1|1|1S x 2D|75.00|Twin(本馬)、Deep Dawn(牝)|2\n");
        EXPECT_EQ(dlg.GetDlgItem(IDC_SHARES_SIBLINGS)->GetWindowText(), "");
        // A depth typed: one generation, nothing in common.
        Click(dlg, IDC_SHARES_GEN_OTHER);
        Edit(dlg, IDC_SHARES_GENERATIONS).TypeText("1");
        Click(dlg, IDC_SHARES_SHOW);
        EXPECT_EQ(Report(dlg, IDC_SHARES_LIST).GetRowCount(), 0);
        Retype(dlg, IDC_SHARES_GENERATIONS, "31");
        Click(dlg, IDC_SHARES_SHOW);
        EXPECT_EQ(m_script.boxes.size(), 1u);
        Click(dlg, IDC_SHARES_GEN30);
        Click(dlg, IDC_SHARES_SHOW);
        // Enter on the selected row.
        Report(dlg, IDC_SHARES_LIST).SelectRow(0);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(Report(dlg, IDC_SHARES_LIST).View(), &enter);
        return IDCANCEL;
    });
    CCoiSharesDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_chosen, HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(OffsetOf(0, "deep river"))));

    m_doc->OpenTrialMating(MatingAt(OffsetOf(0, "deep son"), OffsetOf(1, "deep dawn")));
    m_script.Expect(IDD_COI_SHARES, [&](CDialog& dlg) {
        EXPECT_EQ(Shown(dlg, IDC_SHARES_LIST),
                  "Deep River|種牡馬|12.5000|1|1|2S x 2D|50.00|Deep Son(牡)、Deep Dawn(牝)|2\n"
                  "Quiet Lake|繁殖牝馬|12.5000|1|1|2S x 2D|50.00|Deep Son(牡)、Deep Dawn(牝)|2\n");
        // The foal's parents are full siblings.
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItem(IDC_SHARES_SIBLINGS)->GetWindowText()), "全きょうだい: Deep Son と Deep Dawn");
        return IDCANCEL;
    });
    CCoiSharesDlg foal(m_doc.get());
    EXPECT_EQ(foal.DoModal(), IDCANCEL);
}

TEST_F(CoiSharesDlgTest, TheDepthChosenIsTheDepthShownAndBloodReadsAsTheCrossPanel)
{
    // A stands at 5X5: the cross panel's 3.12 twice.
    BuildDatabase(DataDir(), "0,a,,,1970\n0,s4,a,,1975\n0,s3,s4,,1980\n0,s2,s3,,1985\n0,s1,s2,,1990\n"
                             "1,d4,a,,1975\n1,d3,,d4,1980\n1,d2,,d3,1985\n1,d1,,d2,1990\n2,x,s1,d1,1995\n");
    m_doc = OpenDocument();
    ShowPedigree(2, "x");
    m_script.Expect(IDD_COI_SHARES, [&](CDialog& dlg) {
        auto& shares = static_cast<CCoiSharesDlg&>(dlg);
        auto total = [&] { return SjisToUtf8(dlg.GetDlgItem(IDC_SHARES_TOTAL)->GetWindowText()); };
        EXPECT_EQ(Shown(dlg, IDC_SHARES_LIST), "A|種牡馬|0.1953|1|1|5S x 5D|6.24|S4(牡)、D4(牝)|2\n");
        // A number typed and Enter: 世代数 is the choice and is shown.
        Edit(dlg, IDC_SHARES_GENERATIONS).TypeText("4");
        EXPECT_TRUE(IsChecked(dlg, IDC_SHARES_GEN_OTHER));
        // Enter presses the default button, 表示 (the hook's dialog is not
        // shown, so Qt's own default-button key does not reach it here).
        Click(dlg, IDC_SHARES_SHOW);
        EXPECT_TRUE(shares.WaitForShares(5000));
        EXPECT_EQ(total(), "近交係数 4代 0.00% (0.0000000000)  共通祖先 0 頭");
        EXPECT_FALSE(IsChecked(dlg, IDC_SHARES_GEN5));
        // A radio button shows its depth at once; a newer choice replaces
        // the one asked for before.
        Click(dlg, IDC_SHARES_GEN_ALL);
        EXPECT_TRUE(shares.WaitForShares(5000));
        EXPECT_EQ(total(), "近交係数 全代 0.20% (0.0019531250)  共通祖先 1 頭");
        Click(dlg, IDC_SHARES_GEN30);
        Click(dlg, IDC_SHARES_GEN_OTHER);
        EXPECT_TRUE(shares.WaitForShares(5000));
        EXPECT_TRUE(IsChecked(dlg, IDC_SHARES_GEN_OTHER));
        EXPECT_EQ(total(), "近交係数 4代 0.00% (0.0000000000)  共通祖先 0 頭");
        return IDCANCEL;
    });
    CCoiSharesDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The file of the active horses is removed before a new document opens. The search covers all
// three files by default, so one unreadable file leaves the list empty, although the other two
// still hold carriers of Old Lord.
TEST_F(CarrierSearchDlgTest, AFileThatCannotBeReadIsToldByNameAndTheDialogStays)
{
    fs::remove(DataDir() / "b2.pro");
    m_doc = OpenDocument();
    // Opening the document without the file may already have shown a message, so the search's own
    // box is counted from here.
    const std::size_t before = m_script.boxes.size();
    m_script.Expect(IDD_CARRIERS, [&](CDialog& dlg) {
        Edit(dlg, IDC_CARRIER_NAME).TypeText("old lord");
        Click(dlg, IDC_CARRIER_SEARCH);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(m_script.boxes.size(), before + 1);
        if (m_script.boxes.size() > before) {
            EXPECT_NE(SjisToUtf8(m_script.boxes.back().text).find("b2.pro"), std::string::npos)
                << SjisToUtf8(m_script.boxes.back().text);
        }
        EXPECT_EQ(Report(dlg, IDC_CARRIER_LIST).GetRowCount(), 0);
        return IDCANCEL;
    });
    CCarrierSearchDlg dlg(m_doc.get(), std::nullopt);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
