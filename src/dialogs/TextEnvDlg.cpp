/*
 * Edits the report settings as a copy held in the dialog's members. The constructor reads them
 * from the profile and corrects values the controls cannot show, DoDataExchange carries them to
 * and from the controls, and OnOK writes them back once the exchange has succeeded. Cancelling
 * therefore leaves the profile untouched. The file name can be edited only while append mode is
 * checked.
 */
#include "TextEnvDlg.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "Profile.h"
#include "ProfileKeys.h"
#include "Resource.h"

namespace {

constexpr int kMaxFileNameBytes = 12;

// The radio buttons must stay in this order, because their position is the stored value: 三代 is 0,
// 五代 is 2 and 七代 is 4. WS_GROUP on the append box ends their group.
constexpr DialogControl kControls[] = {
    {IDC_GEN3, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "三代"), WS_GROUP, 16, 16, 27, 10},
    {IDC_GEN4, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "四代"), 0, 48, 16, 27, 10},
    {IDC_GEN5, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "五代"), 0, 80, 16, 27, 10},
    {IDC_GEN6, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "六代"), 0, 16, 28, 27, 10},
    {IDC_GEN7, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "七代"), 0, 48, 28, 27, 10},
    {IDC_APPEND, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "追加モード"), WS_GROUP | WS_TABSTOP, 8, 48, 51, 10},
    {IDC_FILE_NAME_LABEL, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "ﾌｧｲﾙ名"), SS_LEFT | WS_GROUP, 9, 61, 26, 8},
    {IDC_FILE_NAME, ControlKind::edit, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_UPPERCASE, 38, 59, 80, 12},
    {IDC_COI, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "近交係数を出力"), WS_GROUP | WS_TABSTOP, 8, 77, 80, 10},
    {IDOK, ControlKind::defPushButton, "&OK", WS_TABSTOP, 12, 95, 45, 14},
    {IDCANCEL, ControlKind::pushButton, "&Cancel", WS_TABSTOP, 69, 95, 45, 14},
    {IDC_STATIC, ControlKind::groupBox, QT_TRANSLATE_NOOP("Dialog", "設定"), 0, 5, 5, 116, 39},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_TEXT_ENVIRONMENT,
    .x = 40, .y = 40, .cx = 126, .cy = 116,
    .caption = QT_TRANSLATE_NOOP("Dialog", "テキスト出力環境"),
    .fontName = "system",
    .fontPoints = 10,
    .controls = kControls,
};

}  // namespace

BEGIN_MESSAGE_MAP(CTextEnvDlg, CDialog)
    ON_BN_CLICKED(IDC_APPEND, OnAppendClicked)
END_MESSAGE_MAP()

CTextEnvDlg::CTextEnvDlg(IProfile& profile, CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_nDataMode(CheckedDataMode(profile.GetInt(kEnvironSection, kDataModeKey, kDefaultDataMode))),
      m_strFileName(profile.GetString(kEnvironSection, kFileNameKey, kDefaultFileName)),
      m_bAppend(profile.GetInt(kEnvironSection, kAppendKey, 0)),
      m_bCoi(profile.GetInt(kEnvironSection, kCoiKey, 0)),
      m_profile(profile)
{
    // A hand-edited depth the report does not offer shows the default one,
    // and only 1 means appending, as the report writer counts it.
    if (m_bAppend != 1)
        m_bAppend = 0;
    // A stored 2 becomes 0 here, and OK then writes that 0 to the profile unless the user checks
    // the box.
    if (m_bCoi != 1)
        m_bCoi = 0;
}

CTextEnvDlg::~CTextEnvDlg() = default;

void CTextEnvDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_GEN3, m_nDataMode);
    DDX_Text(pDX, IDC_FILE_NAME, m_strFileName);
    // When the controls are read, a name over 12 bytes stops the exchange at this point. The two
    // check boxes come after it and keep their former values in m_bAppend and m_bCoi, which
    // OnAppendClicked has to allow for.
    DDV_MaxChars(pDX, m_strFileName, kMaxFileNameBytes);
    DDX_Check(pDX, IDC_APPEND, m_bAppend);
    DDX_Check(pDX, IDC_COI, m_bCoi);
}

BOOL CTextEnvDlg::OnInitDialog()
{
    // The constructor has already reduced m_bAppend to 0 or 1, so it can decide the starting
    // state. Only disabling is needed, as the template creates both controls enabled.
    if (m_bAppend == 0)
        EnableFileName(false);
    return CDialog::OnInitDialog();
}

void CTextEnvDlg::OnAppendClicked()
{
    UpdateData(TRUE);
    // The box itself decides: when a too long name from the profile fails the
    // exchange, m_bAppend is left as it was, and the name must still become
    // editable so that it can be shortened.
    EnableFileName(IsDlgButtonChecked(IDC_APPEND) == BST_CHECKED);
}

void CTextEnvDlg::OnOK()
{
    // A failed exchange keeps the dialog open with nothing written, so the profile never receives
    // part of a refused input.
    if (!UpdateData(TRUE))
        return;
    m_profile.WriteInt(kEnvironSection, kDataModeKey, m_nDataMode);
    // Written even when append mode is off, so the name is there again when the user next turns it
    // on.
    m_profile.WriteString(kEnvironSection, kFileNameKey, m_strFileName);
    m_profile.WriteInt(kEnvironSection, kAppendKey, m_bAppend);
    m_profile.WriteInt(kEnvironSection, kCoiKey, m_bCoi);
    EndDialog(IDOK);
}

// Switches the box and its label together, so that the label is greyed along with the box; a
// control that is not found is passed over.
void CTextEnvDlg::EnableFileName(bool enable)
{
    for (int id : {IDC_FILE_NAME, IDC_FILE_NAME_LABEL}) {
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(enable ? TRUE : FALSE);
    }
}
