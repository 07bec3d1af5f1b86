// The frame, its bars and view, and the application: command routing, update
// handlers on menu items and toolbar buttons, prompts, exceptions that leave
// a handler, placement, help, capture and cursors.
#include "ControlBars.h"
#include "Document.h"
#include "FileException.h"
#include "FrameWnd.h"
#include "HelpWindow.h"
#include "ModalRecorder.h"
#include "QtPrinters.h"
#include "TestResources.h"
#include "View.h"
#include "WinApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>

#include <fstream>
#include <new>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Commands handled by: 201 every target, 202 document, frame and application,
// 203 frame and application, 204 the application alone.
constexpr UINT ID_ALL = 201;
constexpr UINT ID_DOC_UP = 202;
constexpr UINT ID_FRAME_UP = 203;
constexpr UINT ID_APP_ONLY = 204;
constexpr UINT ID_FILE_ERROR = 205;
constexpr UINT ID_NO_MEMORY = 206;
constexpr UINT ID_GUARDED = 207;  // a command whose update handler disables it

using Log = std::vector<std::string>;

// A base class because bases are built in the order they are declared: the resources exist before
// CWinApp's constructor takes them. As a member of CTestApp they would be built after CWinApp.
struct CTestResourcesHolder {
    CTestResources m_testResources;
};

class CTestApp : private CTestResourcesHolder, public CWinApp {
public:
    explicit CTestApp(Log& log) : CWinApp(m_testResources), m_log(log) {}
    void OnCommand() { m_log.push_back("application"); }

private:
    Log& m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_ALL, OnCommand)
    ON_COMMAND(ID_DOC_UP, OnCommand)
    ON_COMMAND(ID_FRAME_UP, OnCommand)
    ON_COMMAND(ID_APP_ONLY, OnCommand)
END_MESSAGE_MAP()

// A document that takes part in routing: it is also a command target.
class CTestDocument : public CDocument, public CCmdTarget {
public:
    explicit CTestDocument(Log& log) : m_log(log) {}
    void OnCommand() { m_log.push_back("document"); }

private:
    Log& m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDocument, CCmdTarget)
    ON_COMMAND(ID_ALL, OnCommand)
    ON_COMMAND(ID_DOC_UP, OnCommand)
END_MESSAGE_MAP()

class CTestView : public CView {
public:
    explicit CTestView(Log& log) : m_log(log) {}

    bool m_bCanSave = false;
    bool m_bThrowInPaint = false;
    CPoint m_lastClick{-1, -1};

    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        // The class background is white and OnDraw paints nothing, so a white pixel in a grabbed
        // picture comes from the background step, even when OnDraw throws.
        cs.windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, RGB(255, 255, 255));
        return CView::PreCreateWindow(cs);
    }
    void OnDraw(CDC*) override
    {
        if (m_bThrowInPaint)
            throw CFileException(CFileException::hardIO, "/x/b0.pro", "Input/output error", EIO);
    }

protected:
    void OnCommand() { m_log.push_back("view"); }
    void OnSave() { m_log.push_back("save"); }
    void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bCanSave); }
    void OnUpdateGuarded(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnFileError()
    {
        throw CFileException(CFileException::hardIO, "/x/b1.pro", "Input/output error", EIO,
                             CFileException::Access::write);
    }
    void OnNoMemory() { throw std::bad_alloc(); }
    void OnLButtonDown(UINT, CPoint point)
    {
        m_lastClick = point;
        throw CFileException(CFileException::badSeek, "/x/b2.pro", "Invalid argument", EINVAL);
    }
    void OnDestroy() { m_log.push_back("view destroyed"); }

private:
    Log& m_log;
    DECLARE_MESSAGE_MAP()
};

// ID_GUARDED shares OnSave with ID_TEST_SAVE, so a guarded command that ran after all would leave
// "save" in the log. OnUpdateGuarded disables it whatever m_bCanSave says.
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_ALL, OnCommand)
    ON_COMMAND(ID_TEST_SAVE, OnSave)
    ON_UPDATE_COMMAND_UI(ID_TEST_SAVE, OnUpdateSave)
    ON_COMMAND(ID_GUARDED, OnSave)
    ON_UPDATE_COMMAND_UI(ID_GUARDED, OnUpdateGuarded)
    ON_COMMAND(ID_FILE_ERROR, OnFileError)
    ON_COMMAND(ID_NO_MEMORY, OnNoMemory)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
