// The main window under a real window manager (openbox on a 1024 x 768
// display, see under-window-manager): the normal rectangle kept over
// sessions that end maximized, and windows that fit the screen.
#include "HelpWindow.h"
#include "MainFrame.h"
#include "PedigreeApp.h"
#include "Profile.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

namespace {

// Waits up to two seconds for the window manager to have done what it was asked.
bool WaitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 200 && !done(); ++i)
        QTest::qWait(10);
    return done();
}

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
    QWidget* Start()
    {
        m_app = std::make_unique<CPedigreeApp>(ProfilePath());
        m_app->InitInstance();
        QWidget* window = Window();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(WaitFor([&] { return !window->windowHandle()->frameMargins().isNull(); }))
            << "the window manager frames the window";
        Settle();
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
    // As a user who clicks, then looks: the window manager's answer has come.
    static void Settle() { QTest::qWait(700); }
    void Maximize()
    {
        m_app->GetMainFrame()->ShowWindow(SW_SHOWMAXIMIZED);
        ASSERT_TRUE(WaitFor([&] { return Window()->isMaximized() && Window()->width() > 900; }));
        Settle();
    }
    void Restore()
    {
        m_app->GetMainFrame()->ShowWindow(SW_RESTORE);
        ASSERT_TRUE(WaitFor([&] { return !Window()->isMaximized() && Window()->width() < 900; }));
        Settle();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<CPedigreeApp> m_app;
};

// The first start's frame is (100, 100)-(800, 600); closed maximized, it
// comes back at that size session after session, whether or not it was
// restored in between.
TEST_F(WindowManagerTest, NormalRectangleOfAWindowClosedMaximizedStaysAsItWas)
{
    Start();
    Maximize();
    Stop();
    EXPECT_EQ(Key("size").substr(0, 16), "100,100,800,600,");
    EXPECT_EQ(Key("mode"), "3");

    for (int session = 0; session < 2; ++session) {
        QWidget* window = Start();
        EXPECT_TRUE(window->isMaximized());
        Restore();
        EXPECT_EQ(window->frameGeometry().size(), QSize(700, 500)) << session;
        Maximize();
        Stop();
        EXPECT_EQ(Key("size").substr(0, 16), "100,100,800,600,") << session;
    }

    Start();  // maximized, and closed without a restore
    Stop();
    EXPECT_EQ(Key("size").substr(0, 16), "100,100,800,600,");
}

// The help window on a 1024 x 768 screen: whole on the screen with its
// frame, with the program's icon, and Escape closes it.
TEST_F(WindowManagerTest, HelpWindowFitsTheScreenHasTheIconAndClosesWithEscape)
{
    QWidget* window = Start();
    m_app->m_strHelpFilePath = ZENKORA_HELP_FILE;
    m_app->WinHelp(0, HELP_INDEX);
    CHelpWindow* help = m_app->GetHelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    ASSERT_TRUE(WaitFor([&] { return !help->windowHandle()->frameMargins().isNull(); }));
    Settle();
    const QRect screen = help->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(help->frameGeometry())) << help->frameGeometry().height() << " high";
    // Placed by the program, not left to the window manager's choice: over
    // the middle of the main window, as far as the screen allows.
    const QRect outer = help->frameGeometry();
    EXPECT_NEAR(outer.center().x(), window->frameGeometry().center().x(), 2);
    EXPECT_NEAR(outer.center().y(),
                std::clamp(window->frameGeometry().center().y(), screen.top() + outer.height() / 2,
                           screen.bottom() - outer.height() / 2),
                2);
    ASSERT_FALSE(help->windowIcon().isNull());
    EXPECT_EQ(help->windowIcon().pixmap(32).toImage(), window->windowIcon().pixmap(32).toImage())
        << "the program's icon";

    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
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
