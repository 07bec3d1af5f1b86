/*
 * Shows one of the two shortlists in a list box and lets the user reorder, remove or clear its
 * entries. The radio group decides which category m_shortlist is loaded for, and choosing the
 * other one replaces the whole object. Each edit takes the same path: the handler checks the
 * selection or the list, changes m_shortlist, hands the result to Saved, and calls Fill to rebuild
 * the box. Box rows and entries share one order, so a row index is used directly as an entry
 * index.
 */
#include "ShortlistDlg.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "Resource.h"
#include "ShiftJis.h"

#include <algorithm>

namespace {

// The first radio button has WS_GROUP, the second has not, and the list box opens the next group.
// DDX_Radio therefore counts 種牡馬 as 0 and 繁殖牝馬 as 1, the values m_nList is compared with. The list
// box must stay without LBS_SORT, or its rows would no longer match the entries by index.
constexpr DialogControl kControls[] = {
    {IDC_SHORTLIST_STALLIONS, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "種牡馬"), WS_GROUP | WS_TABSTOP, 8, 6, 44, 10},
    {IDC_SHORTLIST_BROODMARES, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬"), 0, 56, 6, 52, 10},
    {IDC_SHORTLIST_LIST, ControlKind::listBox, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP |
     LBS_NOINTEGRALHEIGHT, 8, 20, 150, 120},
    {IDC_SHORTLIST_UP, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "上へ"), WS_TABSTOP, 164, 20, 44, 14},
    {IDC_SHORTLIST_DOWN, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "下へ"), WS_TABSTOP, 164, 38, 44, 14},
    {IDC_SHORTLIST_REMOVE, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "削除"), WS_TABSTOP, 164, 62, 44, 14},
    {IDC_SHORTLIST_CLEAR, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "全削除"), WS_TABSTOP, 164, 80, 44, 14},
    {IDC_SHORTLIST_COUNT, ControlKind::staticText, "", SS_LEFT, 8, 144, 150, 8},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "閉じる"), WS_TABSTOP, 164, 126, 44, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_SHORTLIST,
    .x = 10, .y = 10, .cx = 216, .cy = 156,
    .caption = QT_TRANSLATE_NOOP("Dialog", "候補リスト"),
    .fontName = "System",
    .fontPoints = 14,
    .controls = kControls,
};

constexpr std::string_view kNotFound = QT_TRANSLATE_NOOP("CShortlistDlg", "（見つかりません）");
constexpr std::string_view kClearQuestion = QT_TRANSLATE_NOOP("CShortlistDlg", "候補リストを全て削除しますか？");
constexpr std::string_view kNotSaved = QT_TRANSLATE_NOOP("CShortlistDlg", "候補リストを ZENKORA.INI に書き込めませんでした。この変更は終了すると失われます。");
constexpr std::string_view kHorses = QT_TRANSLATE_NOOP("CShortlistDlg", "頭");

}  // namespace

// The text comes back untranslated. To show it in the interface language a caller passes it
// through AfxTranslateSjis with the context "CShortlistDlg", as Saved does.
std::string_view ShortlistNotSavedText()
{
    return kNotSaved;
}

BEGIN_MESSAGE_MAP(CShortlistDlg, CDialog)
    ON_BN_CLICKED(IDC_SHORTLIST_STALLIONS, OnListChosen)
    ON_BN_CLICKED(IDC_SHORTLIST_BROODMARES, OnListChosen)
    ON_BN_CLICKED(IDC_SHORTLIST_UP, OnUp)
    ON_BN_CLICKED(IDC_SHORTLIST_DOWN, OnDown)
    ON_BN_CLICKED(IDC_SHORTLIST_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_SHORTLIST_CLEAR, OnClear)
END_MESSAGE_MAP()

CShortlistDlg::CShortlistDlg(CPedigreeDoc* pDoc, Category category, CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_nList(category == Category::broodmare ? 1 : 0),
      m_pDoc(pDoc),
      m_shortlist(std::make_unique<CShortlist>(pDoc->Profile(), category == Category::broodmare
                                                                     ? Category::broodmare
                                                                     : Category::stallion))
{
}

CShortlistDlg::~CShortlistDlg() = default;

// Needs the dialog's controls to exist, since the result of GetDlgItem is dereferenced as it
// comes.
CListBox& CShortlistDlg::List() const
{
    return static_cast<CListBox&>(*GetDlgItem(IDC_SHORTLIST_LIST));
}

std::string CShortlistDlg::EntryText(const CHorseDatabase& database, const CShortlist& list,
                                     const ShortlistEntry& entry)
{
    // Entry number 12 gives "12", two spaces and the name; if it does not resolve in the database,
    // a space and the translated kNotFound follow.
    std::string text = std::to_string(entry.number) + "  " + PedigreeName(entry.name);
    if (!list.Resolve(database, entry))
        text += " " + AfxTranslateSjis("CShortlistDlg", kNotFound);
    return text;
}

void CShortlistDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_SHORTLIST_STALLIONS, m_nList);
}