public:
    explicit CTestFrame(Log& log) : m_log(log) {}
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    // Style bits to take away from the frame. PreCreateWindow reads them, so they must be set
    // after the object is constructed and before its window is created; 0 leaves the style
    // untouched.
    DWORD m_dwRemoveStyle = 0;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.style &= ~m_dwRemoveStyle;
        return CFrameWnd::PreCreateWindow(cs);
    }

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        // The base part comes first and its failure is passed on as -1. The bars follow in one
        // short-circuit chain, so the first step that fails skips the rest and refuses the window
        // with the same -1.
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        static constexpr UINT buttons[] = {ID_TEST_OPEN, ID_SEPARATOR, ID_TEST_SAVE, ID_ALL};
        static constexpr UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
        if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadBitmap(IDR_TEST) ||
            !m_wndToolBar.SetButtons(buttons, 4) || !m_wndStatusBar.Create(this) ||
            !m_wndStatusBar.SetIndicators(panes, 3))
            return -1;
        // The indexes refer to the three panes SetIndicators has just made, hence the order. Pane
        // 0 stretches; panes 1 and 2 are fixed at 120 and 60.
        m_wndStatusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 0);
        m_wndStatusBar.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 120);
        m_wndStatusBar.SetPaneInfo(2, ID_SEPARATOR, SBPS_NORMAL, 60);
        return 0;
    }
    void OnCommand() { m_log.push_back("frame"); }
    void OnDestroy() { m_log.push_back("frame destroyed"); }

private:
    Log& m_log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_ALL, OnCommand)
    ON_COMMAND(ID_DOC_UP, OnCommand)
    ON_COMMAND(ID_FRAME_UP, OnCommand)
END_MESSAGE_MAP()

class FrameTest : public ::testing::Test {
protected:
    // The template holds three factories, and OnFileNew uses them to make document, frame and view
    // before the test body starts. The styles are handed over inside the frame factory, while the
    // frame has no window yet. removeStyle is captured by value since it is a parameter, gone once
    // the constructor ends, while the template keeps the lambda.
    explicit FrameTest(DWORD removeStyle = 0)
    {
        app.AddDocTemplate(std::make_unique<CSingleDocTemplate>(
            IDR_TEST, [this] { return std::make_unique<CTestDocument>(log); },
            [this, removeStyle] {
                auto frame = std::make_unique<CTestFrame>(log);
                frame->m_dwRemoveStyle = removeStyle;
                return frame;
            },
            [this] { return std::make_unique<CTestView>(log); }));
        app.OnFileNew();
    }

    CTestFrame& Frame() { return *static_cast<CTestFrame*>(app.GetDocTemplate()->GetFrame()); }
    CTestView& View() { return *static_cast<CTestView*>(Frame().GetActiveView()); }
    QMenu* Menu(int index) { return Frame().MenuBar()->actions().at(index)->menu(); }
    // Finds the button through the action the frame keeps for the command. This works because the
    // toolbar shows that same QAction; widgetForAction returns null for an action the toolbar does
    // not hold.
    QWidget* ToolButton(UINT id)
    {
        return Frame().m_wndToolBar.ToolBar()->widgetForAction(Frame().CommandAction(id));
    }

    // Declared before app, which keeps a reference to it: members are destroyed in reverse order,
    // so windows that go down with the application can still write to the log.
    Log log;
    CTestApp app{log};
};

// Each ID in turn is missing from one more map at the front of the route. With ID_FRAME_UP, view
// and document have no entry, the frame logs "frame", and the application, which also has an
// entry, must stay silent: the whole log is compared, so a second handler would show.
TEST_F(FrameTest, CommandsGoToViewThenDocumentThenFrameThenApplication)
{
    const std::pair<UINT, const char*> cases[] = {
        {ID_ALL, "view"}, {ID_DOC_UP, "document"}, {ID_FRAME_UP, "frame"}, {ID_APP_ONLY, "application"}};
    for (const auto& [id, target] : cases) {
        log.clear();
        Frame().RunCommand(id);
        EXPECT_EQ(log, Log{target}) << "command " << id;
    }
}

