// The check of the open database in its dialog: the clean test database, a
// damaged one listing its fault, and the horse-name dialog offering the check
// when a lookup fails on a database whose record files open.
#include "DatabaseCheckDlg.h"
#include "DialogFixture.h"
#include "HorseNameDlg.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <QTreeView>

#include <set>

namespace {

class DatabaseCheckDlgTest : public DialogTest {
protected:
    static CReportList& Faults(CDialog& dlg) { return static_cast<CReportList&>(*dlg.GetDlgItem(IDC_CHECK_FAULTS)); }

    // The rows as the list shows them, "file|record|kind|horse|detail" in UTF-8.
    static std::vector<std::string> Rows(CDialog& dlg)
    {
        // Reads by row index, not by position, so the faults come in the order they were added
        // even after a header click has sorted the list.
        CReportList& list = Faults(dlg);
        std::vector<std::string> rows;
        for (int row = 0; row < list.GetRowCount(); ++row) {
            std::string cells;
            for (int column = 0; column < list.GetColumnCount(); ++column)
                cells += (column == 0 ? "" : "|") + list.GetCellText(row, column);
            rows.push_back(SjisToUtf8(cells));
        }
        return rows;
    }

    // Needed after the test changes a file on disk: the document then checks the new bytes and not
    // what it opened at the start.
    void Reopen() { m_doc->ReopenHorseFiles(DataDir().string(), TextDir().string()); }
};

TEST_F(DatabaseCheckDlgTest, ACleanDatabaseSaysSoAndADamagedOneListsItsFaults)
{
    m_script.Expect(IDD_DATABASE_CHECK, [](CDialog& dlg) {
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDC_CHECK_SUMMARY)), "問題は見つかりませんでした");
        EXPECT_EQ(Faults(dlg).GetRowCount(), 0);
        EXPECT_FALSE(dlg.GetDlgItem(IDC_CHECK_SAVE)->IsWindowEnabled()) << "nothing to save";
        return IDOK;
    });
    CDatabaseCheckDlg(m_doc->Database()).DoModal();

    // swift arrow's sire field names no stallion; the wanderer's name is cut.
    std::string b2 = ReadBytes(DataDir() / "b2.pro");
    b2[40 + 28] = 99;
    b2[80 + 2] = 30;
    WriteBytes(DataDir() / "b2.pro", b2);
    Reopen();
    m_script.Expect(IDD_DATABASE_CHECK, [](CDialog& dlg) -> int {
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDC_CHECK_SUMMARY)), "問題が 3 件見つかりました");
        const std::vector<std::string> rows = Rows(dlg);
        EXPECT_EQ(rows.size(), 3u);
        if (rows.size() != 3)
            return IDOK;
        // In Japanese, records by their numbers as the name boxes and the tool
        // take them, the horse by the name the chart shows.
        EXPECT_EQ(rows[0], "b2.pro|2|不明な親|Swift Arrow|父の欄の 99 は b0.pro のどのレコードでもありません");
        EXPECT_TRUE(rows[1].starts_with("b2.pro|3|馬名の長さ|")) << rows[1];
        EXPECT_TRUE(rows[1].ends_with("|馬名の長さ 30 は馬名欄の 25 バイトを超えています")) << rows[1];
        EXPECT_TRUE(rows[2].starts_with("b2.pro|3|馬名の文字|")) << rows[2];
        // The whole text as a cell's tooltip.
        QAbstractItemModel* model = Faults(dlg).View()->model();
        EXPECT_EQ(model->data(model->index(0, 4), Qt::ToolTipRole).toString().toStdString(),
                  "父の欄の 99 は b0.pro のどのレコードでもありません");
        // The record column sorts by number.
        Faults(dlg).ClickHeader(1);
        EXPECT_EQ(Faults(dlg).RowAtPosition(0), 0);
        // A double click makes the fault's horse the one chosen.
        Faults(dlg).DoubleClickPosition(0);
        EXPECT_TRUE(dlg.HasEnded());
        return IDCANCEL;
    });
    CDatabaseCheckDlg damaged(m_doc->Database());
    EXPECT_EQ(damaged.DoModal(), IDOK);
    ASSERT_TRUE(damaged.m_chosen);
    EXPECT_EQ(m_doc->Database().StoredName(*damaged.m_chosen), "swift arrow");
    EXPECT_TRUE(m_script.AllOpened());
}

