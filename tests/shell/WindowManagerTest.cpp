// The main window under a real window manager (openbox on a 1024 x 768
// display, see under-window-manager): the normal rectangle kept over
// sessions that end maximized, and windows that fit the screen.
#include "HelpWindow.h"
#include "MainFrame.h"
#include "PedigreeApp.h"
#include "Profile.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

namespace {

// The window manager answers when it gets the processor: beside a parallel
// sanitizer build that may be seconds. Every step waits for the state it
// expects, for as long as this; only a window manager that never answers
// fails, however loaded the machine.
constexpr int kPatienceMs = 60'000;

// Waits for the window manager to have done what it was asked: true as soon
// as done() holds, false when it still does not after kPatienceMs.
bool WaitFor(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(kPatienceMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool IsFramed(QWidget* window)
{
    return !window->windowHandle()->frameMargins().isNull();
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

xcb_connection_t* Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The window's width on the X server now. Toggled quickly, Qt may keep the
// width of the step before for a while although the server has the new one.
int ServerWidth(QWidget* window)
{
    xcb_connection_t* connection = Connection();
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
        connection, xcb_get_geometry(connection, static_cast<xcb_window_t>(window->winId())), nullptr);
    const int width = reply ? reply->width : -1;
    std::free(reply);
    return width;
}

// Whether the window manager has the window maximized, as the window's
// _NET_WM_STATE on the server says now. The widget's own state changes at
// once when the program asks; this one only when the window manager has
// done it. The round trip also brings every event the window manager sent
// before, which the next turn of the event loop then delivers.
bool WindowManagerHasItMaximized(QWidget* window)
{
    xcb_connection_t* connection = Connection();
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t vertical = Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), state, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    if (!reply)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_atom_t));
    const bool maximized = std::find(atoms, atoms + count, vertical) != atoms + count &&
                           std::find(atoms, atoms + count, horizontal) != atoms + count;
    std::free(reply);
    return maximized;
}

// The first start's frame, from the program's default placement.
const QRect kFirstFrame(QPoint(100, 100), QPoint(799, 599));

class WindowManagerTest : public ::testing::Test {
protected:
    WindowManagerTest() { std::ofstream(ProfilePath()) << "[Environ.]\nDir=" << ZENKORA_SAMPLE_DATA << "\n"; }
    ~WindowManagerTest() override { Stop(); }

    std::filesystem::path ProfilePath() const
    {
        return std::filesystem::path(m_folder.path().toStdString()) / "ZENKORA.INI";
    }
    std::string Key(const char* key)
    {
        CIniProfile profile(ProfilePath());
        return profile.GetString("Window Info.", key, "(none)");
    }
    // Starts the program and waits until the window manager has framed its
    // window and shows it maximized or in its normal rectangle, as the
    // profile says it was left.
    QWidget* Start(bool maximized)
    {
        m_app = std::make_unique<CPedigreeApp>(ProfilePath());
        m_app->InitInstance();
        QWidget* window = Window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, kPatienceMs));
        EXPECT_TRUE(WaitFor([&] { return IsFramed(window); })) << "the window manager frames the window";
        if (maximized)
            EXPECT_TRUE(WaitFor([&] { return IsMaximizedOnScreen(); }))
                << "starts maximized, not " << window->isMaximized() << " " << window->width();
        else
            EXPECT_TRUE(WaitFor([&] {
                return !WindowManagerHasItMaximized(window) && !window->isMaximized() &&
                       window->frameGeometry() == kFirstFrame;
            }))
                << "starts at (100, 100)-(800, 600), not " << window->frameGeometry().x() << ", "
                << window->frameGeometry().y() << " " << window->frameGeometry().width() << " x "
                << window->frameGeometry().height();
        return window;
    }
    void Stop()
    {
        if (!m_app)
            return;
        if (QWidget* window = Window())
            window->close();
        m_app.reset();
    }
    QWidget* Window() { return m_app->GetMainFrame()->GetSafeHwnd(); }
    // Maximized for the window manager, in the window's state and in its
    // size on the server: the window manager's answer has come.
    bool IsMaximizedOnScreen()
    {
        return WindowManagerHasItMaximized(Window()) && Window()->isMaximized() && ServerWidth(Window()) > 900;
    }
    void Maximize()
    {
        m_app->GetMainFrame()->ShowWindow(SW_SHOWMAXIMIZED);
        ASSERT_TRUE(WaitFor([&] { return IsMaximizedOnScreen(); }))
            << "maximized for the window manager " << WindowManagerHasItMaximized(Window()) << ", for Qt "
            << Window()->isMaximized() << ", " << Window()->width() << " wide, X " << ServerWidth(Window());
    }
    // Restored for the window manager and in the window's state, its size
    // the same in Qt and on the server, and its frame again round it.
    void Restore()
    {
        m_app->GetMainFrame()->ShowWindow(SW_RESTORE);
        ASSERT_TRUE(WaitFor([&] {
            return !WindowManagerHasItMaximized(Window()) && !Window()->isMaximized() &&
                   Window()->frameGeometry().size() == kFirstFrame.size() && IsFramed(Window()) &&
                   ServerWidth(Window()) == Window()->width();
        })) << "restored to 700 x 500, not "
            << Window()->frameGeometry().width() << " x " << Window()->frameGeometry().height();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<CPedigreeApp> m_app;
};

