#include "HorseNameDlg.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "ProfileKeys.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "TextOutputDlg.h"
#include "TypedName.h"

namespace {

constexpr std::string_view kLowerCaseReminder = "小文字で入力して下さい";

constexpr DialogControl kControls[] = {
    {IDC_HORSE_NAME, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 74, 8, 88, 12},
    {IDC_CANDIDATES, ControlKind::listBox, "",
     LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 74, 24, 88, 129},
    {IDC_STALLION, ControlKind::autoRadioButton, "種牡馬", WS_GROUP, 17, 12, 36, 10},
    {IDC_BROODMARE, ControlKind::autoRadioButton, "繁殖牝馬", 0, 17, 22, 43, 10},
    {IDC_ACTIVE, ControlKind::autoRadioButton, "現役馬", 0, 17, 32, 35, 10},
    {IDC_TEXT_FILE, ControlKind::autoCheckBox, "ﾃｷｽﾄﾌｧｲﾙに出力", WS_GROUP | WS_TABSTOP, 5, 100, 68, 10},
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 11, 114, 50, 14},
    {IDCANCEL, ControlKind::pushButton, "ｷｬﾝｾﾙ", 0, 11, 136, 50, 14},
    {IDC_STATIC, ControlKind::groupBox, "種別", 0, 8, 3, 59, 42},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_HORSE_NAME,
    .x = 15, .y = 15, .cx = 170, .cy = 159,
    .caption = "馬名入力ダイアログ",
    .fontName = "System",
    .fontPoints = 14,
    .controls = kControls,
};

bool IsCategory(int category)
{
    return category >= 0 && category <= 2;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHorseNameDlg, CDialog)
    ON_LBN_DBLCLK(IDC_CANDIDATES, OnOK)
    ON_LBN_SELCHANGE(IDC_CANDIDATES, OnCandidateChange)
    ON_BN_CLICKED(IDC_STALLION, OnStallion)
    ON_BN_CLICKED(IDC_BROODMARE, OnBroodmare)
    ON_BN_CLICKED(IDC_ACTIVE, OnActive)
END_MESSAGE_MAP()

CHorseNameDlg::CHorseNameDlg(CPedigreeDoc* pDoc, CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_pDoc(pDoc),
      m_nCategory(pDoc->Profile().GetInt(kWindowInfoSection, kCategoryKey, 0))
{
    if (!IsCategory(m_nCategory))
        m_nCategory = 0;
}

CHorseNameDlg::~CHorseNameDlg() = default;

void CHorseNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_HORSE_NAME, m_strName);
    // The limit counts the name as it is looked up, in stored form: thirteen
    // full-width kana fit, as thirteen half-width bytes.
    DDV_MaxChars(pDX, ConvertTypedName(m_strName), kMaxLookupNameBytes);
    if (!pDX->m_bSaveAndValidate)
        static_cast<CEdit*>(GetDlgItem(IDC_HORSE_NAME))
            ->SetLengthMeasure([](std::string_view sjis) { return ConvertTypedName(sjis).size(); });
    DDX_Radio(pDX, IDC_STALLION, m_nCategory);
    DDX_Check(pDX, IDC_TEXT_FILE, m_bTextFile);
    DDX_LBString(pDX, IDC_CANDIDATES, m_strListText);
}

CListBox& CHorseNameDlg::Candidates() const
{
    return static_cast<CListBox&>(*GetDlgItem(IDC_CANDIDATES));
}

void CHorseNameDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // DDV_MaxChars has refused a name too long already.
    switch (CheckLookupName(m_strName)) {
    case LookupNameFault::none:
        break;
    case LookupNameFault::upperCase:
        AfxMessageBeep(MB_OK);
        MessageBox(FixedSjis(kLowerCaseReminder), {}, MB_ICONEXCLAMATION | MB_OK);
        return;
    case LookupNameFault::tooLong:
    case LookupNameFault::empty:
        AfxMessageBeep(MB_OK);
        return;
    }

    CListBox& candidates = Candidates();
    long offset = 0;
    std::string foundName = m_strName;
    if (m_nSel == -1) {
        candidates.ResetContent();
        offset = m_pDoc->FindTypedHorse(m_nCategory, m_strName, candidates, &foundName);
    } else {
        offset = static_cast<long>(candidates.GetItemData(m_nSel));
    }
    m_dwRecord = static_cast<DWORD>(offset);
    if (offset == 0)
        return;  // the candidates are the answer; the user may pick one

    if (m_bTextFile == 1) {
        // The horse's own name, also when it was typed in full width.
        CTextOutputDlg report(m_nSel != -1 ? m_strListText : foundName, m_pDoc, m_nCategory, m_dwRecord);
        report.DoModal();
        return;
    }

    m_nResultCategory = m_nCategory;
    CDialog::OnOK();
    m_pDoc->Profile().WriteInt(kWindowInfoSection, kCategoryKey, m_nCategory);
}

void CHorseNameDlg::OnCandidateChange()
{
    m_nSel = Candidates().GetCurSel();
}

void CHorseNameDlg::OnCategoryClicked(int category)
{
    // m_nCategory still holds the category of the last exchange, which is the
    // one the list's content belongs to.
    if (m_nCategory == category)
        return;
    Candidates().ResetContent();
    m_nSel = -1;
}

void CHorseNameDlg::OnStallion()
{
    OnCategoryClicked(0);
}

void CHorseNameDlg::OnBroodmare()
{
    OnCategoryClicked(1);
}

void CHorseNameDlg::OnActive()
{
    OnCategoryClicked(2);
}
