// CWinApp: the application object. It holds the resources, runs start-up
// (InitInstance) and the message loop, owns the document template, routes the
// application-wide commands and opens the help window. One exists at a time.
#pragma once

#include "CmdTarget.h"
#include "Resources.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class CDocument;
class CFrameWnd;
class CHelpWindow;
class CView;
class CWnd;
class QWidget;

// Binds the one document class to its frame and view, by factories.
class CSingleDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    CSingleDocTemplate(UINT nIDResource, DocumentFactory document, FrameFactory frame,
                       ViewFactory view);
    ~CSingleDocTemplate();

    // The first call creates the document, then the frame with its view, and
    // shows the frame; later calls keep both. Null when the frame could not be
    // created (the framework's message has been shown).
    CDocument* OpenDocumentFile();
    // Destroys the frame's window, then the frame, then the document.
    void CloseAllDocuments();

    CDocument* GetDocument() const { return m_document.get(); }
    CFrameWnd* GetFrame() const { return m_frame.get(); }

private:
    UINT m_nIDResource;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CFrameWnd> m_frame;
};

// Where an installed program keeps its data: share/NAME beside the bin folder
// that holds the program NAME (/usr/share/zenkora for /usr/bin/zenkora). Found
// from the program's own path, so an unpacked tree works wherever it lies.
std::filesystem::path AfxInstalledDataFolder();

class CWinApp : public CCmdTarget {
public:
    // The title comes from string AFX_IDS_APP_TITLE; the help file is the
    // program's path with the extension .HLP, or the file of that name in the
    // installed data folder.
    explicit CWinApp(const IResources& resources);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    // Closes the main window and the document; returns the exit code.
    virtual int ExitInstance();
    // InitInstance, then the message loop while the main window lives, then ExitInstance.
    int Run();

    // --- start-up services ---
    // Colours of every dialog and message box of the program.
    void SetDialogBkColor(COLORREF background = RGB(192, 192, 192), COLORREF text = RGB(0, 0, 0));
    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
    CSingleDocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }

    // --- commands of the framework ---
    void OnFileNew();
    void OnAppExit();
    // HELP_INDEX opens the contents of the help file in the help window, the
    // one beside the program first, then the installed one; HELP_QUIT closes
    // it. A missing file is reported.
    void WinHelp(DWORD data, UINT cmd);
    CHelpWindow* GetHelpWindow() const { return m_helpWindow.get(); }

    // --- resources ---
    const IResources& Resources() const { return m_resources; }
    // Null when the resource does not exist.
    HCURSOR LoadCursor(UINT id);
    HCURSOR LoadStandardCursor(UINT idc);

    // Called by the frame when the main window is gone: the message loop ends.
    void OnMainWindowDestroyed(CWnd* window);
    // Brings every command's menu item and toolbar button of the main window up
    // to date, now (UpdateCommandUI) or once the current event is done (PostIdleUpdate).
    void UpdateCommandUI();
    void PostIdleUpdate();

    std::optional<std::pair<COLORREF, COLORREF>> DialogColors() const { return m_dialogColors; }

    CWnd* m_pMainWnd = nullptr;
    std::string m_strAppName;                  // Shift-JIS
    std::filesystem::path m_strHelpFilePath;   // the program's path with ".HLP"
    std::filesystem::path m_installedDataFolder = AfxInstalledDataFolder();
    int m_nCmdShow = SW_SHOWNORMAL;

    DECLARE_MESSAGE_MAP()

private:
    const IResources& m_resources;
    std::unique_ptr<CSingleDocTemplate> m_docTemplate;
    std::unique_ptr<CHelpWindow> m_helpWindow;
    std::map<UINT, std::unique_ptr<QCursor>> m_cursors;
    std::optional<std::pair<COLORREF, COLORREF>> m_dialogColors;
    std::unique_ptr<QObject> m_idleFilter;
    bool m_bIdlePending = false;
    bool m_bRunning = false;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// A string of the program's string table, else of the framework's, as
// Shift-JIS; empty when neither has it.
std::string AfxLoadString(UINT id);

// Gives a dialog or message box the program's dialog colours.
void AfxApplyDialogColors(QWidget& widget);
