#include "EnvironmentDlg.h"

#include "DataExchange.h"
#include "DialogTemplate.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "ProfileKeys.h"
#include "Resource.h"

namespace {

constexpr int kMaxDirBytes = 50;

constexpr DialogControl kControls[] = {
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 33, 77, 50, 14},
    {IDCANCEL, ControlKind::pushButton, "Cancel", WS_TABSTOP, 103, 77, 50, 14},
    {IDC_DATA_DIR, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 39, 16, 137, 12},
    {IDC_TEXT_DIR, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 39, 45, 137, 12},
    {IDC_STATIC, ControlKind::staticText, "テキスト出力時のディレクトリ", SS_LEFT, 12, 36, 113, 8},
    {IDC_STATIC, ControlKind::staticText, "データファイルの位置", SS_LEFT, 12, 6, 113, 8},
    {IDC_STATIC, ControlKind::staticText, "末尾に '\\' をつけないで下さい", SS_LEFT, 35, 63, 117, 8},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_ENVIRONMENT,
    .x = 10, .y = 10, .cx = 185, .cy = 97,
    .caption = "環境設定ダイアログ",
    .fontName = "system",
    .fontPoints = 10,
    .controls = kControls,
};

}  // namespace

BEGIN_MESSAGE_MAP(CEnvironmentDlg, CDialog)
END_MESSAGE_MAP()

CEnvironmentDlg::CEnvironmentDlg(CPedigreeDoc* pDoc, CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_strDataDir(pDoc->Profile().GetString(kEnvironSection, kDataDirKey, kDefaultDataDir)),
      m_strTextDir(pDoc->Profile().GetString(kEnvironSection, kTextDirKey, kDefaultTextDir)),
      m_pDoc(pDoc)
{
}

CEnvironmentDlg::~CEnvironmentDlg() = default;

void CEnvironmentDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DATA_DIR, m_strDataDir);
    DDV_MaxChars(pDX, m_strDataDir, kMaxDirBytes);
    DDX_Text(pDX, IDC_TEXT_DIR, m_strTextDir);
    DDV_MaxChars(pDX, m_strTextDir, kMaxDirBytes);
}

void CEnvironmentDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Both directories take effect at once, whether or not they changed.
    m_pDoc->ReopenHorseFiles(m_strDataDir, m_strTextDir);
    IProfile& profile = m_pDoc->Profile();
    profile.WriteString(kEnvironSection, kDataDirKey, m_strDataDir);
    profile.WriteString(kEnvironSection, kTextDirKey, m_strTextDir);
    // Said now rather than by the next command that reads a record.
    if (!m_pDoc->m_horseFiles[0].IsOpen())
        m_pDoc->ShowDirectoryMessage();
    EndDialog(IDOK);
}
