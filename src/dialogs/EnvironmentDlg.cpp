#include "EnvironmentDlg.h"

#include "DataExchange.h"
#include "DialogTemplate.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "ProfileSections.h"
#include "Resource.h"

namespace {

constexpr std::string_view kDefaultDataDir = ".\\dat";
constexpr std::string_view kDefaultTextDir = ".\\text";
constexpr int kMaxDirBytes = 50;

// The directory message of the document's start-up, word for word:
// "ディレクトリエラー"
constexpr std::string_view kDirectoryErrorCaption =
    "\x83\x66\x83\x42\x83\x8c\x83\x4e\x83\x67\x83\x8a\x83\x47\x83\x89\x81\x5b";
// " ディレクトリの指定が間違っています ", a line break, " [ﾌｧｲﾙ(F)]-[環境(E)] で指定してください "
constexpr std::string_view kDirectoryErrorText =
    "\x20\x83\x66\x83\x42\x83\x8c\x83\x4e\x83\x67\x83\x8a\x82\xcc\x8e\x77\x92\xe8\x82\xaa\x8a\xd4"
    "\x88\xe1\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x20"
    "\n"
    "\x20\x5b\xcc\xa7\xb2\xd9\x28\x46\x29\x5d\x2d\x5b\x8a\xc2\x8b\xab\x28\x45\x29\x5d\x20\x82\xc5"
    "\x8e\x77\x92\xe8\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x20";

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
      m_strDataDir(pDoc->Profile().GetString(kEnvironSection, "Dir", kDefaultDataDir)),
      m_strTextDir(pDoc->Profile().GetString(kEnvironSection, "TxtDir", kDefaultTextDir)),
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
    profile.WriteString(kEnvironSection, "Dir", m_strDataDir);
    profile.WriteString(kEnvironSection, "TxtDir", m_strTextDir);
    // Said now rather than by the next command that reads a record.
    if (!m_pDoc->m_horseFiles[0].IsOpen())
        MessageBox(kDirectoryErrorText, kDirectoryErrorCaption, MB_ICONEXCLAMATION | MB_OK);
    EndDialog(IDOK);
}