// The check runs off the window's thread: until it ends the line says so and
// nothing can be saved; closing the dialog at once stops it and no result
// reaches the closed dialog.
TEST_F(DatabaseCheckDlgTest, TheCheckRunsOffTheWindowsThreadAndStopsOnClose)
{
    std::string b2 = ReadBytes(DataDir() / "b2.pro");
    b2[40 + 28] = 99;  // swift arrow's sire field names no stallion
    WriteBytes(DataDir() / "b2.pro", b2);
    Reopen();

    CDatabaseCheckDlg waited(m_doc->Database());
    waited.SetWaitBeforeShowing(0);
    m_script.Expect(IDD_DATABASE_CHECK, [&waited](CDialog& dlg) {
        if (waited.Rows() == nullptr) {
            EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDC_CHECK_SUMMARY)), "計算中");
            EXPECT_FALSE(dlg.GetDlgItem(IDC_CHECK_SAVE)->IsWindowEnabled());
        }
        EXPECT_TRUE(waited.WaitForCheck(5000));
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDC_CHECK_SUMMARY)), "問題が 1 件見つかりました");
        EXPECT_EQ(Faults(dlg).GetRowCount(), 1);
        EXPECT_TRUE(dlg.GetDlgItem(IDC_CHECK_SAVE)->IsWindowEnabled());
        return IDOK;
    });
    EXPECT_EQ(waited.DoModal(), IDOK);

    // A check quick enough to end before the dialog is shown may have shown
    // its result already; whatever it had shown at the close, nothing comes after.
    CDatabaseCheckDlg closed(m_doc->Database());
    closed.SetWaitBeforeShowing(0);
    bool shownAtClose = false;
    m_script.Expect(IDD_DATABASE_CHECK, [&closed, &shownAtClose](CDialog&) {
        shownAtClose = closed.Rows() != nullptr;
        return IDCANCEL;
    });
    EXPECT_EQ(closed.DoModal(), IDCANCEL);
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(closed.Rows() != nullptr, shownAtClose) << "a result reached the closed dialog";
    EXPECT_FALSE(closed.m_chosen);
    EXPECT_TRUE(m_script.AllOpened());
}

// Whatever the check finds, the window words it in Japanese: a detail whose
// wording is not known here would be left in the tool's English.
TEST_F(DatabaseCheckDlgTest, EveryKindOfFaultIsWordedInJapanese)
{
    std::string b0 = ReadBytes(DataDir() / "b0.pro");
    const auto number = [&](int record) { return b0.substr(static_cast<std::size_t>(40 * record), 2); };
    b0.replace(40 * 2, 2, number(1));                        // deep sky bears deep river's number
    b0[40 * 3 + 28] = b0[40 * 3];                            // old lord his own sire
    b0[40 * 3 + 29] = b0[40 * 3 + 1];
    b0.replace(40 * 4 + 3, 10, "deep river");                // 銀河号 renamed deep river
    b0[40 * 4 + 2] = 10;
    WriteBytes(DataDir() / "b0.pro", b0);
    std::string b1 = ReadBytes(DataDir() / "b1.pro");
    WriteBytes(DataDir() / "b1.pro", b1 + "cut");             // a record cut short
    std::string a3 = ReadBytes(DataDir() / "a3.dat");
    a3[0] = 99;                                              // a slot naming no record
    a3[1] = 0;
    WriteBytes(DataDir() / "a3.dat", a3);
    Reopen();
    m_script.Expect(IDD_DATABASE_CHECK, [](CDialog& dlg) {
        CReportList& list = Faults(dlg);
        EXPECT_GE(list.GetRowCount(), 5);
        std::set<std::string> kinds;
        for (int row = 0; row < list.GetRowCount(); ++row) {
            kinds.insert(SjisToUtf8(list.GetCellText(row, 2)));
            QString detail = QString::fromStdString(SjisToUtf8(list.GetCellText(row, 4)));
            // The names quoted, the files and the tool's option are no English.
            detail.remove(QRegularExpression(QStringLiteral("「[^」]*」")));
            detail.remove(QRegularExpression(QStringLiteral("[ab][0-5]\\.(pro|dat)|--number|Shift-JIS")));
            EXPECT_FALSE(detail.contains(QRegularExpression(QStringLiteral("[a-z]{3,}"))))
                << SjisToUtf8(list.GetCellText(row, 2)) << ": " << SjisToUtf8(list.GetCellText(row, 4));
        }
        for (const char* kind : {"番号の重複", "自身が祖先", "馬名の重複", "ファイルの大きさ", "索引の枠"})
            EXPECT_TRUE(kinds.contains(kind)) << kind;
        return IDOK;
    });
    CDatabaseCheckDlg(m_doc->Database()).DoModal();
    EXPECT_TRUE(m_script.AllOpened());
}

TEST_F(DatabaseCheckDlgTest, ALookupThatFailsOffersTheCheck)
{
    fs::remove(DataDir() / "a5.dat");
    for (const int answer : {IDNO, IDYES}) {
        m_script.boxes.clear();
        m_script.AnswerBoxes(answer);
        m_script.Expect(IDD_HORSE_NAME, [](CDialog& dlg) {
            Click(dlg, IDC_ACTIVE);
            Edit(dlg, IDC_HORSE_NAME).TypeText(QStringLiteral("swift arrow"));
            Click(dlg, IDOK);
            EXPECT_FALSE(dlg.HasEnded());
            return IDCANCEL;
        });
        if (answer == IDYES)
            m_script.Expect(IDD_DATABASE_CHECK, [](CDialog& dlg) {
                const std::vector<std::string> rows = Rows(dlg);
                EXPECT_FALSE(rows.empty());
                if (!rows.empty()) {
                    EXPECT_TRUE(rows[0].starts_with("a5.dat||読めません||")) << rows[0];
                }
                return IDOK;
            });
        CHorseNameDlg(m_doc.get()).DoModal();
        EXPECT_TRUE(m_script.AllOpened()) << answer;
        ASSERT_EQ(m_script.boxes.size(), 1u) << answer;
        EXPECT_EQ(SjisToUtf8(m_script.boxes[0].caption), "ディレクトリエラー");
        const std::string text = SjisToUtf8(m_script.boxes[0].text);
        EXPECT_NE(text.find("a5.dat"), std::string::npos) << text;
        EXPECT_NE(text.find("データの点検をしますか?"), std::string::npos) << text;
    }
}

}  // namespace
