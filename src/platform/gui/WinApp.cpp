/*
 * Holds the application object and its document template: start, message loop, shutdown, help,
 * cursors and shared strings. Run calls InitInstance, enters Qt's event loop and leaves it when
 * the main window's destruction calls quit; ExitInstance then closes frame and document. The
 * template creates the document before the frame, whose context points to it, and tears them down
 * in reverse. User input seen by an event filter leads to one delayed refresh of the command
 * states.
 */
#include "WinApp.h"

#include "Document.h"
#include "FrameWnd.h"
#include "FrameworkStrings.h"
#include "GuiMessageBox.h"
#include "HandlerGuard.h"
#include "HelpWindow.h"
#include "InterfaceLanguage.h"
#include "SjisText.h"
#include "View.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace {

CWinApp*& CurrentApp()
{
    // One pointer behind AfxGetApp and its relatives: the constructor sets it and the destructor
    // clears it, so callers must expect null outside that span.
    static CWinApp* app = nullptr;
    return app;
}

// After every keystroke and click the state of the commands may have changed:
// the toolbar buttons are brought up to date once the event is handled.
class IdleFilter : public QObject {
public:
    explicit IdleFilter(CWinApp& app) : m_app(app) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::WindowActivate:
            m_app.PostIdleUpdate();
            break;
        default:
            break;
        }
        // The base class returns false, so the event goes on to its target; the filter only
        // watches.
        return QObject::eventFilter(watched, event);
    }

private:
    CWinApp& m_app;
};

std::filesystem::path DefaultHelpPath()
{
    std::filesystem::path program = QCoreApplication::applicationFilePath().toStdString();
    // Swaps the extension or adds one: /opt/app/prog gives /opt/app/prog.HLP.
    return program.replace_extension(".HLP");
}

}  // namespace

std::filesystem::path AfxInstalledDataFolder()
{
    const std::filesystem::path program = QCoreApplication::applicationFilePath().toStdString();
    // Goes from the program's folder to its sibling share: /usr/bin/prog gives /usr/share/prog.
    return program.parent_path().parent_path() / "share" / program.stem();
}

// --- CSingleDocTemplate ---

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, DocumentFactory document,
                                       FrameFactory frame, ViewFactory view)
    : m_nIDResource(nIDResource),
      m_makeDocument(std::move(document)),
      m_makeFrame(std::move(frame)),
      m_makeView(std::move(view))
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    CloseAllDocuments();
}

CDocument* CSingleDocTemplate::OpenDocumentFile()
{
    // Both parts are kept, so a second call creates nothing and returns the document already open.
    if (!m_document) {
        if (!AfxCallHandler(HandlerKind::create, [this] { m_document = m_makeDocument(); }) ||
            !m_document) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONSTOP);
            return nullptr;
        }
    }
    if (!m_frame) {
        CCreateContext context{m_document.get(), m_makeView};
        bool created = AfxCallHandler(HandlerKind::create, [&] {
            m_frame = m_makeFrame();
            // A frame that fails to load is dropped inside the handler, so the test below treats
            // it like one that was never made.
            if (!m_frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr,
                                    &context))
                m_frame.reset();
        });
        if (!created || !m_frame) {
            m_frame.reset();
            // The document goes as well, so that the next attempt starts from nothing instead of
            // finding half a pair.
            m_document.reset();
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONSTOP);
            return nullptr;
        }
        CWinApp* app = AfxGetApp();
        // Set before InitialUpdateFrame, so that code run by the first update can already find the
        // main window. A main window chosen earlier is kept.
        if (app != nullptr && app->m_pMainWnd == nullptr)
            app->m_pMainWnd = m_frame.get();
        m_frame->InitialUpdateFrame(m_document.get(), TRUE);
    }
    return m_document.get();
}

void CSingleDocTemplate::CloseAllDocuments()
{
    // The frame goes first, as it was created with a plain pointer to the document. Both pointers
    // end up null, so ExitInstance and the destructor may each call this.
    if (m_frame) {
        m_frame->DestroyWindow();
        m_frame.reset();
    }
    m_document.reset();
}

// --- CWinApp ---

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CWinApp::CWinApp(const IResources& resources)
    : m_strHelpFilePath(DefaultHelpPath()), m_resources(resources)
{
    CurrentApp() = this;
    if (std::optional<std::string_view> title = resources.String(AFX_IDS_APP_TITLE))
        m_strAppName = AfxTranslateSjis(kStringTableContext, *title);
    m_idleFilter = std::make_unique<IdleFilter>(*this);
    // The filter is installed only if Qt's application object exists already; made earlier than
    // that, the program would get no refresh after input.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(m_idleFilter.get());
}

CWinApp::~CWinApp()
{
    // The frame may still save its placement; the members of derived classes
    // are gone by now, so what the frame and document use must live in a base.
    if (m_docTemplate)
        m_docTemplate->CloseAllDocuments();
    m_docTemplate.reset();
    m_helpWindow.reset();
    m_idleFilter.reset();
    m_cursors.clear();
    // Carries out the deleteLater requests still waiting, while this object is still the current
    // application.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Leaves the pointer alone if another application object has taken over since.
    if (CurrentApp() == this)
        CurrentApp() = nullptr;
}

int CWinApp::ExitInstance()
{
    if (m_docTemplate)
        m_docTemplate->CloseAllDocuments();
    m_helpWindow.reset();
    return 0;
}

