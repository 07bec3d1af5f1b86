// The offspring search: "JrMode" as the search dialog shows and stores it,
// and the offspring list with its choice and its text output.
#include "DialogFixture.h"
#include "OffspringListDlg.h"
#include "OffspringSearchDlg.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "TextOutputDlg.h"

#include <optional>

namespace {

// The state of the three check boxes, in the order of the braces in the JrModeRow table below:
// stallions, broodmares, active.
struct FileBoxes {
    bool stallions;
    bool broodmares;
    bool active;
};

FileBoxes Shown(CDialog& dlg)
{
    return {IsChecked(dlg, IDC_JR_STALLION), IsChecked(dlg, IDC_JR_BROODMARE), IsChecked(dlg, IDC_JR_ACTIVE)};
}

}  // namespace

// One stored "JrMode" and what must come of it. The low two bits are the stallion box (1) and the
// broodmare box (2); what is left after dividing by 4 is m_bActive, and the active box shows when
// that is above 0. OK writes the boxes back as 1, 2 and 4, so a share above 1 is not kept: 13 is 3
// x 4 + 1, shows stallions and active, and is written as 5.
struct JrModeRow {
    std::optional<int> stored;  // none: no key
    FileBoxes shown;
    int activeShare;            // m_bActive as decoded
    std::optional<int> written; // none: OK beeps and writes nothing
};

class OffspringSearchJrModeTest : public DialogTest, public ::testing::WithParamInterface<JrModeRow> {};

// The boxes show the files the scan searches; OK stores what they show.
TEST_P(OffspringSearchJrModeTest, ShowsTheSearchedFilesAndOkStoresThem)
{
    const JrModeRow& row = GetParam();
    // Must come before the dialog is constructed, because the constructor already decodes the key.
    // Without a key the default 4 applies.
    if (row.stored)
        m_profile.WriteInt("Environ.", "JrMode", *row.stored);
    m_script.Expect(IDD_OFFSPRING_SEARCH, [&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItemText(IDC_TOPIC_NAME), "Deep River");
        const FileBoxes shown = Shown(dlg);
        EXPECT_EQ(shown.stallions, row.shown.stallions);
        EXPECT_EQ(shown.broodmares, row.shown.broodmares);
        EXPECT_EQ(shown.active, row.shown.active);
        // OK is pressed in every row; whether it ends the dialog depends on at least one box being
        // checked.
        Click(dlg, IDOK);
        EXPECT_EQ(dlg.HasEnded(), row.written.has_value());
        // Differs from the IDOK expected of rows that write, so IDOK from DoModal can only come
        // from the click above.
        return IDCANCEL;
    });
    COffspringSearchDlg dlg(m_profile, "Deep River");
    // Read before DoModal, so this is the decoded value and not one taken back from the boxes.
    EXPECT_EQ(dlg.m_bActive, row.activeShare);
    EXPECT_EQ(dlg.DoModal(), row.written ? IDOK : IDCANCEL);
    EXPECT_EQ(m_script.beeps, row.written ? 0 : 1);
    // After a refused OK the stored value must stand as it was, -6 still -6. The -99 stands for a
    // missing key, as no row stores it.
    EXPECT_EQ(m_profile.GetInt("Environ.", "JrMode", -99), row.written.value_or(row.stored.value_or(-99)));
}

// The negative rows fix the division as one that rounds toward zero: -1 gives a share of 0 and -6
// gives -1. Rounding down would give -1 and -2.
INSTANTIATE_TEST_SUITE_P(
    Values, OffspringSearchJrModeTest,
    ::testing::Values(JrModeRow{std::nullopt, {false, false, true}, 1, 4},
                      JrModeRow{7, {true, true, true}, 1, 7}, JrModeRow{3, {true, true, false}, 0, 3},
                      JrModeRow{1, {true, false, false}, 0, 1},
                      // Hand-edited: 8 searches the active horses only (8 > 3).
                      JrModeRow{8, {false, false, true}, 2, 4},
                      JrModeRow{13, {true, false, true}, 3, 5},
                      // Negative values search nothing: no box, and OK beeps.
                      JrModeRow{-1, {false, false, false}, 0, std::nullopt},
                      JrModeRow{-6, {false, false, false}, -1, std::nullopt},
                      JrModeRow{0, {false, false, false}, 0, std::nullopt}));

