/*
 * Lets the user choose a sire and a dam for a trial mating, each with a name box and a list run by
 * its own CHorsePicker. The constructor fills the names from the last accepted pair in the
 * profile. OK reads the names through the pickers, has FindMating turn them into a pair, and only
 * then sets m_mating, closes the dialog and stores the names.
 */
#include "TrialMatingDlg.h"

#include "DataExchange.h"
#include "DialogTemplate.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "ProfileKeys.h"
#include "Resource.h"
#include "TypedName.h"

namespace {

constexpr int kMaxNameBytes = kMaxLookupNameBytes;

constexpr DialogControl kControls[] = {
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "種牡馬"), SS_LEFT, 8, 6, 88, 8},
    {IDC_MATING_SIRE, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 16, 88, 12},
    // Tab goes from name to name; the lists are reached with Down or a click.
    {IDC_MATING_SIRE_LIST, ControlKind::listBox, "",
     LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT, 8, 32, 88, 100},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬"), SS_LEFT, 104, 6, 88, 8},
    {IDC_MATING_DAM, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 104, 16, 88, 12},
    {IDC_MATING_DAM_LIST, ControlKind::listBox, "",
     LBS_NOTIFY | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT, 104, 32, 88, 100},
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 40, 140, 50, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "ｷｬﾝｾﾙ"), WS_TABSTOP, 110, 140, 50, 14},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_TRIAL_MATING,
    .x = 15, .y = 15, .cx = 200, .cy = 162,
    .caption = QT_TRANSLATE_NOOP("Dialog", "試験配合"),
    .fontName = "System",
    .fontPoints = 14,
    .controls = kControls,
};

}  // namespace

// A double click in either list takes the same path as the OK button, so the other side must also
// give a horse before the dialog closes.
BEGIN_MESSAGE_MAP(CTrialMatingDlg, CDialog)
    ON_LBN_DBLCLK(IDC_MATING_SIRE_LIST, OnOK)
    ON_LBN_DBLCLK(IDC_MATING_DAM_LIST, OnOK)
END_MESSAGE_MAP()

CTrialMatingDlg::CTrialMatingDlg(CPedigreeDoc* pDoc, CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_strSire(pDoc->Profile().GetString(kWindowInfoSection, kMatingSireKey, "")),
      m_strDam(pDoc->Profile().GetString(kWindowInfoSection, kMatingDamKey, "")),
      m_pDoc(pDoc),
      m_sirePicker(*this, *pDoc, IDC_MATING_SIRE, IDC_MATING_SIRE_LIST, CHorsePicker::PickRule::selectionForItsName),
      m_damPicker(*this, *pDoc, IDC_MATING_DAM, IDC_MATING_DAM_LIST, CHorsePicker::PickRule::selectionForItsName)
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
    m_sirePicker.ExchangeName(pDX, m_strSire);
    m_damPicker.ExchangeName(pDX, m_strDam);
}

// The pickers are attached before the base call because that call runs the first data exchange,
// which goes through their ExchangeName.
BOOL CTrialMatingDlg::OnInitDialog()
{
    m_sirePicker.Attach();
    m_damPicker.Attach();
    return CDialog::OnInitDialog();
}

void CTrialMatingDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Without a pair the dialog stays open, and neither m_mating nor the stored names change.
    const std::optional<TrialMating> mating = FindMating(m_sirePicker, m_strSire, m_damPicker, m_strDam);
    if (!mating)
        return;
    m_mating = *mating;
    CDialog::OnOK();
    // The stored names, which the boxes find exactly the next time.
    IProfile& profile = m_pDoc->Profile();
    // The names come from the records found, not from the text typed, and are saved only for an
    // accepted pair, so cancelling keeps the previous ones. The dialog has already been ended
    // here, yet m_pDoc is still used; the dialog object must therefore outlive CDialog::OnOK.
    profile.WriteString(kWindowInfoSection, kMatingSireKey, m_pDoc->RecordName(mating->sire));
    profile.WriteString(kWindowInfoSection, kMatingDamKey, m_pDoc->RecordName(mating->dam));
}