int CWinApp::Run()
{
    // Closing the last window must not end the loop by itself: OnMainWindowDestroyed decides when
    // to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!InitInstance() || m_pMainWnd == nullptr) {
        // Nothing has run yet, but InitInstance may have opened a document before it failed, so
        // the clean-up is done here too.
        ExitInstance();
        return 1;
    }
    m_bRunning = true;
    int code = QApplication::exec();
    m_bRunning = false;
    int exitCode = ExitInstance();
    // A failure code of the event loop wins: 2 from the loop and 3 from ExitInstance give 2, while
    // 0 and 3 give 3.
    return code != 0 ? code : exitCode;
}

void CWinApp::SetDialogBkColor(COLORREF background, COLORREF text)
{
    m_dialogColors = std::make_pair(background, text);
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate)
{
    // There is room for one template: adding another destroys the one before, which closes its
    // frame and document.
    m_docTemplate = std::move(docTemplate);
}

void CWinApp::OnFileNew()
{
    if (m_docTemplate)
        m_docTemplate->OpenDocumentFile();
}

void CWinApp::OnAppExit()
{
    // As the close box: once the command has returned, so no widget dies inside its own signal.
    if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr)
        QMetaObject::invokeMethod(m_pMainWnd->GetSafeHwnd(), "close", Qt::QueuedConnection);
}

void CWinApp::WinHelp(DWORD /*data*/, UINT cmd)
{
    // Every other command opens the contents page, whatever its data.
    if (cmd == HELP_QUIT) {
        if (m_helpWindow)
            m_helpWindow->close();
        return;
    }
    std::optional<std::filesystem::path> file;
    // The English help lies in a folder "en" beside the Japanese one, in the
    // build and where it is installed; without it the Japanese help opens.
    if (AfxInterfaceLanguage() == InterfaceLanguage::english) {
        // The search goes from the language to the place: "en" beside the help path, "en" in the
        // installed folder, then the plain file in the same two places. The first hit wins.
        file = FindFileIgnoringCase(m_strHelpFilePath.parent_path() / "en" / m_strHelpFilePath.filename());
        if (!file)
            file = FindFileIgnoringCase(m_installedDataFolder / "en" / m_strHelpFilePath.filename());
    }
    if (!file)
        file = FindFileIgnoringCase(m_strHelpFilePath);
    if (!file)
        file = FindFileIgnoringCase(m_installedDataFolder / m_strHelpFilePath.filename());
    if (!file) {
        std::string text = AfxLoadString(AFX_IDP_HELP_NOT_FOUND);
        // The path is converted to Shift-JIS like the message it goes into; characters without
        // such a form become "?", so the message can still be shown.
        std::string name = QStringToSjisLossy(QString::fromStdString(m_strHelpFilePath.string()));
        if (auto at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, name);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!m_helpWindow)
        m_helpWindow = std::make_unique<CHelpWindow>();
    m_helpWindow->ShowContents(*file);
}

HCURSOR CWinApp::LoadCursor(UINT id)
{
    auto& slot = m_cursors[id];
    if (!slot) {
        std::optional<QCursor> cursor = m_resources.Cursor(id);
        if (!cursor)
            return nullptr;
        // The map owns the cursor through a pointer, so the handle returned stays valid as more
        // are loaded, until the application goes. An ID without a cursor leaves an empty slot and
        // is looked up again next time.
        slot = std::make_unique<QCursor>(*cursor);
    }
    return slot.get();
}

HCURSOR CWinApp::LoadStandardCursor(UINT idc)
{
    // Only the arrow is asked for; it is kept apart from the program's own IDs.
    auto& slot = m_cursors[0x80000000u | idc];
    if (!slot)
        slot = std::make_unique<QCursor>(Qt::ArrowCursor);
    return slot.get();
}

void CWinApp::OnMainWindowDestroyed(CWnd* window)
{
    if (window != m_pMainWnd)
        return;
    // Cleared before the help closes and the loop ends, so that nothing called from here on
    // reaches the dying window.
    m_pMainWnd = nullptr;
    WinHelp(0, HELP_QUIT);
    QCoreApplication::quit();
}

void CWinApp::UpdateCommandUI()
{
    // Reset before the update, so that input arriving during it can ask for another.
    m_bIdlePending = false;
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd); frame != nullptr && frame->GetSafeHwnd())
        frame->UpdateCommandUI();
}

void CWinApp::PostIdleUpdate()
{
    // An application-wide filter may see one click several times on its way through the widgets;
    // the flag turns them all into one update. Without a filter the application is shutting down.
    if (m_bIdlePending || !m_idleFilter)
        return;
    m_bIdlePending = true;
    // The filter is the timer's context: once it is destroyed the call is dropped, so it cannot
    // reach an application object that is gone.
    QTimer::singleShot(0, m_idleFilter.get(), [this] { UpdateCommandUI(); });
}

CWinApp* AfxGetApp()
{
    return CurrentApp();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}

std::string AfxLoadString(UINT id)
{
    std::optional<std::string_view> text;
    if (CWinApp* app = AfxGetApp())
        text = app->Resources().String(id);
    // The program's own resources come first, so a string there replaces the framework's of the
    // same ID. An ID in neither gives an empty string.
    if (!text)
        text = FrameworkString(id);
    if (!text)
        return {};
    return AfxTranslateSjis(kStringTableContext, *text);
}

void AfxApplyDialogColors(QWidget& widget)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr || !app->DialogColors())
        return;
    auto [background, text] = *app->DialogColors();
    QColor back(GetRValue(background), GetGValue(background), GetBValue(background));
    QColor fore(GetRValue(text), GetGValue(text), GetBValue(text));
    // Starts from the widget's present palette, so that the roles not set below, such as the
    // background of entry fields, keep their colours.
    QPalette palette = widget.palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, back);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, fore);
    widget.setPalette(palette);
}