TEST_F(FrameTest, UpdateHandlersEnableMenuItemAndToolbarButtonTogether)
{
    QAction* save = Frame().CommandAction(ID_TEST_SAVE);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(ToolButton(ID_TEST_SAVE)->isEnabled());

    // After any command the state is asked again.
    View().m_bCanSave = true;
    // ID_ALL has nothing to do with saving, so the new state comes from the refresh after the
    // command and not from its handler.
    Frame().RunCommand(ID_ALL);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(ToolButton(ID_TEST_SAVE)->isEnabled());

    // And before a menu opens.
    View().m_bCanSave = false;
    emit Menu(0)->aboutToShow();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(ToolButton(ID_TEST_SAVE)->isEnabled());

    // And once the program is idle after input.
    View().m_bCanSave = true;
    // The update is only posted here; the state changes once processEvents lets the event loop
    // deliver it.
    app.PostIdleUpdate();
    QCoreApplication::processEvents();
    EXPECT_TRUE(save->isEnabled());
}

TEST_F(FrameTest, CommandsWithoutHandlerOrDisabledDoNotRun)
{
    EXPECT_FALSE(Frame().CommandAction(ID_TEST_HIDDEN)->isEnabled()) << "nothing handles it";
    EXPECT_FALSE(Frame().CommandAction(ID_TEST_OPEN)->isEnabled());
    // Both IDs lead to OnSave, so an empty log proves that neither got through: one is refused by
    // OnUpdateGuarded, the other because m_bCanSave is still false.
    Frame().RunCommand(ID_GUARDED);
    Frame().RunCommand(ID_TEST_SAVE);
    EXPECT_TRUE(log.empty()) << "a command runs only while its update handler enables it";
    View().m_bCanSave = true;
    // Nothing refreshes the action between setting the flag and this call, so RunCommand has to
    // ask the update handler itself and not rely on the action's last state.
    Frame().RunCommand(ID_TEST_SAVE);
    EXPECT_EQ(log, Log{"save"});
}

TEST_F(FrameTest, ExceptionLeavingACommandBecomesTheFrameworkMessageAndTheProgramGoesOn)
{
    const std::pair<UINT, const char*> cases[] = {
        {ID_FILE_ERROR, "ファイルに書き込めませんでした。\nファイル「/x/b1.pro」: 入出力エラーです"},
        {ID_NO_MEMORY, "実行するためのﾒﾓﾘが足りません。"},
    };
    for (const auto& [id, text] : cases) {
        ModalRecorder recorder;
        log.clear();
        Frame().RunCommand(id);
        ASSERT_EQ(recorder.boxes.size(), 1u);
        // The exception carries the English "Input/output error", yet the box is expected in
        // Japanese: the text is worded from the error and not copied from the exception's string.
        EXPECT_EQ(recorder.boxes[0].text, text);
        EXPECT_EQ(recorder.boxes[0].caption, "テスト");
        EXPECT_EQ(recorder.boxes[0].type, MB_OK | MB_ICONSTOP);
        Frame().RunCommand(ID_ALL);
        EXPECT_EQ(log, Log{"view"});
    }
}

TEST_F(FrameTest, ExceptionInAMouseHandlerIsAnInternalErrorAndInAPaintIsSwallowed)
{
    ModalRecorder recorder;
    View().SendMouse(MessageKind::lButtonDown, MK_LBUTTON, CPoint(5, 7));
    EXPECT_EQ(View().m_lastClick, CPoint(5, 7));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "ファイルを読み込めませんでした。\nファイル「/x/b2.pro」: 引数が不正です");

    View().m_bThrowInPaint = true;
    // grab renders the widget at once, so OnDraw runs and throws inside this call. The recorder is
    // still the one from the click, and its count staying at 1 means the paint error opened no
    // box.
    QImage image = View().GetSafeHwnd()->grab().toImage();
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255)) << "the class background was painted";
}

