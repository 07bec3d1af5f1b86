#include "PedigreeApp.h"

#include "AboutDlg.h"
#include "LockWaitDialog.h"
#include "MainFrame.h"
#include "PedigreeDoc.h"
#include "PedigreeView.h"
#include "ReportFile.h"
#include "Resource.h"
#include "WinPath.h"

#include <QApplication>
#include <QFont>
#include <QTimer>

#include <system_error>

CPedigreeAppServices::CPedigreeAppServices(std::filesystem::path profileFile)
    : m_profileFile(std::move(profileFile)), m_profile(m_profileFile, m_messageBox)
{
}

BEGIN_MESSAGE_MAP(CPedigreeApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_HELP_CONTENTS, OnHelpContents)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
END_MESSAGE_MAP()

CPedigreeApp::CPedigreeApp() : CPedigreeApp(CIniProfile::DefaultPath()) {}

CPedigreeApp::CPedigreeApp(std::filesystem::path profileFile)
    : CPedigreeAppServices(std::move(profileFile)), CWinApp(m_programResources)
{
}

CPedigreeApp::~CPedigreeApp()
{
    // The frame saves its placement and the document closes its files while
    // the profile is still here; then what waits for the profile's lock gets
    // its last chance.
    ExitInstance();
    m_profile.FinishWrites();
    CReportFile::SetLockWait({});
}

BOOL CPedigreeApp::InitInstance()
{
    UseProportionalInterfaceFont();
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    // A report waits for another program's lock with the window alive.
    CReportFile::SetLockWait(AfxWaitForLockWithProgress);
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        IDR_MAINFRAME,
        [this] { return std::make_unique<CPedigreeDoc>(m_profile, m_messageBox, InstalledSampleDir()); },
        [this] { return std::make_unique<CMainFrame>(m_profile); },
        [this] { return std::make_unique<CPedigreeView>(m_profile); }));
    OnFileNew();
    OpenEnvironmentAfterDirectoryMessage();
    return TRUE;
}

void CPedigreeApp::UseProportionalInterfaceFont()
{
    // Under a Japanese locale fontconfig's first choice for the interface is
    // the monospaced IPAGothic, whose Latin letters all take one width; the
    // proportional Japanese faces come first under every locale. The dialogs
    // keep the system font of their templates.
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic"),
                      font.family()});
    QApplication::setFont(font);
}

std::string CPedigreeApp::InstalledSampleDir() const
{
    const std::filesystem::path folder = m_installedDataFolder / "sample" / "dat";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(folder / "b0.pro", ec))
        return {};
    return ToWindowsPath(folder).value_or("");
}

void CPedigreeApp::OpenEnvironmentAfterDirectoryMessage()
{
    // Started from the desktop's menu the program runs in the home folder,
    // where ".\dat" seldom holds the data files. The message sends the user
    // to the environment dialog, so it opens by itself, once the main window
    // is up and placed.
    CPedigreeDoc* doc = GetDocument();
    CMainFrame* frame = GetMainFrame();
    if (doc == nullptr || frame == nullptr || doc->Database().IsOpen(Category::stallion))
        return;
    QTimer::singleShot(0, frame->GetSafeHwnd(), [frame] { frame->RunCommand(ID_ENVIRONMENT); });
}

CPedigreeDoc* CPedigreeApp::GetDocument() const
{
    CSingleDocTemplate* docTemplate = GetDocTemplate();
    return docTemplate != nullptr ? static_cast<CPedigreeDoc*>(docTemplate->GetDocument()) : nullptr;
}

CMainFrame* CPedigreeApp::GetMainFrame() const
{
    CSingleDocTemplate* docTemplate = GetDocTemplate();
    return docTemplate != nullptr ? static_cast<CMainFrame*>(docTemplate->GetFrame()) : nullptr;
}

void CPedigreeApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

void CPedigreeApp::OnHelpContents()
{
    WinHelp(0, HELP_INDEX);
}
