// The check of the open database in its dialog: the clean test database, a
// damaged one listing its fault, and the horse-name dialog offering the check
// when a lookup fails on a database whose record files open.
#include "DatabaseCheckDlg.h"
#include "DialogFixture.h"
#include "HorseNameDlg.h"
#include "ReportList.h"
#include "Resource.h"
#include "ShiftJis.h"

namespace {

class DatabaseCheckDlgTest : public DialogTest {
protected:
    static CReportList& Faults(CDialog& dlg) { return static_cast<CReportList&>(*dlg.GetDlgItem(IDC_CHECK_FAULTS)); }

    // The rows as the list shows them, "file|record|kind|detail" in UTF-8.
    static std::vector<std::string> Rows(CDialog& dlg)
    {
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

    void Reopen() { m_doc->ReopenHorseFiles(DataDir().string(), TextDir().string()); }
};

TEST_F(DatabaseCheckDlgTest, ACleanDatabaseSaysSoAndADamagedOneListsItsFaults)
{
    m_script.Expect(IDD_DATABASE_CHECK, [](CDialog& dlg) {
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDC_CHECK_SUMMARY)), "問題は見つかりませんでした");
        EXPECT_EQ(Faults(dlg).GetRowCount(), 0);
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
        // Records by their numbers, as the name boxes and the tool take them.
        EXPECT_EQ(rows[0], "b2.pro|2|unknown-parent|the sire field 99 names no record of b0.pro");
        EXPECT_TRUE(rows[1].starts_with("b2.pro|3|name-length|name length 30")) << rows[1];
        EXPECT_TRUE(rows[2].starts_with("b2.pro|3|name-encoding|")) << rows[2];
        // The record column sorts by number.
        Faults(dlg).ClickHeader(1);
        EXPECT_EQ(Faults(dlg).RowAtPosition(0), 0);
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
                    EXPECT_TRUE(rows[0].starts_with("a5.dat||読めません|")) << rows[0];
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