TEST_F(FrameTest, MenusComeFromTheResourceWithMnemonicsAndAccelerators)
{
    QMenuBar* bar = Frame().MenuBar();
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("ﾌｧｲﾙ(&F)"));
    QList<QAction*> items = Menu(0)->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("開く(&O)"));
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("保存(&S)"));
    EXPECT_TRUE(items[2]->shortcut().isEmpty());
    // An accelerator without a menu item still belongs to the window.
    QAction* hidden = Frame().CommandAction(ID_TEST_HIDDEN);
    EXPECT_EQ(hidden->shortcut(), QKeySequence(Qt::Key_F5));
    // Qt lets a shortcut fire only if its action belongs to a widget. This one hangs in no menu,
    // so it has to be added to the frame's window directly.
    EXPECT_TRUE(Frame().GetSafeHwnd()->actions().contains(hidden));
}

TEST_F(FrameTest, StatusPanesTakeTheirWidthsAndPaneZeroShowsPrompts)
{
    CStatusBar& status = Frame().m_wndStatusBar;
    EXPECT_EQ(Frame().GetDescendantWindow(AFX_IDW_STATUS_BAR), &status);
    // Of the 600 pixels the fixed panes take 120 + 60 = 180, which leaves about 420 for pane 0
    // before margins and spacing; the check for more than 300 allows for those. The window is
    // shown before measuring so that the layout has been applied.
    Frame().GetSafeHwnd()->resize(600, 400);
    Frame().GetSafeHwnd()->show();
    EXPECT_EQ(status.Pane(1)->width(), 120);
    EXPECT_EQ(status.Pane(2)->width(), 60);
    EXPECT_GT(status.Pane(0)->width(), 300) << "pane 0 takes what the others leave";
    EXPECT_EQ(status.GetPaneText(0), "\x91\xd2\x8b\x40\x92\x86") << "待機中";

    // These steps depend on each other: the prompt of ID_TEST_OPEN must be replaced by an empty
    // text for ID_TEST_SAVE, not left standing, and hiding the menu brings the idle text back.
    emit Menu(0)->hovered(Frame().CommandAction(ID_TEST_OPEN));
    EXPECT_EQ(SjisToUtf8(status.GetPaneText(0)), "開きます");
    emit Menu(0)->hovered(Frame().CommandAction(ID_TEST_SAVE));
    EXPECT_EQ(status.GetPaneText(0), "") << "no string of that ID";
    emit Menu(0)->aboutToHide();
    EXPECT_EQ(SjisToUtf8(status.GetPaneText(0)), "待機中");

    status.SetPaneText(2, "\x95\x83");  // 父
    EXPECT_EQ(status.Pane(2)->text(), QStringLiteral("父"));
}

