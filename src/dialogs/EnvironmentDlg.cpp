#include "EnvironmentDlg.h"

#include "Controls.h"
#include "DataExchange.h"
#include "DialogTemplate.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "ProfileKeys.h"
#include "RecordLayout.h"
#include "Resource.h"
#include "ShiftJis.h"
#include "SjisText.h"
#include "WinPath.h"

#include <QDir>
#include <QLocale>
#include <QLineEdit>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr int kMaxDirBytes = 50;

// The folder choosers' captions are the labels of their boxes.
constexpr std::string_view kDataDirCaption = QT_TRANSLATE_NOOP("CEnvironmentDlg", "データファイルの位置");
constexpr std::string_view kTextDirCaption = QT_TRANSLATE_NOOP("CEnvironmentDlg", "テキスト出力時のディレクトリ");
constexpr std::string_view kUnnamableFolder = QT_TRANSLATE_NOOP("CEnvironmentDlg", "フォルダ名に使えない文字が含まれています");
constexpr std::string_view kDirectoryErrorCaption = QT_TRANSLATE_NOOP("CEnvironmentDlg", "ディレクトリエラー");
constexpr std::string_view kNoRecordFiles = QT_TRANSLATE_NOOP("CEnvironmentDlg",
                                                              "%1にはデータファイル（b0.pro、b1.pro、b2.pro）がありません。\n"
                                                              "データファイルのあるフォルダを指定してください");
constexpr std::string_view kSomeFilesMissing = QT_TRANSLATE_NOOP("CEnvironmentDlg", "%1には次のデータファイルがありません:\n");

// The six data files that the folder dataDir lacks, in their usual order.
std::vector<std::string_view> MissingDataFiles(const std::string& dataDir)
{
    std::vector<std::string_view> missing;
    for (const auto* names : {&record_layout::kRecordFileNames, &record_layout::kIndexFileNames}) {
        for (std::string_view name : *names) {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(MapWindowsPath(dataDir + "\\" + std::string(name)), ec))
                missing.push_back(name);
        }
    }
    return missing;
}

// Each box has a "参照..." button to its right, for which the dialog is 40
// units wider than the two boxes alone need; it follows its box in the tab order.
// Below the boxes the interface's language: each named in its own language.
constexpr DialogControl kControls[] = {
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 33, 94, 50, 14},
    {IDCANCEL, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "キャンセル"), WS_TABSTOP, 103, 94, 50, 14},
    {IDC_DATA_DIR, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 39, 16, 137, 12},
    {IDC_BROWSE_DATA_DIR, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "参照..."), WS_TABSTOP, 180, 15, 36, 14},
    {IDC_TEXT_DIR, ControlKind::edit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 39, 45, 137, 12},
    {IDC_BROWSE_TEXT_DIR, ControlKind::pushButton, QT_TRANSLATE_NOOP("Dialog", "参照..."), WS_TABSTOP, 180, 44, 36, 14},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "テキスト出力時のディレクトリ"), SS_LEFT, 12, 36, 113, 8},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "データファイルの位置"), SS_LEFT, 12, 6, 113, 8},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "末尾に '\\' をつけないで下さい"), SS_LEFT, 35, 63, 117, 8},
    {IDC_STATIC, ControlKind::staticText, QT_TRANSLATE_NOOP("Dialog", "表示言語"), SS_LEFT, 12, 78, 40, 8},
    {IDC_LANGUAGE_JAPANESE, ControlKind::autoRadioButton, QT_TRANSLATE_NOOP("Dialog", "日本語"), WS_GROUP | WS_TABSTOP,
     56, 77, 70, 10},
    {IDC_LANGUAGE_ENGLISH, ControlKind::autoRadioButton, "English", 0, 130, 77, 60, 10},
};

constexpr DialogTemplate kTemplate{
    .id = IDD_ENVIRONMENT,
    .x = 10, .y = 10, .cx = 225, .cy = 114,
    .caption = QT_TRANSLATE_NOOP("Dialog", "環境設定ダイアログ"),
    .fontName = "system",
    .fontPoints = 10,
    .controls = kControls,
};

