// CPedigreeApp: the program. Start-up sets the dialog colours, registers the
// one document template (CPedigreeDoc, CMainFrame, CPedigreeView) and creates
// the document; the application's own commands are the about box and the help.
#pragma once

#include "GuiMessageBox.h"
#include "ProgramResources.h"
#include "Profile.h"
#include "SessionProfile.h"
#include "WinApp.h"

#include <filesystem>
#include <string>

class CMainFrame;
class CPedigreeDoc;

// What the document and the frame use: it is a base of the application, so it
// is still there while the application's framework part closes the frame
// (which saves its placement) and destroys the document.
struct CPedigreeAppServices {
    explicit CPedigreeAppServices(std::filesystem::path profileFile);

    CProgramResources m_programResources;
    CIniProfile m_profileFile;
    CGuiMessageBox m_messageBox;
    CSessionProfile m_profile;
};

class CPedigreeApp : private CPedigreeAppServices, public CWinApp {
public:
    // The profile is ZENKORA.INI in the user's configuration folder.
    CPedigreeApp();
    // A profile of the caller's choice.
    explicit CPedigreeApp(std::filesystem::path profileFile);
    ~CPedigreeApp() override;

    BOOL InitInstance() override;

    IProfile& Profile() { return m_profile; }
    CPedigreeDoc* GetDocument() const;
    CMainFrame* GetMainFrame() const;

protected:
    // The installed sample database in Windows form, or empty when there is none.
    std::string InstalledSampleDir() const;
    // After the directory message of the start, the environment dialog.
    void OpenEnvironmentAfterDirectoryMessage();
    // Menus, bars and message boxes in a proportional Japanese face.
    static void UseProportionalInterfaceFont();

    void OnAppAbout();
    void OnHelpContents();

    DECLARE_MESSAGE_MAP()
};
