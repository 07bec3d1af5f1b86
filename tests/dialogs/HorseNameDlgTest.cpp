// The horse-name dialog: exact names, candidates, refused input, the
// category buttons and text output, driven as a user would.
#include "DialogFixture.h"
#include "HorseNameDlg.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "Sjis.h"
#include "TextOutputDlg.h"

namespace {

// "ゼンコラ ZENKORA for Windows", the application's title
// "銀河号"
const std::string kGingaGo = "\x8b\xe2\x89\xcd\x8d\x86";
// "馬"
const std::string kUma = "\x94\x6e";
constexpr int kCategoryButtons[] = {IDC_STALLION, IDC_BROODMARE, IDC_ACTIVE};

std::string Repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

int StoredCode(CIniProfile& profile)
{
    return profile.GetInt("Window Info.", "Code", -99);
}

}  // namespace

class HorseNameDlgTest : public DialogTest {};

struct ExactName {
    int category;
    const char* utf8Typed;
    std::string sjisName;
};

class HorseNameExactTest : public DialogTest, public ::testing::WithParamInterface<ExactName> {};

TEST_P(HorseNameExactTest, EndsWithTheHorseAndStoresItsCategory)
{
    const ExactName& row = GetParam();
    const long expected = OffsetOf(row.category, row.sjisName);
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        // No "Code" yet: 種牡馬, an empty name and list, no text output.
        EXPECT_TRUE(IsChecked(dlg, IDC_STALLION));
        EXPECT_EQ(Edit(dlg, IDC_HORSE_NAME).GetWindowText(), "");
        EXPECT_EQ(List(dlg, IDC_CANDIDATES).GetCount(), 0);
        EXPECT_FALSE(IsChecked(dlg, IDC_TEXT_FILE));
        Click(dlg, kCategoryButtons[row.category]);
        Edit(dlg, IDC_HORSE_NAME).TypeText(QString::fromUtf8(row.utf8Typed));
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_chosen.value_or(HorseRef{}).Offset(), static_cast<DWORD>(expected));
    EXPECT_EQ(CategoryIndex(dlg.m_chosen.value_or(HorseRef{}).category), row.category);
    EXPECT_EQ(StoredCode(m_profile), row.category);
    EXPECT_EQ(m_script.beeps, 0);
    EXPECT_TRUE(m_script.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Categories, HorseNameExactTest,
                         ::testing::Values(ExactName{0, "deep river", "deep river"},
                                           ExactName{1, "quiet lake", "quiet lake"},
                                           ExactName{2, "swift arrow", "swift arrow"},
                                           ExactName{0, "銀河号", kGingaGo},
                                           // Full-width Latin, as an input method may give it:
                                           // no capital to refuse, found in lower case.
                                           ExactName{0, "ＤＥＥＰ　ＲＩＶＥＲ", "deep river"}));

// Names stored in half-width katakana, typed as Japanese input methods give them.
TEST_F(HorseNameDlgTest, FullWidthKanaFindTheStoredNameOrOfferItsNearNames)
{
    BuildDatabase(DataDir(), "2,ﾓﾐｼﾞﾒﾛﾃﾞｨ,,,2022\n2,ﾓﾐｼﾞｵｰﾛﾗ,,,2021\n2,紅葉丸,,,2020\n");
    m_doc = OpenDocument();
    const long melody = OffsetOf(2, Sjis("ﾓﾐｼﾞﾒﾛﾃﾞｨ"));
    for (const char* typed : {"モミジメロディ", "もみじめろでぃ"}) {
        SCOPED_TRACE(typed);
        m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
            Click(dlg, IDC_ACTIVE);
            Edit(dlg, IDC_HORSE_NAME).TypeText(QString::fromUtf8(typed));
            Click(dlg, IDOK);
            return IDCANCEL;
        });
        CHorseNameDlg dlg(m_doc.get());
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_chosen.value_or(HorseRef{}).Offset(), static_cast<DWORD>(melody));
    }

    // Without an exact match: the stored form's near names, then those of the
    // name as typed (its group, the kanji names); the report names the horse
    // as it is stored.
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        Edit(dlg, IDC_HORSE_NAME).TypeText(QStringLiteral("モミジ"));
        Click(dlg, IDOK);
        EXPECT_EQ(Items(dlg, IDC_CANDIDATES), (std::vector<std::string>{Sjis("ﾓﾐｼﾞｵｰﾛﾗ"), Sjis("ﾓﾐｼﾞﾒﾛﾃﾞｨ"), Sjis("紅葉丸")}));
        Retype(dlg, IDC_HORSE_NAME, QStringLiteral("モミジオーロラ"));
        Click(dlg, IDC_TEXT_FILE);
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    m_script.Expect(IDD_TEXT_OUTPUT, [&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(IDC_HORSE_LABEL), Sjis("ﾓﾐｼﾞｵｰﾛﾗ"));
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.AllOpened());
}

