// The trial-mating dialog: a stallion and a broodmare found by name or picked
// from their near names, refused input, and the names kept in the profile.
#include "DialogFixture.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "Sjis.h"
#include "TrialMatingDlg.h"

class TrialMatingDlgTest : public DialogTest {
protected:
    std::string Stored(const char* key) { return m_profile.GetString("Window Info.", key, "(none)"); }
};

TEST_F(TrialMatingDlgTest, NearNamesOfOneSideArePickedByDoubleClickAndTheNamesAreKept)
{
    m_script.Expect(IDD_TRIAL_MATING, [&](CDialog& dlg) {
        EXPECT_EQ(Edit(dlg, IDC_MATING_SIRE).GetWindowText(), "");
        Edit(dlg, IDC_MATING_SIRE).TypeText("deep");
        Edit(dlg, IDC_MATING_DAM).TypeText("quiet lake");
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        // The stallions' near names; the mare waits for her turn.
        EXPECT_EQ(Items(dlg, IDC_MATING_SIRE_LIST),
                  (std::vector<std::string>{"Deep River", "Deep Sky", "Deep Son"}));
        EXPECT_EQ(List(dlg, IDC_MATING_DAM_LIST).GetCount(), 0);
        List(dlg, IDC_MATING_SIRE_LIST).DoubleClickItem(1);
        return IDCANCEL;
    });
    CTrialMatingDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_mating.sire.Offset(), static_cast<DWORD>(OffsetOf(0, "deep sky")));
    EXPECT_EQ(dlg.m_mating.dam.Offset(), static_cast<DWORD>(OffsetOf(1, "quiet lake")));
    // The stored names, not what was typed: the next OK finds both at once.
    EXPECT_EQ(Stored("MatingSire"), "deep sky");
    EXPECT_EQ(Stored("MatingDam"), "quiet lake");

    m_script.Expect(IDD_TRIAL_MATING, [&](CDialog& dlg) {
        EXPECT_EQ(Edit(dlg, IDC_MATING_SIRE).GetWindowText(), "deep sky");
        EXPECT_EQ(Edit(dlg, IDC_MATING_DAM).GetWindowText(), "quiet lake");
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTrialMatingDlg again(m_doc.get());
    ASSERT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(again.m_mating.sire.Offset(), dlg.m_mating.sire.Offset());
    EXPECT_EQ(m_script.beeps, 0);
}

TEST_F(TrialMatingDlgTest, APickCountsOnlyForTheNameItWasOfferedFor)
{
    m_script.Expect(IDD_TRIAL_MATING, [&](CDialog& dlg) {
        Edit(dlg, IDC_MATING_SIRE).TypeText("deep");
        Edit(dlg, IDC_MATING_DAM).TypeText("deep");
        Click(dlg, IDOK);
        List(dlg, IDC_MATING_SIRE_LIST).ClickItem(2);  // deep son
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(Items(dlg, IDC_MATING_DAM_LIST), (std::vector<std::string>{"Deep Dawn"}));
        List(dlg, IDC_MATING_DAM_LIST).ClickItem(0);
        // Another stallion typed after the pick is looked up anew.
        Retype(dlg, IDC_MATING_SIRE, "old lord");
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTrialMatingDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_mating.sire.Offset(), static_cast<DWORD>(OffsetOf(0, "old lord")));
    EXPECT_EQ(dlg.m_mating.dam.Offset(), static_cast<DWORD>(OffsetOf(1, "deep dawn")));
}

TEST_F(TrialMatingDlgTest, AnEmptyNameBeepsAndCapitalsAreLookedUpInLowerCase)
{
    m_script.Expect(IDD_TRIAL_MATING, [&](CDialog& dlg) {
        Edit(dlg, IDC_MATING_SIRE).TypeText("deep sky");
        Click(dlg, IDOK);  // no mare
        EXPECT_FALSE(dlg.HasEnded());
        Edit(dlg, IDC_MATING_DAM).TypeText("Quiet Lake");
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTrialMatingDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_script.beeps, 1);
    EXPECT_TRUE(m_script.boxes.empty());
    EXPECT_EQ(dlg.m_mating.dam.Offset(), static_cast<DWORD>(OffsetOf(1, "quiet lake")));
}

// Names typed as input methods give them, as in the horse-name dialog.
TEST_F(TrialMatingDlgTest, FullWidthNamesFindTheStoredHorses)
{
    BuildDatabase(DataDir(), "0,ﾊﾔﾃｸﾗｳﾝ,,,2000\n1,deep dawn,,,2001\n");
    m_doc = OpenDocument();
    m_script.Expect(IDD_TRIAL_MATING, [&](CDialog& dlg) {
        // Thirteen full-width kana fit the box: thirteen bytes once half-width.
        Edit(dlg, IDC_MATING_SIRE).TypeText(QStringLiteral("はやてくらうんはやてくらう"));
        EXPECT_EQ(SjisToUtf8(Edit(dlg, IDC_MATING_SIRE).GetWindowText()), "はやてくらうんはやてくらう");
        Retype(dlg, IDC_MATING_SIRE, QStringLiteral("ハヤテクラウン"));
        Edit(dlg, IDC_MATING_DAM).TypeText(QStringLiteral("ｄｅｅｐ　ｄａｗｎ"));
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    CTrialMatingDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_mating.sire.Offset(), static_cast<DWORD>(OffsetOf(0, Sjis("ﾊﾔﾃｸﾗｳﾝ"))));
    EXPECT_EQ(dlg.m_mating.dam.Offset(), static_cast<DWORD>(OffsetOf(1, "deep dawn")));
    EXPECT_EQ(m_script.beeps, 0);
}
