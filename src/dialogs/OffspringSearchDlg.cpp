#include "OffspringSearchDlg.h"

#include "DataExchange.h"
#include "DialogTemplate.h"
#include "ModalRun.h"
#include "Profile.h"
#include "ProfileKeys.h"
#include "Resource.h"

#include <utility>

namespace {

constexpr DialogControl kControls[] = {
    {IDOK, ControlKind::defPushButton, "&OK", WS_TABSTOP, 76, 33, 40, 14},
    {IDCANCEL, ControlKind::pushButton, "&Cancel", WS_TABSTOP, 121, 33, 40, 14},
    {IDC_STATIC, ControlKind::groupBox, QT_TRANSLATE_NOOP("Dialog", "検索対象"), 0, 6, 2, 64, 45},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "の産駒を検索します"), SS_LEFT, 88, 20, 73, 8},
    {IDC_TOPIC_NAME, ControlKind::staticText, "", SS_LEFT, 71, 10, 45, 8},
    {IDC_JR_STALLION, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "種牡馬(&0)"), WS_TABSTOP, 12, 12, 45, 10},
    {IDC_JR_BROODMARE, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "繁殖牝馬(&1)"), WS_TABSTOP, 12, 22, 53, 10},
    {IDC_JR_ACTIVE, ControlKind::autoCheckBox, QT_TRANSLATE_NOOP("Dialog", "現役馬(&2)"), WS_TABSTOP, 12, 32, 45, 10},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_OFFSPRING_SEARCH,
    .x = 50, .y = 50, .cx = 168, .cy = 52,
    .caption = QT_TRANSLATE_NOOP("Dialog", "産駒検索"),
    .fontName = "system",
    .fontPoints = 10,
    .controls = kControls,
};

// A box shows whether the scan searches its file. From a hand-edited "JrMode"
// a share can decode to 2 or more (8 gives 2 active horses) or below 0 (a
// negative value); the scan searches the file exactly when the share is above 0.
void DDX_FileBox(CDataExchange* pDX, int nIDC, int& share)
{
    if (pDX->m_bSaveAndValidate) {
        DDX_Check(pDX, nIDC, share);
        return;
    }
    int shown = share > 0 ? 1 : 0;
    DDX_Check(pDX, nIDC, shown);
}

}  // namespace

BEGIN_MESSAGE_MAP(COffspringSearchDlg, CDialog)
END_MESSAGE_MAP()

COffspringSearchDlg::COffspringSearchDlg(IProfile& profile, std::string topicName, CWnd* pParent)
    : CDialog(kTemplate, pParent), m_strTopicName(std::move(topicName)), m_profile(profile)
{
    // Truncating division and a remainder with the dividend's sign, as the
    // scan decodes the value.
    const int mode = profile.GetInt(kEnvironSection, kJrModeKey, kDefaultJrMode);
    m_bActive = mode / 4;
    const int rest = mode % 4;
    m_bBroodmares = rest / 2;
    m_bStallions = rest % 2;
}

COffspringSearchDlg::~COffspringSearchDlg() = default;

void COffspringSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_FileBox(pDX, IDC_JR_STALLION, m_bStallions);
    DDX_FileBox(pDX, IDC_JR_BROODMARE, m_bBroodmares);
    DDX_FileBox(pDX, IDC_JR_ACTIVE, m_bActive);
    DDX_Text(pDX, IDC_TOPIC_NAME, m_strTopicName);
}

void COffspringSearchDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const int mode = 4 * m_bActive + 2 * m_bBroodmares + m_bStallions;
    if (mode == 0) {
        AfxMessageBeep(MB_OK);
        return;
    }
    m_profile.WriteInt(kEnvironSection, kJrModeKey, mode);
    EndDialog(IDOK);
}
