// The environment dialog: the two directories from the profile, the record
// files reopened on OK, Cancel changing nothing, and a data directory without
// the record files named at once.
#include "DialogFixture.h"
#include "EnvironmentDlg.h"
#include "ModalRun.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "Sjis.h"
#include "WinPath.h"

#include <QLineEdit>

namespace {

const std::string kDirectoryErrorCaption = Sjis("ディレクトリエラー");

QString Typed(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

}  // namespace

class EnvironmentDlgTest : public DialogTest {
protected:
    std::string Stored(const char* key) { return m_profile.GetString("Environ.", key, "(none)"); }
};

TEST_F(EnvironmentDlgTest, WithoutSettingsTheBoxesShowTheDefaults)
{
    CIniProfile fresh(m_temp.Path() / "fresh.ini");
    CPedigreeDoc doc(fresh, m_messages);
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        EXPECT_EQ(Edit(dlg, IDC_DATA_DIR).GetWindowText(), ".\\dat");
        EXPECT_EQ(Edit(dlg, IDC_TEXT_DIR).GetWindowText(), ".\\text");
        // The focus in the data folder's box; the cancel button in Japanese.
        EXPECT_EQ(dlg.GetSafeHwnd()->focusWidget(), dlg.GetDlgItem(IDC_DATA_DIR)->GetSafeHwnd());
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDCANCEL)), "キャンセル");
        return IDCANCEL;
    });
    CEnvironmentDlg dlg(&doc);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(EnvironmentDlgTest, OkReopensTheRecordFilesFromTheTypedDirectoryAndStoresBoth)
{
    // A folder with a Japanese name: what is typed reaches the file system
    // through Shift-JIS and back.
    const fs::path newData = m_temp.Path() / "データ";
    BuildDatabase(newData, "0,north star,,,2000\n");
    const fs::path newText = m_temp.Path() / "out";
    const std::string newDataSjis = m_temp.Path().string() + "/\x83\x66\x81\x5b\x83\x5e";
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        // The profile's values, not the document's.
        EXPECT_EQ(Edit(dlg, IDC_DATA_DIR).GetWindowText(), "from the profile");
        Retype(dlg, IDC_DATA_DIR, Typed(newData));
        Retype(dlg, IDC_TEXT_DIR, Typed(newText));
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    m_profile.WriteString("Environ.", "Dir", "from the profile");
    CEnvironmentDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(m_script.boxes.empty());
    EXPECT_EQ(Stored("Dir"), newDataSjis);
    EXPECT_EQ(Stored("TxtDir"), newText.string());
    EXPECT_EQ(m_doc->DataDir(), newData.string());
    EXPECT_EQ(m_doc->TextDir(), newText.string());
    OffsetOf(0, "north star");
}

TEST_F(EnvironmentDlgTest, OkWithoutChangesStillReopensTheRecordFiles)
{
    // The database is replaced behind the open files; only a reopening reads the new one.
    BuildDatabase(DataDir(), "0,north star,,,2000\n");
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CEnvironmentDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Stored("Dir"), DataDir().string());
    EXPECT_EQ(Stored("TxtDir"), TextDir().string());
    OffsetOf(0, "north star");
}

// Folders that Shift-JIS cannot name, or names only as a look-alike ("〜"
// U+301C comes back from it as "～" U+FF5E): the box shows the folder as it
// is, OK keeps it when untouched, and one typed is used as typed.
TEST_F(EnvironmentDlgTest, FoldersThatShiftJisCannotHoldAreKeptAndTyped)
{
    const fs::path kept = m_temp.Path() / "josé-dat";
    const fs::path typed = m_temp.Path() / "馬〜dat";
    BuildDatabase(kept, "0,north star,,,2000\n");
    BuildDatabase(typed, "0,south star,,,2000\n");
    m_profile.WritePath("Environ.", "Dir", kept.string());
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        EXPECT_EQ(Edit(dlg, IDC_DATA_DIR).LineEdit()->text(), Typed(kept));
        Retype(dlg, IDC_TEXT_DIR, "/reports");
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CEnvironmentDlg untouched(m_doc.get());
    ASSERT_EQ(untouched.DoModal(), IDOK);
    EXPECT_EQ(m_profile.GetPath("Environ.", "Dir", ""), kept.string());
    EXPECT_EQ(m_profile.GetPath("Environ.", "TxtDir", ""), "/reports");
    EXPECT_EQ(m_doc->DataDir(), kept.string());
    OffsetOf(0, "north star");

    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        Retype(dlg, IDC_DATA_DIR, Typed(typed));
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CEnvironmentDlg retyped(m_doc.get());
    ASSERT_EQ(retyped.DoModal(), IDOK);
    EXPECT_EQ(m_profile.GetPath("Environ.", "Dir", ""), typed.string());
    EXPECT_EQ(m_doc->DataDir(), typed.string());
    EXPECT_TRUE(m_script.boxes.empty());
    OffsetOf(0, "south star");
}

TEST_F(EnvironmentDlgTest, CancelAfterEditingBothChangesNothing)
{
    const std::string profileBefore = ReadBytes(ProfilePath());
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        Retype(dlg, IDC_DATA_DIR, "/nowhere");
        Retype(dlg, IDC_TEXT_DIR, "/nowhere/text");
        Click(dlg, IDCANCEL);
        return IDOK;
    });
    CEnvironmentDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(ReadBytes(ProfilePath()), profileBefore);
    EXPECT_EQ(m_doc->DataDir(), DataDir().string());
    EXPECT_EQ(m_doc->TextDir(), TextDir().string());
    for (Category file : kCategories)
        EXPECT_TRUE(m_doc->Database().IsOpen(file));
    OffsetOf(0, "deep river");
}