// The nearest folder of path that exists, else the home folder.
std::filesystem::path ExistingFolderOf(std::filesystem::path path)
{
    std::error_code ec;
    while (!path.empty() && !std::filesystem::is_directory(path, ec)) {
        if (path == path.parent_path())
            break;
        path = path.parent_path();
    }
    if (path.empty() || !std::filesystem::is_directory(path, ec))
        return QDir::homePath().toStdString();
    return path;
}

// The box holds the path itself: it is shown and read back as the text of
// the line edit, never through Shift-JIS, so that a folder that Shift-JIS
// cannot name ("josé") or names only as a look-alike ("〜" would come back as
// "～") is kept as it is and can be typed as it is. Its length counts as the
// box counts what is typed, in Shift-JIS bytes.
void DDX_Path(CDataExchange* pDX, int nIDC, std::string& utf8Path)
{
    auto* edit = dynamic_cast<CEdit*>(pDX->PrepareEditCtrl(nIDC));
    if (edit == nullptr || edit->LineEdit() == nullptr)
        throw std::logic_error("control " + std::to_string(nIDC) + " is not an edit box");
    if (pDX->m_bSaveAndValidate)
        utf8Path = edit->LineEdit()->text().toStdString();
    else
        edit->LineEdit()->setText(QString::fromStdString(utf8Path));
    DDV_MaxChars(pDX, QStringToSjisLossy(QString::fromStdString(utf8Path)), kMaxDirBytes);
}

}  // namespace

BEGIN_MESSAGE_MAP(CEnvironmentDlg, CDialog)
    ON_BN_CLICKED(IDC_BROWSE_DATA_DIR, OnBrowseDataDir)
    ON_BN_CLICKED(IDC_BROWSE_TEXT_DIR, OnBrowseTextDir)
END_MESSAGE_MAP()

CEnvironmentDlg::CEnvironmentDlg(CPedigreeDoc* pDoc, CWnd* pParent)
    : CDialog(kTemplate, pParent),
      m_strDataDir(pDoc->Profile().GetPath(kEnvironSection, kDataDirKey, kDefaultDataDir)),
      m_strTextDir(pDoc->Profile().GetPath(kEnvironSection, kTextDirKey, kDefaultTextDir)),
      m_pDoc(pDoc)
{
    m_nLanguage = LanguageOfProfile() == InterfaceLanguage::english ? 1 : 0;
}

CEnvironmentDlg::~CEnvironmentDlg() = default;

void CEnvironmentDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Path(pDX, IDC_DATA_DIR, m_strDataDir);
    DDX_Path(pDX, IDC_TEXT_DIR, m_strTextDir);
    DDX_Radio(pDX, IDC_LANGUAGE_JAPANESE, m_nLanguage);
}

BOOL CEnvironmentDlg::OnInitDialog()
{
    const BOOL result = CDialog::OnInitDialog();
    // The folder is what a user comes here to change.
    if (CWnd* box = GetDlgItem(IDC_DATA_DIR)) {
        box->SetFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(box->GetSafeHwnd()))
            edit->selectAll();
    }
    return result;
}

void CEnvironmentDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The folder is checked before anything is taken: one without any record
    // file keeps the dialog open, and the old folder stays in use until OK
    // succeeds; one that lacks only some files is taken, after naming them.
    const std::vector<std::string_view> missing = MissingDataFiles(m_strDataDir);
    const std::string quoted =
        AfxFormatSjis("CEnvironmentDlg", QT_TRANSLATE_NOOP("CEnvironmentDlg", "「%1」"), {QStringToSjisLossy(QString::fromStdString(m_strDataDir))});
    if (std::ranges::all_of(record_layout::kRecordFileNames, [&](std::string_view name) {
            return std::ranges::find(missing, name) != missing.end();
        })) {
        MessageBox(AfxFormatSjis("CEnvironmentDlg", kNoRecordFiles, {quoted}), AfxTranslateSjis("CEnvironmentDlg", kDirectoryErrorCaption),
                   MB_ICONEXCLAMATION | MB_OK);
        if (auto* box = dynamic_cast<CEdit*>(GetDlgItem(IDC_DATA_DIR)); box != nullptr && box->LineEdit() != nullptr) {
            box->SetFocus();
            box->LineEdit()->selectAll();
        }
        return;
    }
    // Both directories take effect at once, whether or not they changed.
    m_pDoc->ReopenHorseFiles(m_strDataDir, m_strTextDir);
    IProfile& profile = m_pDoc->Profile();
    profile.WritePath(kEnvironSection, kDataDirKey, m_strDataDir);
    profile.WritePath(kEnvironSection, kTextDirKey, m_strTextDir);
    if (!missing.empty()) {
        std::string text = AfxFormatSjis("CEnvironmentDlg", kSomeFilesMissing, {quoted});
        for (size_t i = 0; i < missing.size(); ++i)
            text += (i == 0 ? "" : ", ") + std::string(missing[i]);
        MessageBox(text, AfxTranslateSjis("CEnvironmentDlg", kDirectoryErrorCaption), MB_ICONEXCLAMATION | MB_OK);
    }
    TakeLanguage();
    EndDialog(IDOK);
}

InterfaceLanguage CEnvironmentDlg::LanguageOfProfile() const
{
    return ChosenLanguage(m_pDoc->Profile().GetString(kEnvironSection, kLanguageKey, ""), QLocale::system());
}

void CEnvironmentDlg::TakeLanguage()
{
    const InterfaceLanguage chosen = m_nLanguage == 1 ? InterfaceLanguage::english : InterfaceLanguage::japanese;
    if (chosen == LanguageOfProfile())
        return;
    m_pDoc->Profile().WriteString(kEnvironSection, kLanguageKey, std::string(LanguageCode(chosen)));
    // Menus, panes and open windows keep the texts they were made with, so the
    // whole interface changes together at the next start.
    MessageBox(AfxTranslateSjis("CEnvironmentDlg", chosen == InterfaceLanguage::english
                                                       ? QT_TRANSLATE_NOOP("CEnvironmentDlg",
                                                                           "次回の起動から英語で表示します。")
                                                       : QT_TRANSLATE_NOOP("CEnvironmentDlg",
                                                                           "次回の起動から日本語で表示します。")),
               AfxTranslateSjis("Dialog", "表示言語"), MB_OK);
}

void CEnvironmentDlg::OnBrowseDataDir()
{
    BrowseFolder(IDC_DATA_DIR, AfxTranslateSjis("CEnvironmentDlg", kDataDirCaption));
}

void CEnvironmentDlg::OnBrowseTextDir()
{
    BrowseFolder(IDC_TEXT_DIR, AfxTranslateSjis("CEnvironmentDlg", kTextDirCaption));
}

void CEnvironmentDlg::BrowseFolder(int boxId, std::string_view sjisCaption)
{
    auto* box = dynamic_cast<CEdit*>(GetDlgItem(boxId));
    if (box == nullptr || box->LineEdit() == nullptr)
        throw std::logic_error("control " + std::to_string(boxId) + " is not an edit box");
    const std::filesystem::path start = ExistingFolderOf(MapWindowsPath(box->LineEdit()->text().toStdString()));
    const std::optional<std::filesystem::path> chosen = AfxChooseFolder(GetSafeHwnd(), sjisCaption, start);
    if (!chosen)
        return;
    // The box holds the folder as the profile does, in UTF-8 (see DDX_Path);
    // a name that is no UTF-8 could not be stored, so the box keeps what it had.
    const std::optional<std::string> windows = ToWindowsPath(*chosen);
    if (!windows) {
        std::string text = AfxTranslateSjis("CEnvironmentDlg", kUnnamableFolder);
        text += "\n" + QStringToSjisLossy(QString::fromStdString(chosen->string()));
        MessageBox(text, {}, MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    box->LineEdit()->setText(QString::fromStdString(*windows));
    box->SetFocus();
}