// The topic's name stands in IDC_TOPIC_NAME, 45 units wide: a name that could
// not show whole before the dialog's edge is cut at the box, a short one
// shows whole.
TEST_F(DialogTest, OffspringSearchTopicNameIsCutAtItsBoxWhenItCannotShowWhole)
{
    // 25 capital W's are the case too wide for the dialog, "Deep River" the one that fits; the
    // size of 25 tells them apart in the handler.
    for (const std::string& name : {std::string(25, 'W'), std::string("Deep River")}) {
        m_script.Expect(IDD_OFFSPRING_SEARCH, [&](CDialog& dlg) {
            QWidget* label = dlg.GetDlgItem(IDC_TOPIC_NAME)->GetSafeHwnd();
            // Dialog units turned into pixels, 116 - 71 = 45 units wide, so the comparison holds
            // for whatever font the dialog uses.
            const CRect box = dlg.MapDialogRect(CRect(71, 10, 116, 18));
            const QWidget* window = dlg.GetSafeHwnd();
            // right() is the last pixel inside the label, hence the window's width less one.
            EXPECT_LE(label->geometry().right(), window->width() - 1) << name;
            if (name.size() == 25)
                EXPECT_EQ(label->width(), box.Width()) << "cut at its box";
            else
                EXPECT_GE(label->width(), label->sizeHint().width()) << "shown whole";
            return IDCANCEL;
        });
        COffspringSearchDlg dlg(m_profile, name);
        dlg.DoModal();
    }
}

class OffspringDlgTest : public DialogTest {
protected:
    // Puts Deep River in slot 0, the topic whose offspring the list looks up. Tests that need
    // another topic call ShowPedigree again.
    OffspringDlgTest() { ShowPedigree(0, "deep river"); }
};

TEST_F(OffspringDlgTest, SearchWithEveryBoxUncheckedBeepsAndCancelWritesNothing)
{
    m_script.Expect(IDD_OFFSPRING_SEARCH, [&](CDialog& dlg) {
        // Active is the only box checked by default, so this one click clears them all.
        Click(dlg, IDC_JR_ACTIVE);
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        Click(dlg, IDCANCEL);
        // The opposite of the expected result: IDCANCEL has to come from the Cancel click.
        return IDOK;
    });
    COffspringSearchDlg dlg(m_profile, m_doc->SlotNames()[0]);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // One beep, from the refused OK; Cancel adds none.
    EXPECT_EQ(m_script.beeps, 1);
    EXPECT_EQ(m_profile.GetInt("Environ.", "JrMode", -99), -99);
}