// "参照..." beside each box: the chooser opens in the folder the box names
// (or the nearest one that exists) and fills the box in the profile's form.
TEST_F(EnvironmentDlgTest, BrowseFillsEachBoxWithTheChosenFolderInWindowsForm)
{
    const fs::path newData = m_temp.Path() / "馬🐎";  // no Shift-JIS form, and it needs none
    BuildDatabase(newData, "0,north star,,,2000\n");
    const std::string newDataWindows = *ToWindowsPath(newData);
    std::vector<fs::path> starts;
    std::optional<fs::path> answer;
    CFolderChooserHookScope chooser([&](std::string_view, const fs::path& start) {
        starts.push_back(start);
        return answer;
    });
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        answer = newData;
        Click(dlg, IDC_BROWSE_DATA_DIR);
        EXPECT_EQ(Edit(dlg, IDC_DATA_DIR).LineEdit()->text().toStdString(), newDataWindows);
        Retype(dlg, IDC_TEXT_DIR, Typed(TextDir() / "not" / "made"));
        answer = std::nullopt;  // the user cancels the chooser
        Click(dlg, IDC_BROWSE_TEXT_DIR);
        EXPECT_EQ(Edit(dlg, IDC_TEXT_DIR).GetWindowText(), (TextDir() / "not" / "made").string());
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    fs::create_directories(TextDir());
    CEnvironmentDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(starts, (std::vector<fs::path>{DataDir(), TextDir()}));
    EXPECT_EQ(m_profile.GetPath("Environ.", "Dir", ""), newDataWindows);
    EXPECT_TRUE(m_script.boxes.empty());
    OffsetOf(0, "north star");
}

TEST_F(EnvironmentDlgTest, AFolderWhoseNameIsNoUtf8IsRefusedWithAMessage)
{
    CFolderChooserHookScope chooser([&](std::string_view, const fs::path&) {
        return std::optional<fs::path>(m_temp.Path() / "\xFF");  // no setting can hold it
    });
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        Click(dlg, IDC_BROWSE_DATA_DIR);
        EXPECT_EQ(Edit(dlg, IDC_DATA_DIR).GetWindowText(), DataDir().string());
        return IDCANCEL;
    });
    CEnvironmentDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_script.boxes.size(), 1u);
    EXPECT_EQ(SjisToUtf8(m_script.boxes[0].text), "フォルダ名に使えない文字が含まれています\n" +
                                                      (m_temp.Path() / "?").string());
}

struct WrongDirectory {
    std::string typed;
    std::string kept;  // what the box holds: at most 50 bytes
    int beeps;
};

class EnvironmentWrongDirTest : public EnvironmentDlgTest,
                                public ::testing::WithParamInterface<WrongDirectory> {};

// A folder without the record files is refused at OK: the dialog stays open
// with the folder named, and the profile and the document keep the old one.
TEST_P(EnvironmentWrongDirTest, KeepsTheDialogOpenAndTheOldFolder)
{
    const WrongDirectory& row = GetParam();
    const std::string profileBefore = ReadBytes(ProfilePath());
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        Retype(dlg, IDC_DATA_DIR, QString::fromStdString(row.typed));
        EXPECT_EQ(Edit(dlg, IDC_DATA_DIR).GetWindowText(), row.kept);
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        return IDCANCEL;
    });
    CEnvironmentDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(m_script.beeps, row.beeps);
    ASSERT_EQ(m_script.boxes.size(), 1u);
    EXPECT_EQ(SjisToUtf8(m_script.boxes[0].text), "「" + row.kept +
                                                      "」にはデータファイル（b0.pro、b1.pro、b2.pro）がありません。\n"
                                                      "データファイルのあるフォルダを指定してください");
    EXPECT_EQ(m_script.boxes[0].caption, kDirectoryErrorCaption);
    EXPECT_EQ(m_script.boxes[0].type, MB_ICONEXCLAMATION | MB_OK);
    EXPECT_EQ(ReadBytes(ProfilePath()), profileBefore);
    EXPECT_EQ(m_doc->DataDir(), DataDir().string());
    EXPECT_TRUE(m_doc->Database().IsOpen(Category::stallion));
    OffsetOf(0, "deep river");
}

// A folder with some of the six files is taken, after a message naming the others.
TEST_F(EnvironmentDlgTest, AFolderThatLacksSomeFilesIsTakenAfterNamingThem)
{
    const fs::path partial = m_temp.Path() / "partial";
    BuildDatabase(partial, "0,north star,,,2000\n");
    fs::remove(partial / "b2.pro");
    fs::remove(partial / "a5.dat");
    m_script.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        Retype(dlg, IDC_DATA_DIR, Typed(partial));
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CEnvironmentDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(m_script.boxes.size(), 1u);
    EXPECT_EQ(SjisToUtf8(m_script.boxes[0].text),
              "「" + partial.string() + "」には次のデータファイルがありません:\nb2.pro, a5.dat");
    EXPECT_EQ(Stored("Dir"), partial.string());
    EXPECT_EQ(m_doc->DataDir(), partial.string());
    OffsetOf(0, "north star");
}

INSTANTIATE_TEST_SUITE_P(
    Directories, EnvironmentWrongDirTest,
    ::testing::Values(WrongDirectory{"/no/such/folder", "/no/such/folder", 0},
                      // 50 bytes fit; the 51st is refused.
                      WrongDirectory{"/tmp/zenkora-no-such-folder-" + std::string(23, 'x'),
                                     "/tmp/zenkora-no-such-folder-" + std::string(22, 'x'), 1},
                      WrongDirectory{"", "", 0}));