// A candidate is taken by selecting it and pressing OK, or by a double click.
class HorseNameCandidateTest : public DialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HorseNameCandidateTest, NearNamesAreOfferedAndOneIsPicked)
{
    const bool doubleClick = GetParam();
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        Edit(dlg, IDC_HORSE_NAME).TypeText("deep");
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(Items(dlg, IDC_CANDIDATES),
                  (std::vector<std::string>{"Deep River", "Deep Sky", "Deep Son"}));
        if (doubleClick) {
            List(dlg, IDC_CANDIDATES).DoubleClickItem(1);
        } else {
            List(dlg, IDC_CANDIDATES).ClickItem(1);
            Click(dlg, IDOK);
        }
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_chosen.value_or(HorseRef{}).Offset(), static_cast<DWORD>(OffsetOf(0, "deep sky")));
    EXPECT_EQ(CategoryIndex(dlg.m_chosen.value_or(HorseRef{}).category), 0);
    EXPECT_EQ(dlg.m_strListText, "Deep Sky");
}

INSTANTIATE_TEST_SUITE_P(SelectThenOkOrDoubleClick, HorseNameCandidateTest, ::testing::Bool());

TEST_F(HorseNameDlgTest, SelectedCandidateWinsOverANameTypedAfterwards)
{
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        Edit(dlg, IDC_HORSE_NAME).TypeText("deep");
        Click(dlg, IDOK);
        List(dlg, IDC_CANDIDATES).ClickItem(2);
        Retype(dlg, IDC_HORSE_NAME, "old lord");
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_chosen.value_or(HorseRef{}).Offset(), static_cast<DWORD>(OffsetOf(0, "deep son")));
}

struct RefusedName {
    const char* utf8Typed;
};

class HorseNameRefusedTest : public DialogTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(HorseNameRefusedTest, BeepsAndStaysOpenWithTheText)
{
    const RefusedName& row = GetParam();
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        Edit(dlg, IDC_HORSE_NAME).TypeText(QString::fromUtf8(row.utf8Typed));
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(Edit(dlg, IDC_HORSE_NAME).GetWindowText(), Sjis(row.utf8Typed));
        EXPECT_EQ(List(dlg, IDC_CANDIDATES).GetCount(), 0);
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(m_script.beeps, 1);
    EXPECT_TRUE(m_script.boxes.empty());
    EXPECT_EQ(StoredCode(m_profile), -99);
}

INSTANTIATE_TEST_SUITE_P(EmptyOrBlank, HorseNameRefusedTest,
                         ::testing::Values(RefusedName{""}, RefusedName{"   "}, RefusedName{"　"}));

TEST_F(HorseNameDlgTest, EveryOtherNameReachesTheLookup)
{
    // Letters of either case, a digit, a half-width kana and a kanji: no
    // refusal, no message; capitals are looked up in lower case.
    for (const char* typed : {"deep", "Deep", "Zeta", "1st", "ｱｲ", "銀"}) {
        m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
            Edit(dlg, IDC_HORSE_NAME).TypeText(QString::fromUtf8(typed));
            Click(dlg, IDOK);
            EXPECT_FALSE(dlg.HasEnded()) << typed;
            return IDCANCEL;
        });
        CHorseNameDlg dlg(m_doc.get());
        dlg.DoModal();
    }
    EXPECT_EQ(m_script.beeps, 0);
    EXPECT_TRUE(m_script.boxes.empty());
    EXPECT_TRUE(m_script.AllOpened());
}

TEST_F(HorseNameDlgTest, LeavingTheListsCategoryEmptiesItAndTheNextOkSearchesTheNewOne)
{
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        auto& self = static_cast<CHorseNameDlg&>(dlg);
        Edit(dlg, IDC_HORSE_NAME).TypeText("deep");
        Click(dlg, IDOK);
        List(dlg, IDC_CANDIDATES).ClickItem(0);
        EXPECT_EQ(self.m_nSel, 0);

        Click(dlg, IDC_BROODMARE);
        EXPECT_EQ(List(dlg, IDC_CANDIDATES).GetCount(), 0);
        EXPECT_EQ(self.m_nSel, -1);
        // Back to the list's own category: the list stays empty.
        Click(dlg, IDC_STALLION);
        EXPECT_EQ(List(dlg, IDC_CANDIDATES).GetCount(), 0);

        Click(dlg, IDC_BROODMARE);
        Click(dlg, IDOK);
        EXPECT_EQ(Items(dlg, IDC_CANDIDATES), std::vector<std::string>{"Deep Dawn"});
        List(dlg, IDC_CANDIDATES).ClickItem(0);
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(CategoryIndex(dlg.m_chosen.value_or(HorseRef{}).category), 1);
    EXPECT_EQ(dlg.m_chosen.value_or(HorseRef{}).Offset(), static_cast<DWORD>(OffsetOf(1, "deep dawn")));
    EXPECT_EQ(StoredCode(m_profile), 1);
}