// All three files: the active horses first, then the broodmares, then the
// stallions; a double click takes the entry with its own file's category.
TEST_F(OffspringDlgTest, AllThreeFilesListedInFileOrderAndOneChosen)
{
    m_script.Expect(IDD_OFFSPRING_SEARCH, [&](CDialog& dlg) {
        // The active box is already checked by default, so these two clicks make 1 + 2 + 4 = 7.
        Click(dlg, IDC_JR_STALLION);
        Click(dlg, IDC_JR_BROODMARE);
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    m_script.Expect(IDD_OFFSPRING_LIST, [&](CDialog& dlg) {
        EXPECT_EQ(Items(dlg, IDC_OFFSPRING),
                  (std::vector<std::string>{" Swift Arrow", " the Wanderer", " Deep Dawn", " Deep Son"}));
        // Nothing is selected at first, which is why OK alone can be refused.
        EXPECT_EQ(List(dlg, IDC_OFFSPRING).GetCurSel(), -1);
        // Position 2 is the first entry after the two active horses, Deep Dawn from the
        // broodmares. The double click ends the dialog with IDOK by itself.
        List(dlg, IDC_OFFSPRING).DoubleClickItem(2);
        return IDCANCEL;
    });
    COffspringSearchDlg search(m_profile, m_doc->SlotNames()[0]);
    ASSERT_EQ(search.DoModal(), IDOK);
    EXPECT_EQ(m_profile.GetInt("Environ.", "JrMode", -99), 7);
    // The list gets no reference to the search dialog; the choice of files reaches it through the
    // stored "JrMode".
    COffspringListDlg list(m_doc.get());
    ASSERT_EQ(list.DoModal(), IDOK);
    // The empty HorseRef makes a missing choice fail the comparison instead of reading an empty
    // optional.
    EXPECT_EQ(list.m_chosen.value_or(HorseRef{}).Offset(), static_cast<DWORD>(OffsetOf(1, "deep dawn")));
    // Checked beside the offset because an offset only names a horse together with its category.
    EXPECT_EQ(CategoryIndex(list.m_chosen.value_or(HorseRef{}).category), 1);
}

TEST_F(OffspringDlgTest, OkWithoutASelectionBeepsThenASelectionIsTaken)
{
    m_script.Expect(IDD_OFFSPRING_LIST, [&](CDialog& dlg) {
        // "JrMode" 4 by default: the active horses only.
        EXPECT_EQ(Items(dlg, IDC_OFFSPRING), (std::vector<std::string>{" Swift Arrow", " the Wanderer"}));
        // Refused with a beep while nothing is selected, and the dialog must stay open for the
        // second try.
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        List(dlg, IDC_OFFSPRING).ClickItem(1);
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    COffspringListDlg dlg(m_doc.get());
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(m_script.beeps, 1);
    EXPECT_EQ(dlg.m_chosen.value_or(HorseRef{}).Offset(), static_cast<DWORD>(OffsetOf(2, "the wanderer")));
    EXPECT_EQ(CategoryIndex(dlg.m_chosen.value_or(HorseRef{}).category), 2);
}

// No offspring: a message says so in place of an empty list.
TEST_F(OffspringDlgTest, ActiveHorseTopicHasNoOffspringAndSaysSo)
{
    ShowPedigree(2, "swift arrow");
    // All three files are searched, so the empty result comes from the topic and not from a file
    // left out.
    m_profile.WriteInt("Environ.", "JrMode", 7);
    COffspringListDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(m_script.opened.empty()) << "no list is shown";
    // ASSERT, because the next lines index the first box.
    ASSERT_EQ(m_script.boxes.size(), 1u);
    EXPECT_EQ(SjisToUtf8(m_script.boxes[0].text), "産駒は登録されていません");
    EXPECT_EQ(SjisToUtf8(m_script.boxes[0].caption), "産駒検索");
}

TEST_F(OffspringDlgTest, TextOutputWritesTheOffspringsReportAndTheListStaysOpen)
{
    // Both are compared again at the end: writing a report for an offspring must not make it the
    // topic or add to the history.
    const std::vector<HistoryEntry> historyBefore = m_doc->History();
    const std::uint32_t topicBefore = m_doc->SlotOffsets()[0];
    m_script.Expect(IDD_OFFSPRING_LIST, [&](CDialog& dlg) {
        // With this set, OK opens the text output for the selected horse instead of taking it as
        // the choice, so the IDD_TEXT_OUTPUT handler below runs inside the OK click.
        Click(dlg, IDC_TEXT_FILE);
        List(dlg, IDC_OFFSPRING).ClickItem(0);
        Click(dlg, IDOK);
        EXPECT_FALSE(dlg.HasEnded());
        EXPECT_EQ(Items(dlg, IDC_OFFSPRING), (std::vector<std::string>{" Swift Arrow", " the Wanderer"}));
        return IDCANCEL;
    });
    m_script.Expect(IDD_TEXT_OUTPUT, [&](CDialog& dlg) {
        auto& report = static_cast<CTextOutputDlg&>(dlg);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_HORSE_LABEL), " Swift Arrow");
        // The report must be about the offspring that was clicked, in its own file, and not about
        // the topic Deep River.
        EXPECT_EQ(CategoryIndex(HorseOf(report.m_topic).value_or(HorseRef{}).category), 2);
        EXPECT_EQ(HorseOf(report.m_topic).value_or(HorseRef{}).Offset(), static_cast<DWORD>(OffsetOf(2, "swift arrow")));
        Click(dlg, IDOK);
        return IDCANCEL;
    });
    COffspringListDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Without this, a text output that never opened would leave the checks in its handler unrun.
    EXPECT_TRUE(m_script.AllOpened());
    // The name takes the first six characters with the space as an underscore, then the depth:
    // "Swift " and the default five generations give Swift_5.
    EXPECT_EQ(FileNames(TextDir()), std::vector<std::string>{"Swift_5.TXT"});
    EXPECT_EQ(m_doc->History(), historyBefore);
    EXPECT_EQ(m_doc->SlotOffsets()[0], topicBefore);
}