TEST_F(FrameTest, BarCommandsShowAndHideTheBarsWithACheckMark)
{
    Frame().GetSafeHwnd()->show();
    QAction* item = Frame().CommandAction(ID_VIEW_TOOLBAR);
    CWnd* toolbar = Frame().GetDescendantWindow(AFX_IDW_TOOLBAR);
    ASSERT_EQ(toolbar, &Frame().m_wndToolBar);
    EXPECT_TRUE(item->isChecked());
    Frame().RunCommand(ID_VIEW_TOOLBAR);
    EXPECT_EQ(toolbar->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_FALSE(item->isChecked());
    Frame().RunCommand(ID_VIEW_TOOLBAR);
    EXPECT_NE(toolbar->GetStyle() & WS_VISIBLE, 0u);
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(Frame().CommandAction(ID_VIEW_STATUS_BAR)->isChecked());
}

TEST_F(FrameTest, TitleCarriesTheDocumentOnlyWithAddToTitle)
{
    EXPECT_EQ(Frame().GetSafeHwnd()->windowTitle(), QStringLiteral("無題 - テスト窓"));
}

// A fixture of its own, because the base constructor already opens the frame and a test body would
// come too late to change the creation style.
class FrameWithoutDocumentTitle : public FrameTest {
protected:
    FrameWithoutDocumentTitle() : FrameTest(FWS_ADDTOTITLE) {}
};

TEST_F(FrameWithoutDocumentTitle, TitleIsTheResourceStringAlone)
{
    EXPECT_EQ(Frame().GetSafeHwnd()->windowTitle(), QStringLiteral("テスト窓"));
}

WINDOWPLACEMENT Placement(CRect normal, UINT show, UINT flags = 0)
{
    WINDOWPLACEMENT wp;
    wp.rcNormalPosition = normal;
    wp.showCmd = show;
    wp.flags = flags;
    wp.ptMinPosition = CPoint(3, 4);
    wp.ptMaxPosition = CPoint(-1, -1);
    return wp;
}

TEST_F(FrameTest, PlacementComesBackAsItWasSet)
{
    struct Case {
        UINT show;
        UINT flags;
    };
    // The two minimized cases differ just in the flag, which says that restoring leads back to the
    // maximized state and so has to survive the round trip.
    for (Case c : {Case{SW_SHOWNORMAL, 0}, Case{SW_SHOWMAXIMIZED, 0}, Case{SW_SHOWMINIMIZED, 0},
                   Case{SW_SHOWMINIMIZED, WPF_RESTORETOMAXIMIZED}}) {
        Frame().ShowWindow(SW_SHOWNORMAL);
        WINDOWPLACEMENT set = Placement(CRect(10, 20, 630, 460), c.show, c.flags);
        ASSERT_TRUE(Frame().SetWindowPlacement(&set));
        Frame().ShowWindow(static_cast<int>(c.show));
        WINDOWPLACEMENT got;
        ASSERT_TRUE(Frame().GetWindowPlacement(&got));
        EXPECT_EQ(got.rcNormalPosition, CRect(10, 20, 630, 460)) << "show " << c.show;
        EXPECT_EQ(got.showCmd, c.show);
        EXPECT_EQ(got.flags, c.flags);
        EXPECT_EQ(got.ptMinPosition, CPoint(3, 4));
        EXPECT_EQ(got.ptMaxPosition, CPoint(-1, -1));
    }
}

TEST_F(FrameTest, PlacementOffEveryScreenMovesOntoTheNearest)
{
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int w = 700;
    const int h = 500;
    struct Case {
        CRect wanted;
        CRect expected;
    };
    // QRect::right() is left + width - 1, while a CRect's right edge lies one past the last pixel,
    // hence the + 1. On a screen of 1920 pixels starting at 0, right() is 1919, the expected right
    // edge 1920 and the left edge 1920 - 700 = 1220.
    const Case cases[] = {
        // Far right and below: moved in against the bottom right corner.
        {CRect(5000, 5000, 5000 + w, 5000 + h),
         CRect(screen.right() + 1 - w, screen.bottom() + 1 - h, screen.right() + 1, screen.bottom() + 1)},
        // Title bar above the screen: moved down to its top.
        {CRect(100, -600, 100 + w, -600 + h), CRect(100, screen.top(), 100 + w, screen.top() + h)},
        // Partly on the screen with its title bar reachable: left as it is.
        {CRect(-300, 50, -300 + w, 50 + h), CRect(-300, 50, -300 + w, 50 + h)},
        // Nothing to show: the default rectangle.
        {CRect(10, 10, 10, 10), CRect(100, 100, 800, 600)},
    };
    for (const Case& c : cases) {
        WINDOWPLACEMENT set = Placement(c.wanted, SW_SHOWNORMAL);
        Frame().SetWindowPlacement(&set);
        WINDOWPLACEMENT got;
        Frame().GetWindowPlacement(&got);
        EXPECT_EQ(got.rcNormalPosition, c.expected)
            << c.wanted.left << "," << c.wanted.top << " on a screen of " << screen.width() << "x" << screen.height();
    }
}

TEST_F(FrameTest, HelpShowsTheFileFoundWhateverItsCaseAndReportsAMissingOne)
{
    QTemporaryDir folder;
    std::filesystem::path dir = folder.path().toStdString();
    // The temporary stream closes at the end of the statement, so the file is complete before
    // WinHelp reads it. Its name is in capitals while the path below asks for "zenkora.HLP", which
    // a case-sensitive file system would not open as it stands.
    std::ofstream(dir / "ZENKORA.HLP") << "<html><head><title>目次</title></head><body>内容</body></html>";
    app.m_installedDataFolder = dir / "share";

    app.m_strHelpFilePath = dir / "zenkora.HLP";
    app.WinHelp(0, HELP_INDEX);
    ASSERT_NE(app.GetHelpWindow(), nullptr);
    EXPECT_TRUE(app.GetHelpWindow()->isVisible());
    EXPECT_EQ(app.GetHelpWindow()->windowTitle(), QStringLiteral("目次"));
    EXPECT_TRUE(app.GetHelpWindow()->Browser()->toPlainText().contains(QStringLiteral("内容")));
    // HELP_QUIT hides the window and keeps the object, which is why GetHelpWindow is still
    // dereferenced afterwards.
    app.WinHelp(0, HELP_QUIT);
    EXPECT_FALSE(app.GetHelpWindow()->isVisible());

    ModalRecorder recorder;
    app.m_strHelpFilePath = dir / "missing.HLP";
    app.WinHelp(0, HELP_INDEX);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "ヘルプ ファイル " + (dir / "missing.HLP").string() + " が見つかりません。");
}