BOOL CShortlistDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    Fill(0);
    return result;
}

// Rebuilds the box from m_shortlist and selects the row select, or the nearest one there is. It
// has to run after every change of m_shortlist, because Move and OnRemove take the box's row as
// the entry's index.
void CShortlistDlg::Fill(int select)
{
    CListBox& list = List();
    list.ResetContent();
    const CHorseDatabase& database = m_pDoc->Database();
    for (const ShortlistEntry& entry : m_shortlist->Entries())
        list.AddString(EntryText(database, *m_shortlist, entry));
    // Removing the last of five entries asks for row 4 when only rows 0 to 3 are left, and the
    // clamp selects row 3. An empty list must skip this, as std::clamp needs an upper bound not
    // below the lower one.
    if (list.GetCount() > 0)
        list.SetCurSel(std::clamp(select, 0, list.GetCount() - 1));
    // With ten entries of which eight resolve, the line reads "10 頭" followed by kNotFound and 2;
    // when all resolve, only the total is shown.
    const std::size_t resolved = m_shortlist->ResolvedHorses(database).size();
    std::string count = std::to_string(m_shortlist->Entries().size()) + " " + AfxTranslateSjis("CShortlistDlg", kHorses);
    if (resolved != m_shortlist->Entries().size())
        count += "  " + AfxTranslateSjis("CShortlistDlg", kNotFound) + " " + std::to_string(m_shortlist->Entries().size() - resolved);
    GetDlgItem(IDC_SHORTLIST_COUNT)->SetWindowText(count);
}

void CShortlistDlg::OnListChosen()
{
    UpdateData(TRUE);
    const Category category = m_nList == 1 ? Category::broodmare : Category::stallion;
    // A click on the button already chosen ends here, which keeps the selected row and avoids
    // loading the list again.
    if (category == m_shortlist->FileCategory())
        return;
    m_shortlist = std::make_unique<CShortlist>(m_pDoc->Profile(), category);
    Fill(0);
}

void CShortlistDlg::Move(int step)
{
    const int selected = List().GetCurSel();
    const int target = selected + step;
    // Without a selection GetCurSel gives -1, and a step of +1 would make the target 0, a valid
    // row. That is why selected is tested as well as target.
    if (selected < 0 || target < 0 || target >= List().GetCount()) {
        AfxMessageBeep(0);
        return;
    }
    Saved(m_shortlist->Move(static_cast<std::size_t>(selected), step));
    // The selection follows the entry to its new row, so pressing the same button again moves the
    // same entry on.
    Fill(target);
}

void CShortlistDlg::OnUp()
{
    Move(-1);
}

void CShortlistDlg::OnDown()
{
    Move(+1);
}

void CShortlistDlg::OnRemove()
{
    const int selected = List().GetCurSel();
    if (selected < 0) {
        AfxMessageBeep(0);
        return;
    }
    Saved(m_shortlist->Remove(static_cast<std::size_t>(selected)));
    // The same row now holds the entry that followed the removed one, so repeated presses delete
    // downwards; after the last row Fill goes back to the new last one.
    Fill(selected);
}

void CShortlistDlg::OnClear()
{
    if (m_shortlist->empty()) {
        AfxMessageBeep(0);
        return;
    }
    // Only はい clears the list; every other way of closing the question leaves it as it was.
    if (MessageBox(AfxTranslateSjis("CShortlistDlg", kClearQuestion), AfxTranslateSjis("Dialog", kTemplate.caption), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Saved(m_shortlist->Clear());
    Fill(0);
}

// Takes the result of an edit. The first failure brings up the message, before the caller's Fill
// has redrawn the box; later ones stay silent, also after a change of list, since m_bToldUnsaved
// is not reset.
void CShortlistDlg::Saved(bool ok)
{
    if (ok || m_bToldUnsaved)
        return;
    m_bToldUnsaved = true;
    MessageBox(AfxTranslateSjis("CShortlistDlg", kNotSaved), AfxTranslateSjis("Dialog", kTemplate.caption), MB_OK | MB_ICONEXCLAMATION);
}