// The first start's frame is (100, 100)-(800, 600); closed maximized, it
// comes back at that size session after session, whether or not it was
// restored in between.
TEST_F(WindowManagerTest, NormalRectangleOfAWindowClosedMaximizedStaysAsItWas)
{
    Start(false);
    Maximize();
    Stop();
    EXPECT_EQ(Key("size").substr(0, 16), "100,100,800,600,");
    EXPECT_EQ(Key("mode"), "3");

    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        Start(true);
        Restore();
        Maximize();
        Stop();
        EXPECT_EQ(Key("size").substr(0, 16), "100,100,800,600,") << session;
    }

    Start(true);  // maximized, and closed without a restore
    Stop();
    EXPECT_EQ(Key("size").substr(0, 16), "100,100,800,600,");
}

// The help window on a 1024 x 768 screen: whole on the screen with its
// frame, with the program's icon, and Escape closes it.
TEST_F(WindowManagerTest, HelpWindowFitsTheScreenHasTheIconAndClosesWithEscape)
{
    QWidget* window = Start(false);
    m_app->m_strHelpFilePath = ZENKORA_HELP_FILE;
    m_app->WinHelp(0, HELP_INDEX);
    CHelpWindow* help = m_app->GetHelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help, kPatienceMs));
    ASSERT_TRUE(WaitFor([&] { return IsFramed(help); }));
    const QRect screen = help->screen()->availableGeometry();
    // Placed by the program, not left to the window manager's choice: over
    // the middle of the main window, as far as the screen allows. The frame
    // may come in more than one step, so the place is awaited, then checked.
    const auto centreY = [&] {
        const QRect outer = help->frameGeometry();
        return std::clamp(window->frameGeometry().center().y(), screen.top() + outer.height() / 2,
                          screen.bottom() - outer.height() / 2);
    };
    const auto placed = [&] {
        const QRect outer = help->frameGeometry();
        return screen.contains(outer) && std::abs(outer.center().x() - window->frameGeometry().center().x()) <= 2 &&
               std::abs(outer.center().y() - centreY()) <= 2;
    };
    WaitFor(placed);
    const QRect outer = help->frameGeometry();
    EXPECT_TRUE(screen.contains(outer)) << outer.height() << " high";
    EXPECT_NEAR(outer.center().x(), window->frameGeometry().center().x(), 2);
    EXPECT_NEAR(outer.center().y(), centreY(), 2);
    ASSERT_FALSE(help->windowIcon().isNull());
    EXPECT_EQ(help->windowIcon().pixmap(32).toImage(), window->windowIcon().pixmap(32).toImage())
        << "the program's icon";

    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help, kPatienceMs));
    QTest::keyClick(help->Browser(), Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !help->isVisible(); }));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "run under tests/shell/under-window-manager: no X display\n");
        return 1;
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
