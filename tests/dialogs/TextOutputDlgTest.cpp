// The text-output settings dialog and the text-output dialog: the settings in
// the profile, the report written at the depth they give, and a report
// directory that cannot be written.
#include "DialogFixture.h"
#include "TopicAt.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "TextEnvDlg.h"
#include "TextOutputDlg.h"

namespace {

constexpr int kDepthButtons[] = {IDC_GEN3, IDC_GEN4, IDC_GEN5, IDC_GEN6, IDC_GEN7};

// The index of the checked depth button, -1 for none.
int CheckedDepth(CDialog& dlg)
{
    for (int i = 0; i < 5; ++i) {
        if (IsChecked(dlg, kDepthButtons[i]))
            return i;
    }
    return -1;
}

bool FileNameEnabled(CDialog& dlg)
{
    EXPECT_EQ(IsEnabled(dlg, IDC_FILE_NAME), IsEnabled(dlg, IDC_FILE_NAME_LABEL))
        << "the file name box and its label go together";
    return IsEnabled(dlg, IDC_FILE_NAME);
}

}  // namespace

class TextEnvDlgTest : public DialogTest {
protected:
    int DataMode() { return m_profile.GetInt("Environ.", "DataMode", -99); }
    int Append() { return m_profile.GetInt("Environ.", "Append", -99); }
    std::string FileName() { return m_profile.GetString("Environ.", "FileName", "(none)"); }
    int Coi() { return m_profile.GetInt("Environ.", "COI", -99); }
};

TEST_F(TextEnvDlgTest, OpensWithTheDefaultsAndAppendModeEnablesTheFileName)
{
    const std::string profileBefore = ReadBytes(ProfilePath());
    m_script.Expect(IDD_TEXT_ENVIRONMENT, [&](CDialog& dlg) {
        EXPECT_EQ(CheckedDepth(dlg), 2);  // 五代
        EXPECT_FALSE(IsChecked(dlg, IDC_APPEND));
        EXPECT_FALSE(IsChecked(dlg, IDC_COI));
        // The depth buttons carry no tab stop: the dialog opens on 追加モード.
        EXPECT_EQ(dlg.GetSafeHwnd()->focusWidget(), dlg.GetDlgItem(IDC_APPEND)->GetSafeHwnd());
        // The box shows its letters as capitals.
        EXPECT_EQ(AnsiUpper(Edit(dlg, IDC_FILE_NAME).GetWindowText()), "PED.TXT");
        EXPECT_FALSE(FileNameEnabled(dlg));
        Click(dlg, IDC_APPEND);
        EXPECT_TRUE(FileNameEnabled(dlg));
        Click(dlg, IDC_APPEND);
        EXPECT_FALSE(FileNameEnabled(dlg));
        Click(dlg, IDC_GEN7);
        Click(dlg, IDCANCEL);
        return IDOK;
    });
    CTextEnvDlg dlg(m_profile);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ReadBytes(ProfilePath()), profileBefore);
}

