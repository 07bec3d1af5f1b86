/*
 * Lets the user pick a horse by category and name, and either ends with that horse or opens the
 * report dialog for it. OnOK is the centre: it reads the controls, has the picker search, and then
 * takes one of the two ways. The picker owns the rules for name box and candidate list, while this
 * dialog supplies the category. Because list entries carry only a record number, the list has to
 * be emptied whenever the category changes.
 */
#include "HorseNameDlg.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "ProfileKeys.h"
#include "Resource.h"
#include "TextOutputDlg.h"

namespace {

// The three radio buttons must stay together in this order: the exchange turns their position into
// m_nCategory, 0 to 2. WS_GROUP on the first starts the group, and WS_GROUP on the check box ends
// it.
constexpr DialogControl kControls[] = {
    {IDC_HORSE_NAME, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 74, 8, 88, 12},
    {IDC_CANDIDATES, ControlKind::listBox, "",
     LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT, 74, 24, 88, 129},
    {IDC_STALLION, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "種牡馬"), WS_GROUP, 17, 12, 36, 10},
    {IDC_BROODMARE, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬"), 0, 17, 22, 43, 10},
    {IDC_ACTIVE, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "現役馬"), 0, 17, 32, 35, 10},
    {IDC_TEXT_FILE, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "ﾃｷｽﾄﾌｧｲﾙに出力"), WS_GROUP | WS_TABSTOP, 5, 100, 68, 10},
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 11, 114, 50, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "ｷｬﾝｾﾙ"), 0, 11, 136, 50, 14},
    {IDC_STATIC, ControlKind::groupBox, QT_TRANSLATE_NOOP("Dialog", "種別"), 0, 8, 3, 59, 42},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_HORSE_NAME,
    .x = 15, .y = 15, .cx = 170, .cy = 159,
    .caption = QT_TRANSLATE_NOOP("Dialog", "馬名入力ダイアログ"),
    .fontName = "System",
    .fontPoints = 14,
    .controls = kControls,
};

bool IsCategory(int category)
{
    return CategoryFromInt(category).has_value();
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
      m_nCategory(pDoc->Profile().GetInt(kWindowInfoSection, kCategoryKey, 0)),
      m_picker(*this, *pDoc, IDC_HORSE_NAME, IDC_CANDIDATES, CHorsePicker::PickRule::selectionWins)
{
    if (!IsCategory(m_nCategory))
        m_nCategory = 0;
}

CHorseNameDlg::~CHorseNameDlg() = default;

// m_nCategory changes only when this runs to read the controls, not at the click on a radio
// button; OnCategoryClicked relies on that.
void CHorseNameDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    m_picker.ExchangeName(pDX, m_strName);
    DDX_Radio(pDX, IDC_STALLION, m_nCategory);
    DDX_Check(pDX, IDC_TEXT_FILE, m_bTextFile);
    DDX_LBString(pDX, IDC_CANDIDATES, m_strListText);
}

BOOL CHorseNameDlg::OnInitDialog()
{
    m_picker.Attach();
    return CDialog::OnInitDialog();
}

void CHorseNameDlg::OnOK()
{
    // A name that fails the length check stops here, and the dialog stays open.
    if (!UpdateData(TRUE))
        return;
    // The horse's own name for its report, also when it was typed in full width.
    std::string foundName = m_strName;
    // A radio group with no button checked names no file: nothing to look up.
    const std::optional<Category> category = CategoryFromInt(m_nCategory);
    const std::optional<HorseRef> found = category ? m_picker.Find(*category, m_strName, &foundName) : std::nullopt;
    if (!found)
        return;  // refused, or the candidates are the answer; the user may pick one

    // The report way returns without CDialog::OnOK, so the dialog stays open for another horse and
    // the category is not stored in the profile. If the report dialog wrote nothing, the path of
    // an earlier report is kept.
    if (m_bTextFile == 1) {
        CTextOutputDlg report(foundName, m_pDoc, *found);
        report.DoModal();
        if (!report.m_writtenReport.empty())
            m_writtenReport = report.m_writtenReport;
        return;
    }

    m_chosen = found;
    CDialog::OnOK();
    // Stored only after a horse was chosen, so a cancelled dialog leaves the remembered category
    // alone.
    m_pDoc->Profile().WriteInt(kWindowInfoSection, kCategoryKey, m_nCategory);
}

void CHorseNameDlg::OnCandidateChange()
{
    m_nSel = m_picker.List().GetCurSel();
}

void CHorseNameDlg::OnCategoryClicked(int category)
{
    // m_nCategory still holds the category of the last exchange, which is the
    // one the list's content belongs to.
    if (m_nCategory == category)
        return;
    // Say the last exchange read 0: a click on 1 empties the list, and a click back to 0 returns
    // early above, with the list already empty.
    m_picker.Clear();
    m_nSel = -1;
}

// The numbers passed by these three handlers are the buttons' positions in the radio group.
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