TEST_F(HorseNameDlgTest, TextOutputBeforeAnyPedigreeWritesTheReportAndStaysOpen)
{
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        Click(dlg, IDC_TEXT_FILE);
        Edit(dlg, IDC_HORSE_NAME).TypeText("deep river");
        Click(dlg, IDOK);
        // Back from the text-output dialog: still open, as it was.
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_TRUE(IsChecked(dlg, IDC_TEXT_FILE));
        EXPECT_EQ(Edit(dlg, IDC_HORSE_NAME).GetWindowText(), "deep river");
        return IDCANCEL;
    });
    m_script.Expect(IDD_TEXT_OUTPUT, [&](CDialog& dlg) {
        auto& report = static_cast<CTextOutputDlg&>(dlg);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_HORSE_LABEL), "deep river");
        EXPECT_EQ(CategoryIndex(HorseOf(report.m_topic).value_or(HorseRef{}).category), 0);
        EXPECT_EQ(HorseOf(report.m_topic).value_or(HorseRef{}).Offset(), static_cast<DWORD>(OffsetOf(0, "deep river")));
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.AllOpened());
    EXPECT_EQ(FileNames(TextDir()), std::vector<std::string>{"Deep_R5.TXT"});
    // No chart before, and none after: the report horse is not left behind
    // as an unseen topic.
    EXPECT_EQ(m_doc->HistorySize(), 0);
    EXPECT_TRUE(m_doc->Pedigree().empty());
    EXPECT_EQ(StoredCode(m_profile), -99);
}

TEST_F(HorseNameDlgTest, TextOutputOfACandidateNamesItAndKeepsTheChart)
{
    ShowPedigree(0, "old lord");
    const std::uint32_t chartTopic = m_doc->SlotOffsets()[0];
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        Edit(dlg, IDC_HORSE_NAME).TypeText("deep");
        Click(dlg, IDOK);
        List(dlg, IDC_CANDIDATES).ClickItem(1);
        Click(dlg, IDC_TEXT_FILE);
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(List(dlg, IDC_CANDIDATES).GetCurSel(), 1);
        return IDCANCEL;
    });
    m_script.Expect(IDD_TEXT_OUTPUT, [&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(IDC_HORSE_LABEL), "Deep Sky");
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(FileNames(TextDir()), std::vector<std::string>{"Deep_S5.TXT"});
    EXPECT_EQ(m_doc->HistorySize(), 1);
    EXPECT_EQ(m_doc->SlotOffsets()[0], chartTopic);
    EXPECT_EQ(m_doc->Generations(), CPedigreeDoc::kChartGenerations);
}

struct TypedName {
    const char* utf8Typed;
    std::string sjisKept;
    int beeps;
};

class HorseNameTypingTest : public DialogTest, public ::testing::WithParamInterface<TypedName> {};

// The box holds 25 bytes of Shift-JIS and refuses characters Shift-JIS cannot hold.
TEST_P(HorseNameTypingTest, BoxKeepsWhatFits)
{
    const TypedName& row = GetParam();
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        Edit(dlg, IDC_HORSE_NAME).TypeText(QString::fromUtf8(row.utf8Typed));
        Click(dlg, IDOK);
        EXPECT_EQ(static_cast<CHorseNameDlg&>(dlg).m_strName, row.sjisKept);
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    dlg.DoModal();
    EXPECT_EQ(m_script.beeps, row.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HorseNameTypingTest,
    ::testing::Values(TypedName{"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxy", 1},
                      // 13 kanji are 26 bytes: the thirteenth does not fit.
                      TypedName{"馬馬馬馬馬馬馬馬馬馬馬馬馬", Repeated(kUma, 12), 1},
                      // 13 full-width kana are 26 bytes too, but 13 once half-width, as
                      // they are looked up; a voiced kana is two half-width bytes.
                      TypedName{"ハヤテクラウンハヤテクラウ", Sjis("ハヤテクラウンハヤテクラウ"), 0},
                      TypedName{"ガガガガガガガガガガガガガ", Repeated(Sjis("ガ"), 12), 1},
                      TypedName{"aaaaaaaaaaaaaaaaaaaaaaaa馬", std::string(24, 'a'), 1},
                      TypedName{"ab\u00e9c", "abc", 1},
                      TypedName{"ab\U0001F40Ec", "abc", 1}));

struct StoredCodeRow {
    int code;
    int shown;
};

class HorseNameCodeTest : public DialogTest, public ::testing::WithParamInterface<StoredCodeRow> {};

TEST_P(HorseNameCodeTest, StoredCodeOutsideZeroToTwoIsStallion)
{
    m_profile.WriteInt("Window Info.", "Code", GetParam().code);
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        EXPECT_TRUE(IsChecked(dlg, kCategoryButtons[GetParam().shown]));
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.m_nCategory, GetParam().shown);
    dlg.DoModal();
}