TEST_F(TextEnvDlgTest, OkWritesAllFourKeysTheFileNameAlsoWithoutAppendMode)
{
    m_script.Expect(IDD_TEXT_ENVIRONMENT, [&](CDialog& dlg) {
        Click(dlg, IDC_APPEND);
        Retype(dlg, IDC_FILE_NAME, "my.txt");  // capitals as typed
        Click(dlg, IDC_APPEND);
        Click(dlg, IDC_GEN7);
        Click(dlg, IDC_COI);
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTextEnvDlg dlg(m_profile);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(DataMode(), 4);
    EXPECT_EQ(FileName(), "MY.TXT");
    EXPECT_EQ(Append(), 0);
    EXPECT_EQ(Coi(), 1);

    // The box shows the stored setting and clears it again.
    m_script.Expect(IDD_TEXT_ENVIRONMENT, [&](CDialog& dlg) {
        EXPECT_TRUE(IsChecked(dlg, IDC_COI));
        Click(dlg, IDC_COI);
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTextEnvDlg again(m_profile);
    ASSERT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(Coi(), 0);
}

TEST_F(TextEnvDlgTest, FileNameHoldsTwelveBytes)
{
    m_script.Expect(IDD_TEXT_ENVIRONMENT, [&](CDialog& dlg) {
        Click(dlg, IDC_APPEND);
        Retype(dlg, IDC_FILE_NAME, "abcdefgh.txtx");
        EXPECT_EQ(Edit(dlg, IDC_FILE_NAME).GetWindowText(), "ABCDEFGH.TXT");
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTextEnvDlg dlg(m_profile);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_script.beeps, 1);
    EXPECT_EQ(FileName(), "ABCDEFGH.TXT");
    EXPECT_EQ(Append(), 1);
}

struct StoredSettings {
    int dataMode;
    int append;
    int shownDepth;
    bool shownAppend;
};

class TextEnvStoredTest : public TextEnvDlgTest, public ::testing::WithParamInterface<StoredSettings> {};

// Hand-edited values outside what the dialog writes: a depth the report does
// not offer shows 五代, and only 1 appends. OK stores what was shown.
TEST_P(TextEnvStoredTest, ShowsAndStoresValuesInRange)
{
    const StoredSettings& row = GetParam();
    m_profile.WriteInt("Environ.", "DataMode", row.dataMode);
    m_profile.WriteInt("Environ.", "Append", row.append);
    m_script.Expect(IDD_TEXT_ENVIRONMENT, [&](CDialog& dlg) {
        EXPECT_EQ(CheckedDepth(dlg), row.shownDepth);
        EXPECT_EQ(IsChecked(dlg, IDC_APPEND), row.shownAppend);
        EXPECT_EQ(FileNameEnabled(dlg), row.shownAppend);
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTextEnvDlg dlg(m_profile);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(DataMode(), row.shownDepth);
    EXPECT_EQ(Append(), row.shownAppend ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Values, TextEnvStoredTest,
                         ::testing::Values(StoredSettings{0, 1, 0, true}, StoredSettings{4, 0, 4, false},
                                           StoredSettings{5, 2, 2, false}, StoredSettings{-1, -1, 2, false},
                                           StoredSettings{99, 1, 2, true}));

// A name longer than the box allows can only come from the profile: OK
// reports it, and the box can be switched on to shorten it even while append
// mode is off.
TEST_F(TextEnvDlgTest, TooLongFileNameFromTheProfileIsReportedAndCanBeShortened)
{
    m_profile.WriteString("Environ.", "FileName", "toolongname.txt");
    m_script.Expect(IDD_TEXT_ENVIRONMENT, [&](CDialog& dlg) {
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(m_script.boxes.size(), 1u);
        Click(dlg, IDC_APPEND);
        EXPECT_TRUE(FileNameEnabled(dlg));
        Retype(dlg, IDC_FILE_NAME, "short.txt");
        Click(dlg, IDC_APPEND);
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTextEnvDlg dlg(m_profile);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_GE(m_script.boxes.size(), 1u);
    EXPECT_EQ(m_script.boxes[0].text.substr(0, 3), "12 ");
    EXPECT_EQ(m_script.boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(FileName(), "SHORT.TXT");
    EXPECT_EQ(Append(), 0);
}

class TextOutputDlgTest : public TextEnvDlgTest {
protected:
    // A chart of old lord, then deep son: two entries in the history.
    void ShowTwoTopics()
    {
        ShowPedigree(0, "old lord");
        m_doc->BuildPedigree(HorseAt(0, OffsetOf(0, "deep son")));
    }
    CTextOutputDlg MakeDialog()
    {
        return CTextOutputDlg("Deep River", m_doc.get(), HorseAt(0, OffsetOf(0, "deep river")));
    }
};

TEST_F(TextOutputDlgTest, SevenGenerationsSetThroughTheSettingsLeaveTheChartAsItWas)
{
    ShowTwoTopics();
    const std::vector<HistoryEntry> historyBefore = m_doc->History();
    const std::vector<std::string> chartBefore = m_doc->SlotNames();
    m_script.Expect(IDD_TEXT_OUTPUT, [&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(IDC_HORSE_LABEL), "Deep River");
        Click(dlg, IDC_SETTINGS);
        EXPECT_FALSE(dlg.HasEnded());
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    m_script.Expect(IDD_TEXT_ENVIRONMENT, [&](CDialog& dlg) {
        Click(dlg, IDC_GEN7);
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTextOutputDlg dlg = MakeDialog();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_script.AllOpened());

    ASSERT_EQ(FileNames(TextDir()), std::vector<std::string>{"Deep_R7.TXT"});
    const std::string report = ReadBytes(TextDir() / "Deep_R7.TXT");
    EXPECT_EQ(report.substr(report.find("\r\n") - 2, 2), "07");  // category 0, seven generations
    EXPECT_EQ(m_doc->History(), historyBefore);
    EXPECT_EQ(m_doc->SlotNames(), chartBefore);
    EXPECT_EQ(m_doc->Generations(), CPedigreeDoc::kChartGenerations);
}

TEST_F(TextOutputDlgTest, SettingsSavedThenCancelWritesNoReport)
{
    m_script.Expect(IDD_TEXT_OUTPUT, [&](CDialog& dlg) {
        Click(dlg, IDC_SETTINGS);
        Click(dlg, IDCANCEL);
        return IDOK;
    });
    m_script.Expect(IDD_TEXT_ENVIRONMENT, [&](CDialog& dlg) {
        Click(dlg, IDC_GEN3);
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTextOutputDlg dlg = MakeDialog();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(DataMode(), 0);
    EXPECT_TRUE(FileNames(TextDir()).empty());
}

// The report's failure leaves the handler: the framework says so, the dialog
// stays open, and the chart and history are as before.
TEST_F(TextOutputDlgTest, ReportDirectoryThatCannotBeWrittenIsReported)
{
    ShowTwoTopics();
    const std::vector<HistoryEntry> historyBefore = m_doc->History();
    const std::vector<std::string> chartBefore = m_doc->SlotNames();
    // A report folder inside a plain file can be neither made nor written.
    WriteBytes(m_temp.Path() / "plain", "");
    const fs::path missing = m_temp.Path() / "plain" / "no such folder";
    m_doc->ReopenHorseFiles(m_doc->DataDir(), missing.string());
    m_script.Expect(IDD_TEXT_OUTPUT, [&](CDialog& dlg) {
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        return IDCANCEL;
    });
    CTextOutputDlg dlg = MakeDialog();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    ASSERT_EQ(m_script.boxes.size(), 1u);
    EXPECT_EQ(m_script.boxes[0].type, MB_OK | MB_ICONSTOP);
    EXPECT_TRUE(SjisToUtf8(m_script.boxes[0].text).starts_with("ファイルに書き込めませんでした。\n"));
    EXPECT_NE(m_script.boxes[0].text.find(missing.string()), std::string::npos) << "names the folder";
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(FileNames(TextDir()).empty());
    EXPECT_EQ(m_doc->History(), historyBefore);
    EXPECT_EQ(m_doc->SlotNames(), chartBefore);
}
