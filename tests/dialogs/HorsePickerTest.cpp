// The horse picker as both dialogs that choose a horse by name have it: a
// name of another category is said to be one, the keys between the name box
// and its list, and Tab from name to name in the trial mating.
#include "DialogFixture.h"
#include "HorseNameDlg.h"
#include "Resource.h"
#include "Sjis.h"
#include "TrialMatingDlg.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

namespace {

// The event lives on the stack and sendEvent delivers it before returning, so a focus or selection
// check on the next line already sees the result. It goes to the given widget, whether or not that
// one has the focus, and no key release follows.
void PressKey(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// The control's Qt widget, to send keys to and to compare by pointer with the window's
// focusWidget().
QWidget* Widget(CDialog& dlg, int id)
{
    return dlg.GetDlgItem(id)->GetSafeHwnd();
}

// A dialog that picks a stallion by name, with its stallion name box and list.
struct StallionBox {
    const char* dialog;
    UINT templateId;
    int editId;
    int listId;
};

// The horse-name dialog counts as a stallion picker here because it opens on the stallions while
// the profile holds no other "Code".
const StallionBox kStallionBoxes[] = {
    {"horse name", IDD_HORSE_NAME, IDC_HORSE_NAME, IDC_CANDIDATES},
    {"trial mating", IDD_TRIAL_MATING, IDC_MATING_SIRE, IDC_MATING_SIRE_LIST},
};

// Runs the box's dialog modally and returns its result. The script for its template must be
// registered with Expect first, since DoModal is what plays it.
int RunDialogOf(const StallionBox& box, CPedigreeDoc* doc)
{
    if (box.templateId == IDD_HORSE_NAME) {
        CHorseNameDlg dlg(doc);
        return dlg.DoModal();
    }
    CTrialMatingDlg dlg(doc);
    return dlg.DoModal();
}

}  // namespace

TEST_F(DialogTest, ANameOfAnotherCategoryIsSaidToBeOneInBothDialogs)
{
    struct Typed {
        const char* name;
        // UTF-8, converted with Sjis() before it is compared with the box's text.
        const char* message;  // "" for none
        std::vector<std::string> nearNames;
    };
    const Typed typed[] = {
        {"quiet lake", "「quiet lake」は種牡馬に登録されていません\n繁殖牝馬に登録されています", {}},
        {"swift arrow", "「swift arrow」は種牡馬に登録されていません\n現役馬に登録されています", {}},
        {"xyz", "", {}},  // no horse at all: the empty list, as before
        {"deep", "", {"Deep River", "Deep Sky", "Deep Son"}},
    };
    for (const StallionBox& box : kStallionBoxes) {
        for (const Typed& t : typed) {
            // The script keeps its boxes from one round to the next, so without this the count of
            // one below would fail at the second message.
            m_script.boxes.clear();
            m_script.Expect(box.templateId, [&](CDialog& dlg) {
                Edit(dlg, box.editId).TypeText(QString::fromUtf8(t.name));
                Click(dlg, IDOK);
                EXPECT_FALSE(dlg.HasEnded());
                EXPECT_EQ(Items(dlg, box.listId), t.nearNames) << box.dialog << " " << t.name;
                // The focus where the user goes on: back to the name, or into the near names.
                QWidget* expected = Widget(dlg, t.nearNames.empty() && *t.message != '\0' ? box.editId : box.listId);
                // "quiet lake" has a message and no near names, so the name box is expected;
                // "deep" has near names, so the list. "xyz" has neither and also expects the list,
                // though it is empty.
                EXPECT_EQ(dlg.GetSafeHwnd()->focusWidget(), expected) << box.dialog << " " << t.name;
                return IDCANCEL;
            });
            EXPECT_EQ(RunDialogOf(box, m_doc.get()), IDCANCEL);
            if (*t.message == '\0') {
                EXPECT_TRUE(m_script.boxes.empty()) << box.dialog << " " << t.name;
            } else {
                // An ASSERT, as boxes[0] must not be read from an empty vector.
                ASSERT_EQ(m_script.boxes.size(), 1u) << box.dialog << " " << t.name;
                EXPECT_EQ(m_script.boxes[0].text, Sjis(t.message));
                EXPECT_EQ(m_script.boxes[0].type, MB_ICONEXCLAMATION | MB_OK);
            }
        }
    }
    // Never reset in the loops, so this covers all eight rounds, two dialogs with four names each.
    EXPECT_EQ(m_script.beeps, 0);
}

TEST_F(DialogTest, DownGoesFromTheNameToItsNearNamesAndUpComesBack)
{
    for (const StallionBox& box : kStallionBoxes) {
        m_script.Expect(box.templateId, [&](CDialog& dlg) {
            Edit(dlg, box.editId).TypeText("deep");
            Click(dlg, IDOK);
            QWidget* edit = Widget(dlg, box.editId);
            // The search has left the focus in the list, so it must go back to the name before
            // Down can be tried from there.
            edit->setFocus();
            PressKey(edit, Qt::Key_Down);
            EXPECT_EQ(dlg.GetSafeHwnd()->focusWidget(), Widget(dlg, box.listId)) << box.dialog;
            EXPECT_EQ(List(dlg, box.listId).GetCurSel(), 0) << "the first near name, as a user's pick";
            PressKey(Widget(dlg, box.listId), Qt::Key_Down);
            EXPECT_EQ(List(dlg, box.listId).GetCurSel(), 1);
            // The selection goes from 1 to 0 with the first Up. The second finds the top row
            // selected, so it moves the focus to the name box and leaves row 0 selected.
            PressKey(Widget(dlg, box.listId), Qt::Key_Up);
            PressKey(Widget(dlg, box.listId), Qt::Key_Up);
            EXPECT_EQ(dlg.GetSafeHwnd()->focusWidget(), edit) << box.dialog;
            EXPECT_EQ(List(dlg, box.listId).GetCurSel(), 0);
            // This dialog needs a broodmare as well before OK can end it; the exact name avoids a
            // second search list.
            if (box.templateId == IDD_TRIAL_MATING)
                Edit(dlg, IDC_MATING_DAM).TypeText("quiet lake");
            Click(dlg, IDOK);  // takes the pick
            EXPECT_TRUE(dlg.HasEnded()) << box.dialog;
            return IDCANCEL;
        });
        // IDOK although the script returns IDCANCEL: the dialog had already ended with the pick,
        // and the script's answer does not override that.
        EXPECT_EQ(RunDialogOf(box, m_doc.get()), IDOK) << box.dialog;
    }
}

TEST_F(DialogTest, TrialMatingTabGoesFromTheStallionsNameToTheBroodmaresName)
{
    m_script.Expect(IDD_TRIAL_MATING, [&](CDialog& dlg) {
        QWidget* sire = Widget(dlg, IDC_MATING_SIRE);
        EXPECT_EQ(dlg.GetSafeHwnd()->focusWidget(), sire) << "the dialog opens on the stallion's name";
        // The next stop is the broodmare's name, not the stallion's near-name list; the Tab after
        // it likewise goes straight to OK.
        PressKey(sire, Qt::Key_Tab);
        EXPECT_EQ(dlg.GetSafeHwnd()->focusWidget(), Widget(dlg, IDC_MATING_DAM));
        PressKey(Widget(dlg, IDC_MATING_DAM), Qt::Key_Tab);
        EXPECT_EQ(dlg.GetSafeHwnd()->focusWidget(), Widget(dlg, IDOK));
        return IDCANCEL;
    });
    CTrialMatingDlg dlg(m_doc.get());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}