INSTANTIATE_TEST_SUITE_P(Codes, HorseNameCodeTest,
                         ::testing::Values(StoredCodeRow{2, 2}, StoredCodeRow{3, 0}, StoredCodeRow{-1, 0},
                                           StoredCodeRow{99, 0}));

// The index is there but the record file is not: the lookup's file error
// leaves the handler, the framework says so, and the dialog goes on.
TEST_F(HorseNameDlgTest, FileErrorInTheLookupIsReportedAndTheDialogStaysOpen)
{
    fs::remove(DataDir() / "b0.pro");
    m_doc->ReopenHorseFiles(DataDir().string(), TextDir().string());
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        Edit(dlg, IDC_HORSE_NAME).TypeText("deep river");
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(m_script.boxes.size(), 1u);
    EXPECT_EQ(m_script.boxes[0].type, MB_OK | MB_ICONSTOP);
    const std::string text = SjisToUtf8(m_script.boxes[0].text);
    const std::string detail = text.substr(text.find('\n') + 1);
    EXPECT_EQ(detail, "ファイル「" + (DataDir() / "b0.pro").string() + "」: 開けません（ファイルが見つかりません）");
    EXPECT_EQ(StoredCode(m_profile), -99);
}

// The index of the category is missing, a folder, a dangling link or too
// short for the slot of the name's initial: the lookup says so, naming the
// file and the reason, and the dialog stays open. An empty slot stays silent.
TEST_F(HorseNameDlgTest, UnreadableIndexIsReportedAndTheDialogStaysOpen)
{
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& index) { fs::remove(index); }, "開けません（ファイルが見つかりません）"},
        {"a folder", [](const fs::path& index) { fs::remove(index); fs::create_directory(index); },
         "開けません（ファイルではなくフォルダです）"},
        {"a dangling link", [](const fs::path& index) { fs::remove(index); fs::create_symlink("gone.dat", index); },
         "開けません（ファイルが見つかりません）"},
        {"short", [](const fs::path& index) { fs::resize_file(index, 28 * 3 + 5); }, "ファイルが途中で終わっています"},
    };
    const fs::path index = DataDir() / "a3.dat";
    const std::string saved = ReadBytes(index);
    for (const Case& c : cases) {
        fs::remove_all(index);
        WriteBytes(index, saved);
        c.damage(index);
        m_script.boxes.clear();
        m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
            Edit(dlg, IDC_HORSE_NAME).TypeText("deep river");
            Click(dlg, IDOK);
            EXPECT_FALSE(dlg.HasEnded()) << c.what;
            return IDCANCEL;
        });
        CHorseNameDlg dlg(m_doc.get());
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.what;
        // The record files open: the directory message names the file and
        // the reason, and offers the check (answered no here).
        ASSERT_EQ(m_script.boxes.size(), 1u) << c.what;
        EXPECT_EQ(m_script.boxes[0].type, MB_YESNO | MB_ICONEXCLAMATION) << c.what;
        const std::string text = SjisToUtf8(m_script.boxes[0].text);
        EXPECT_EQ(text.substr(0, text.find('\n')), "ファイル「" + index.string() + "」: " + c.reason) << c.what;
    }

    fs::remove_all(index);
    WriteBytes(index, saved);
    m_script.boxes.clear();
    m_script.Expect(IDD_HORSE_NAME, [&](CDialog& dlg) {
        Edit(dlg, IDC_HORSE_NAME).TypeText("xyz");  // no name begins with x
        Click(dlg, IDOK);
        EXPECT_EQ(List(dlg, IDC_CANDIDATES).GetCount(), 0);
        return IDCANCEL;
    });
    CHorseNameDlg dlg(m_doc.get());
    dlg.DoModal();
    EXPECT_TRUE(m_script.boxes.empty());
}