TEST_F(FrameTest, HelpOfAnInstalledProgramIsTakenFromTheDataFolderWhenNoneIsBesideIt)
{
    QTemporaryDir folder;
    const std::filesystem::path bin = std::filesystem::path(folder.path().toStdString()) / "bin";
    const std::filesystem::path share = bin.parent_path() / "share" / "zenkora";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(share);
    std::ofstream(share / "ZENKORA.HLP") << "<html><head><title>installed</title></head></html>";
    app.m_strHelpFilePath = bin / "zenkora.HLP";
    app.m_installedDataFolder = share;
    app.WinHelp(0, HELP_INDEX);
    ASSERT_NE(app.GetHelpWindow(), nullptr);
    EXPECT_EQ(app.GetHelpWindow()->windowTitle(), QStringLiteral("installed"));

    // The same request after a file has appeared beside the program: the lookup is made anew for
    // this call, and the nearer file wins over the installed one.
    std::ofstream(bin / "ZENKORA.HLP") << "<html><head><title>beside</title></head></html>";
    app.WinHelp(0, HELP_INDEX);
    EXPECT_EQ(app.GetHelpWindow()->windowTitle(), QStringLiteral("beside"));
    app.WinHelp(0, HELP_QUIT);
}

TEST_F(FrameTest, CaptureHoldsTheCursorUntilReleased)
{
    Frame().GetSafeHwnd()->show();
    CTestView& view = View();
    QWidget* widget = view.GetSafeHwnd();
    view.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &view);
    SetCursor(app.LoadCursor(IDC_TEST_CURSOR));
    EXPECT_EQ(widget->cursor().hotSpot(), QPoint(23, 15));

    // sendEvent neither queues the event nor takes ownership of it, so one object on the stack can
    // serve for both moves.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
    EXPECT_EQ(widget->cursor().hotSpot(), QPoint(23, 15)) << "kept while the capture is held";

    ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    QCoreApplication::sendEvent(widget, &move);
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor) << "the window class's cursor is back";
}

TEST_F(FrameTest, ClosingTheFrameSendsDestroyToFrameThenViewAndEndsTheMainWindow)
{
    EXPECT_EQ(AfxGetMainWnd(), &Frame());
    Frame().GetSafeHwnd()->show();
    Frame().GetSafeHwnd()->close();
    // Parent before child, the order in which Windows sends WM_DESTROY. The exact match also shows
    // that each is told once.
    EXPECT_EQ(log, (Log{"frame destroyed", "view destroyed"}));
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(Frame().GetSafeHwnd(), nullptr);
    // Widgets released with deleteLater wait for an event loop, which this test does not run, so
    // pending deletions are carried out here while the fixture still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
