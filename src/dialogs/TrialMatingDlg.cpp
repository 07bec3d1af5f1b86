#include "TrialMatingDlg.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "ProfileKeys.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "TypedName.h"

namespace {

constexpr int kMaxNameBytes = kMaxLookupNameBytes;
// As the horse-name dialog reminds.
constexpr std::string_view kLowerCaseReminder = "小文字で入力して下さい";

constexpr DialogControl kControls[] = {
    {IDC_STATIC, ControlKind::staticText, "種牡馬", SS_LEFT, 8, 6, 88, 8},
    {IDC_MATING_SIRE, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 16, 88, 12},
    {IDC_MATING_SIRE_LIST, ControlKind::listBox, "",
     LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 8, 32, 88, 100},
    {IDC_STATIC, ControlKind::staticText, "繁殖牝馬", SS_LEFT, 104, 6, 88, 8},
    {IDC_MATING_DAM, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 104, 16, 88, 12},
    {IDC_MATING_DAM_LIST, ControlKind::listBox, "",
     LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 104, 32, 88, 100},
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 40, 140, 50, 14},
    {IDCANCEL, ControlKind::pushButton, "ｷｬﾝｾﾙ", WS_TABSTOP, 110, 140, 50, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_TRIAL_MATING,
    .x = 15, .y = 15, .cx = 200, .cy = 162,
    .caption = "試験配合",
    .fontName = "System",
    .fontPoints = 14,
    .controls = kControls,
};

}  // namespace

BEGIN_MESSAGE_MAP(CTrialMatingDlg, CDialog)
    ON_LBN_DBLCLK(IDC_MATING_SIRE_LIST, OnOK)
    ON_LBN_DBLCLK(IDC_MATING_DAM_LIST, OnOK)
    ON_LBN_SELCHANGE(IDC_MATING_SIRE_LIST, OnSireSelChange)
    ON_LBN_SELCHANGE(IDC_MATING_DAM_LIST, OnDamSelChange)
END_MESSAGE_MAP()

CTrialMatingDlg::CTrialMatingDlg(CPedigreeDoc* pDoc, CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_strSire(pDoc->Profile().GetString(kWindowInfoSection, kMatingSireKey, "")),
      m_strDam(pDoc->Profile().GetString(kWindowInfoSection, kMatingDamKey, "")),
      m_pDoc(pDoc),
      m_sire{0, IDC_MATING_SIRE, IDC_MATING_SIRE_LIST},
      m_dam{1, IDC_MATING_DAM, IDC_MATING_DAM_LIST}
{
    // A hand-edited name too long for the box is shown cut, not refused.
    for (std::string* name : {&m_strSire, &m_strDam})
        if (name->size() > kMaxNameBytes)
            name->resize(kMaxNameBytes);
}

CTrialMatingDlg::~CTrialMatingDlg() = default;

void CTrialMatingDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // As in the horse-name dialog, the limits count the names in stored form.
    DDX_Text(pDX, IDC_MATING_SIRE, m_strSire);
    DDV_MaxChars(pDX, ConvertTypedName(m_strSire), kMaxNameBytes);
    DDX_Text(pDX, IDC_MATING_DAM, m_strDam);
    DDV_MaxChars(pDX, ConvertTypedName(m_strDam), kMaxNameBytes);
    if (!pDX->m_bSaveAndValidate) {
        for (int box : {IDC_MATING_SIRE, IDC_MATING_DAM})
            static_cast<CEdit*>(GetDlgItem(box))
                ->SetLengthMeasure([](std::string_view sjis) { return ConvertTypedName(sjis).size(); });
    }
}

CListBox& CTrialMatingDlg::List(const Side& side) const
{
    return static_cast<CListBox&>(*GetDlgItem(side.listId));
}

long CTrialMatingDlg::FindSide(Side& side, const std::string& name)
{
    CListBox& list = List(side);
    if (side.selection != -1 && name == side.listedFor)
        return static_cast<long>(list.GetItemData(side.selection));
    // DDV_MaxChars has refused a name too long already.
    const LookupNameFault fault = CheckLookupName(name);
    if (fault != LookupNameFault::none) {
        AfxMessageBeep(MB_OK);
        if (fault == LookupNameFault::upperCase)
            MessageBox(FixedSjis(kLowerCaseReminder), {}, MB_ICONEXCLAMATION | MB_OK);
        GetDlgItem(side.editId)->SetFocus();
        return 0;
    }
    list.ResetContent();
    side.selection = -1;
    side.listedFor = name;
    const long offset = m_pDoc->FindTypedHorse(side.category, name, list);
    if (offset == 0)
        list.SetFocus();  // the near names are the answer; the user may pick one
    return offset;
}

void CTrialMatingDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const long sire = FindSide(m_sire, m_strSire);
    if (sire == 0)
        return;
    const long dam = FindSide(m_dam, m_strDam);
    if (dam == 0)
        return;
    m_dwSire = static_cast<DWORD>(sire);
    m_dwDam = static_cast<DWORD>(dam);
    CDialog::OnOK();
    // The stored names, which the boxes find exactly the next time.
    IProfile& profile = m_pDoc->Profile();
    profile.WriteString(kWindowInfoSection, kMatingSireKey, m_pDoc->RecordName(0, sire));
    profile.WriteString(kWindowInfoSection, kMatingDamKey, m_pDoc->RecordName(1, dam));
}

void CTrialMatingDlg::OnSireSelChange()
{
    m_sire.selection = List(m_sire).GetCurSel();
}

void CTrialMatingDlg::OnDamSelChange()
{
    m_dam.selection = List(m_dam).GetCurSel();
}
