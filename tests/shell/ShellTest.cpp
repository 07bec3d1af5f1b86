// The program as it starts: title, menus, toolbar, status panes, the saved
// placement from one run to the next, help, the about box, a missing data
// directory, and the program started without a display.
#include "ControlBars.h"
#include "TopicAt.h"
#include "Controls.h"
#include "Dialog.h"
#include "FileException.h"
#include "KinshipEngine.h"
#include "HelpWindow.h"
#include "InterfaceLanguage.h"
#include "MainFrame.h"
#include "ModalRecorder.h"
#include "ModalRun.h"
#include "PedigreeApp.h"
#include "PedigreeDoc.h"
#include "ProgramResources.h"
#include "QtPrinters.h"
#include "Resource.h"
#include "TextEnvDlg.h"
#include "Controls.h"
#include "ShiftJis.h"
#include "WinPath.h"

#include <QAction>
#include <QDialog>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QEnterEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <algorithm>
#include <fstream>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <set>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// Another program that took the writers' lock of a folder and then stopped
// (as one stopped with ^Z, or hung): a child process, killed at the end.
class StoppedLockHolder {
public:
    // Forks a child that locks the folder's lock file and then stops itself. The constructor
    // returns once the child has stopped, so the lock is held from the test's next statement on. A
    // child that cannot open or lock the file exits with 1 instead, and the expectation at the end
    // fails.
    explicit StoppedLockHolder(const std::filesystem::path& folder)
    {
        // Built before the fork: in a process with several threads the child may not allocate
        // memory, since another thread could have held the heap's lock at that moment.
        const std::string lockFile = (folder / ".zenkora.lock").string();
        m_pid = ::fork();
        if (m_pid == 0) {
            // A descriptor inherited from a write of the program's own thread
            // at the moment of the fork would hold the lock against this
            // process itself.
            ::close_range(3, ~0U, 0);
            // O_CREAT serves a folder where nobody has locked yet, and flock is content with a
            // read-only descriptor. The descriptor is never closed here, so the lock lasts until
            // the child dies.
            const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CREAT, 0600);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
                ::_exit(1);
            ::raise(SIGSTOP);
            ::_exit(0);
        }
        // WUNTRACED makes waitpid return for a stopped child; without it the call would wait for
        // an exit that never comes. The starting value 0 reads as a normal exit, so a failed
        // waitpid is not mistaken for a stop.
        int status = 0;
        ::waitpid(m_pid, &status, WUNTRACED);  // it holds the lock once it stopped
        EXPECT_TRUE(WIFSTOPPED(status));
    }
    ~StoppedLockHolder() { Release(); }
    // A copy would kill and reap the same process id a second time.
    StoppedLockHolder(const StoppedLockHolder&) = delete;
    StoppedLockHolder& operator=(const StoppedLockHolder&) = delete;

    // Ends the child, and with its last descriptor the kernel drops the lock. SIGKILL works on a
    // stopped process, while a SIGTERM would stay pending until it was continued. Waiting for the
    // child makes sure that the lock is free on return. Tests call this to free the lock early;
    // the destructor's later call then does nothing.
    void Release()
    {
        // Also keeps kill from getting 0 or -1, which would signal the whole process group or
        // every process it may reach.
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        // Once reaped, the id may be given to another process and must not be signalled again.
        m_pid = -1;
    }

private:
    // The child to kill, or -1 when there is none left.
    pid_t m_pid = -1;
};

using Clock = std::chrono::steady_clock;

// Runs the program inside the test process. WriteProfile prepares the profile in a temporary
// folder, Start builds the application and its main window from it, Stop closes the window as a
// user would, and Key then reads what was saved. A test that goes through Start and Stop twice
// sees only what the file carried over.
class ShellTest : public ::testing::Test {
protected:
    // Every test begins with a profile that names the sample data and says nothing of the window,
    // so Start can be called straight away.
    ShellTest() { WriteProfile(""); }
    // Closing the window writes the profile, so it has to happen here, before the members and with
    // them the temporary folder are destroyed.
    ~ShellTest() override { Stop(); }

    // A profile whose data directory is the sample database, and more lines.
    void WriteProfile(const std::string& windowInfo, const std::string& dataDir = ZENKORA_SAMPLE_DATA)
    {
        // Replaces the whole file, including what an earlier run saved. windowInfo must bring its
        // own section header, or its lines would fall under [Environ.]. The temporary stream
        // closes at the end of the statement, so the text is on disk before Start reads it.
        std::ofstream(ProfilePath()) << "[Environ.]\nDir=" << dataDir << "\n" << windowInfo;
    }
    std::filesystem::path ProfilePath() const { return std::filesystem::path(m_folder.path().toStdString()) / "ZENKORA.INI"; }
    std::string Key(const char* key)
    {
        // Opened afresh on each call, so the answer comes from the file and not from the running
        // program's settings. "(none)" tells a missing key from an empty value.
        CIniProfile profile(ProfilePath());
        return profile.GetString("Window Info.", key, "(none)");
    }

    // installed: the data folder of an installed program, none by default.
    CMainFrame& Start(const std::filesystem::path& installed = "/nonexistent")
    {
        // An application still running must be stopped first: the assignment constructs the new
        // one before it destroys the old one.
        m_app = std::make_unique<CPedigreeApp>(ProfilePath());
        m_app->m_strHelpFilePath = ZENKORA_HELP_FILE;
        // Set before InitInstance, because the message about missing data that comes up in there
        // already names the installed sample. The default path keeps a copy installed on the test
        // machine from changing the results.
        m_app->m_installedDataFolder = installed;
        m_app->InitInstance();
        return *m_app->GetMainFrame();
    }
    // As the user closes the window; the application then ends.
    void Stop()
    {
        // Lets the destructor follow a test that has already stopped the program.
        if (!m_app)
            return;
        // After the exit command the frame has no window any more, and then there is nothing to
        // close.
        if (CMainFrame* frame = m_app->GetMainFrame(); frame != nullptr && frame->GetSafeHwnd() != nullptr)
            frame->GetSafeHwnd()->close();
        m_app.reset();
    }
    CMainFrame& Frame() { return *m_app->GetMainFrame(); }
    QWidget* Window() { return Frame().GetSafeHwnd(); }
    CRect Outer()
    {
        // CRect wants the edges just past the window, while QRect::right() is left + width - 1. A
        // window at 100 that is 700 wide therefore gives 800 here and not 799.
        QRect r = Window()->frameGeometry();
        return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    // As the user drags and sizes the window's frame.
    void SetOuter(const CRect& r)
    {
        // move places the outer frame, but resize sets the size without it, so the margins come
        // off. The rectangle 10,20,630,460 is 620 wide outside; with margins of 4 on both sides
        // the window would be resized to 612. The native window handle exists only after Start.
        QMargins frame = Window()->windowHandle()->frameMargins();
        Window()->move(r.left, r.top);
        Window()->resize(r.Width() - frame.left() - frame.right(), r.Height() - frame.top() - frame.bottom());
    }
    // Asks the window's style bit and not Qt's visibility. The id must belong to a window of the
    // frame, as the result is used without a check.
    bool BarVisible(UINT id) { return (Frame().GetDescendantWindow(id)->GetStyle() & WS_VISIBLE) != 0; }

    // Declared before m_app and so destroyed after it: the application never outlives its
    // profile's folder.
    QTemporaryDir m_folder;
    std::unique_ptr<CPedigreeApp> m_app;
};

// Menus, bars and boxes use a proportional Japanese face whatever the
// locale: Latin letters of different widths, not the monospaced IPAGothic.
TEST_F(ShellTest, InterfaceFontIsAProportionalJapaneseFace)
{
    Start();
    // QFontInfo tells the face that was really found, whereas the QFont itself only repeats the
    // one asked for.
    const QFontInfo info(QApplication::font());
    // fontconfig names the face in the locale's language where it can.
    const QStringList proportional = {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                                      QStringLiteral("Noto Sans CJK JP")};
    EXPECT_TRUE(proportional.contains(info.family())) << info.family().toStdString();
    const QFontMetrics metrics(QApplication::font());
    // In a monospaced face both strings would be equally wide and the strict comparison would
    // fail.
    EXPECT_LT(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("MMMM")));
}

TEST_F(ShellTest, TitleIsTheProgramsTitleAlone)
{
    Start();
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("ゼンコラ ZENKORA for Windows"));
    EXPECT_FALSE(Window()->windowIcon().isNull());
}

TEST_F(ShellTest, FourMenusWithTheirItemsMnemonicsAndShortcutsInOrder)
{
    struct Item {
        UINT id;  // ID_SEPARATOR for a separator
        const char* text;
        const char* shortcut;
    };
    struct Popup {
        const char* title;
        std::vector<Item> items;
    };
    // Captions as the menu shows them. The resources keep the key between two marker characters
    // and the shortcut behind a tab; in the menu the first has become "(&K)" and the second the
    // action's own shortcut, which is why the two are listed apart.
    const Popup expected[] = {
        {"ﾌｧｲﾙ(&F)",
         {{ID_PEDIGREE_OPEN, "血統オープン(&K)", "Ctrl+K"},
          {ID_TEXT_OUTPUT, "ファイルに出力(&F)", "Ctrl+F"},
          {ID_SEPARATOR, "", ""},
          {ID_FILE_PRINT, "印刷(&P)...", "Ctrl+P"},
          {ID_FILE_PRINT_PREVIEW, "印刷プレビュー(&V)", ""},
          {ID_SAVE_IMAGE, "画像として保存(&I)...", ""},
          {ID_SEPARATOR, "", ""},
          {ID_DUMP_CSV, "CSVに書き出し(&D)...", ""},
          {ID_CHECK_DATABASE, "データの点検(&C)...", ""},
          {ID_SEPARATOR, "", ""},
          {ID_ENVIRONMENT, "環境(&E)", ""},
          {ID_SEPARATOR, "", ""},
          {ID_APP_EXIT, "終了(&X)", ""}}},
        {"操作(&B)",
         {{ID_TOPIC_MOVE, "トピックの移動(&T)", "F6"},
          {ID_TOPIC_BACK, "トピックを戻す(&R)", "F7"},
          {ID_SEPARATOR, "", ""},
          {ID_FIFTH_SIDE, "５代目の父母切替え(&G)", "F8"},
          {ID_SHOW_CROSS, "クロスを表示(&C)", "Ctrl+C"},
          {ID_OFFSPRING_SEARCH, "産駒検索(&S)", "Ctrl+J"},
          {ID_SEPARATOR, "", ""},
          {ID_TRIAL_MATING, "試験配合(&M)...", "Ctrl+M"},
          {ID_LINES, "父系・牝系(&L)...", "Ctrl+L"},
          {ID_MATING_PLAN, "配合検討(&R)...", "Ctrl+R"},
          {ID_MATING_COMPARE, "配合比較(&H)...", "Ctrl+H"},
          {ID_MATING_GRID, "配合表(&D)...", ""},
          {ID_SHORTLIST, "候補リスト(&O)...", ""},
          {ID_SEPARATOR, "", ""},
          {ID_CARRIER_SEARCH, "血統検索(&B)...", "Ctrl+B"},
          {ID_COI_SHARES, "近交分析(&I)...", "Ctrl+I"},
          {ID_POPULATION, "集団分析(&P)...", "Ctrl+G"},
          {ID_RELATION, "血縁関係(&K)...", "Ctrl+D"}}},
        {"表示(&V)", {{ID_VIEW_TOOLBAR, "ツールバー(&T)", ""}, {ID_VIEW_STATUS_BAR, "ステータス バー(&S)", ""}, {ID_DEEP_CHART, "拡大血統表(&E)", "Ctrl+E"}}},
        {"ﾍﾙﾌﾟ(&H)", {{ID_HELP_CONTENTS, "目次(&H)", "F1"}, {ID_APP_ABOUT, "バージョン情報(&A)...", ""}}},
    };
    Start();
    QList<QAction*> bar = Frame().MenuBar()->actions();
    // An ASSERT, because the loop below indexes four menus; the same holds for the count of items
    // in each menu.
    ASSERT_EQ(bar.size(), 4);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(bar[p]->text(), QString::fromUtf8(expected[p].title));
        QList<QAction*> items = bar[p]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[p].items.size())) << expected[p].title;
        for (int i = 0; i < items.size(); ++i) {
            const Item& want = expected[p].items[static_cast<std::size_t>(i)];
            // Puts the menu and the item's position into each failure of this round.
            SCOPED_TRACE(std::string(expected[p].title) + " item " + std::to_string(i));
            // A separator is compared by kind only; it carries no command id, text or shortcut to
            // look at.
            EXPECT_EQ(items[i]->isSeparator(), want.id == ID_SEPARATOR);
            if (want.id == ID_SEPARATOR)
                continue;
            // The action's data holds the command id, which ties the Qt action to the program's
            // command.
            EXPECT_EQ(items[i]->data().toUInt(), want.id);
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(want.text));
            EXPECT_EQ(items[i]->shortcut().toString(), QString::fromUtf8(want.shortcut));
        }
    }
}

TEST_F(ShellTest, MenuCaptionsAreStoredWithTheKeyMarkers)
{
    CProgramResources resources;
    // Menu 0, item 0 is the command to open a pedigree. Its caption is one string: the text, the
    // key K between the characters 1E and 1F, a half-width kana, a tab and the shortcut. It is
    // compared in Shift-JIS, byte by byte, so that a lost marker shows.
    std::string_view stored = resources.Menu(IDR_MAINFRAME)[0].items[0].caption;
    EXPECT_EQ(*Utf8ToSjis(stored),
              "\x8c\x8c\x93\x9d\x83I\x81[\x83v\x83\x93(\x1eK\x1f\xb9)\tCtrl+K");  // 血統オープン(K ｹ)
    EXPECT_EQ(*Utf8ToSjis(*resources.String(IDR_MAINFRAME)),
              "\x83\x5b\x83\x93\x83\x52\x83\x89 ZENKORA for Windows");  // ゼンコラ
}

TEST_F(ShellTest, ToolbarHasElevenButtonsInFourGroups)
{
    Start();
    QList<QAction*> actions = Frame().ToolBar().ToolBar()->actions();
    // Groups of 5, 2, 3 and 1 buttons make eleven; with the three separators between them the
    // toolbar has 14 actions.
    const std::vector<UINT> expected = {ID_PEDIGREE_OPEN, ID_TRIAL_MATING, ID_MATING_PLAN, ID_TEXT_OUTPUT, ID_FILE_PRINT, ID_SEPARATOR,
                                        ID_TOPIC_MOVE,    ID_TOPIC_BACK,   ID_SEPARATOR,
                                        ID_FIFTH_SIDE,    ID_SHOW_CROSS,   ID_OFFSPRING_SEARCH,
                                        ID_SEPARATOR,     ID_HELP_CONTENTS};
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(expected.size()));
    for (int i = 0; i < actions.size(); ++i) {
        UINT id = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(actions[i]->isSeparator(), id == ID_SEPARATOR) << i;
        if (id == ID_SEPARATOR)
            continue;
        EXPECT_EQ(actions[i]->data().toUInt(), id);
        // value(0) gives an invalid size for an icon without images, so the check fails instead of
        // reading past the end of the list.
        EXPECT_EQ(actions[i]->icon().availableSizes().value(0), QSize(16, 15));
    }
    EXPECT_EQ(Frame().GetDescendantWindow(AFX_IDW_TOOLBAR), &Frame().ToolBar());

    // A line along the lower edge parts the toolbar from the chart.
    QToolBar* bar = Frame().ToolBar().ToolBar();
    // Painted into an image to look at the bottom row, where every seventh pixel is compared with
    // the palette's dark colour. The ASSERT stops at the first miss, so a missing line does not
    // give a failure for each column.
    const QImage image = bar->grab().toImage();
    const QRgb dark = bar->palette().color(QPalette::Dark).rgb();
    for (int x = 0; x < image.width(); x += 7)
        ASSERT_EQ(image.pixel(x, image.height() - 1), dark) << x;
}

// At a scale of 2 the buttons get images drawn at twice the size, not
// smoothed ones: every pixel keeps one of the sixteen colours of the 16-pixel
// image. A disabled button is drawn greyed: grey and white only.
TEST_F(ShellTest, ToolbarImagesAreSharpAtScaleTwoAndGreyedWhenDisabled)
{
    Start();
    const QIcon icon = Frame().CommandAction(ID_PEDIGREE_OPEN)->icon();
    // Both images are brought to the same 32-bit format, so that equal colours are equal numbers
    // in the comparisons below.
    const QImage normal = icon.pixmap(QSize(16, 15), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage sharp = icon.pixmap(QSize(16, 15), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    // The second argument is the device pixel ratio: 16 x 15 at 2.0 must give 32 x 30 real pixels.
    // An icon holding nothing but the small image would come back at 16 x 15, as QIcon does not
    // enlarge pixmaps.
    ASSERT_EQ(sharp.size(), QSize(32, 30));
    // Smoothing mixes neighbouring pixels into new colours, so a single colour outside this set
    // gives away an enlarged image.
    std::set<QRgb> colours;
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x)
            colours.insert(normal.pixel(x, y));
    for (int y = 0; y < sharp.height(); ++y)
        for (int x = 0; x < sharp.width(); ++x)
            ASSERT_TRUE(colours.contains(sharp.pixel(x, y))) << x << "," << y;

    for (const double scale : {1.0, 2.0}) {
        const QImage greyed = icon.pixmap(QSize(16, 15), scale, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        int grey = 0;
        for (int y = 0; y < greyed.height(); ++y) {
            for (int x = 0; x < greyed.width(); ++x) {
                const QRgb c = greyed.pixel(x, y);
                // A transparent pixel shows nothing, whatever colour is stored in it.
                if (qAlpha(c) == 0)
                    continue;
                ASSERT_TRUE(c == qRgb(128, 128, 128) || c == qRgb(255, 255, 255)) << x << "," << y;
                grey += c == qRgb(128, 128, 128);
            }
        }
        // An image left empty or all white would pass the loop above, so some grey is demanded.
        // The bound grows with the area: more than 10 pixels at scale 1, more than 40 at scale 2.
        EXPECT_GT(grey, 10 * scale * scale) << scale;
    }
}

TEST_F(ShellTest, FiveStatusPanesAndTheIdleTextAndPrompts)
{
    Start();
    CStatusBar& status = Frame().StatusBar();
    ASSERT_EQ(status.GetCount(), 5);
    EXPECT_EQ(Frame().GetDescendantWindow(AFX_IDW_STATUS_BAR), &status);
    EXPECT_EQ(status.Pane(1)->width(), 140);
    EXPECT_EQ(status.Pane(2)->width(), 65);
    EXPECT_EQ(status.Pane(3)->width(), 85);
    EXPECT_EQ(status.Pane(4)->width(), 230);  // the coefficient of inbreeding
    // The four fixed panes take 140 + 65 + 85 + 230 = 520 pixels and pane 0 gets the rest. Its
    // width is kept for the comparison after the window has been narrowed.
    int wide = status.Pane(0)->width();
    EXPECT_GT(wide, 100);
    // GetPaneText answers in Shift-JIS. This line compares the bytes themselves; later ones
    // convert to UTF-8 first.
    EXPECT_EQ(status.GetPaneText(0), "\x91\xd2\x8b\x40\x92\x86");  // 待機中

    // A narrower window: pane 0 gives way, the others keep their widths.
    Window()->resize(500, 300);
    EXPECT_LT(status.Pane(0)->width(), wide);
    EXPECT_EQ(status.Pane(1)->width(), 140);
    EXPECT_EQ(status.Pane(3)->width(), 85);

    QMenu* file = Frame().MenuBar()->actions()[0]->menu();
    // The signal is sent by hand while the menu is closed, which tests the way from hovered to
    // pane 0 without any mouse. The real pointer follows further down.
    emit file->hovered(Frame().CommandAction(ID_PEDIGREE_OPEN));
    EXPECT_EQ(SjisToUtf8(status.GetPaneText(0)), "馬名を入力して血統を表示します");
    // Hovering over a command without a prompt must clear the previous one, or pane 0 would
    // describe the wrong command.
    emit file->hovered(Frame().CommandAction(ID_ENVIRONMENT));
    EXPECT_EQ(status.GetPaneText(0), "") << "環境 has no prompt";
    emit file->aboutToHide();
    EXPECT_EQ(SjisToUtf8(status.GetPaneText(0)), "待機中");

    // The mouse over the open menu: each item under it has its prompt, also
    // ファイルに出力, greyed before a horse is chosen; a separator has none.
    file->popup(QPoint(0, 0));
    // The menu has to be laid out before actionGeometry can tell where its items are.
    QCoreApplication::processEvents();
    // Moves the mouse to the middle of an item and handles the events at once, so the text
    // returned is the one this move caused.
    auto pointAt = [&](QAction* action) {
        QTest::mouseMove(file, file->actionGeometry(action).center());
        QCoreApplication::processEvents();
        return SjisToUtf8(status.GetPaneText(0));
    };
    const QList<QAction*> items = file->actions();
    // Makes sure that the item is greyed, as the check of its prompt below is about a disabled
    // command.
    ASSERT_FALSE(Frame().CommandAction(ID_TEXT_OUTPUT)->isEnabled());
    EXPECT_EQ(pointAt(Frame().CommandAction(ID_PEDIGREE_OPEN)), "馬名を入力して血統を表示します");
    EXPECT_EQ(pointAt(Frame().CommandAction(ID_TEXT_OUTPUT)), "テキストファイルに血統表を出力します");
    EXPECT_EQ(pointAt(Frame().CommandAction(ID_FILE_PRINT)), "血統図を印刷します");
    EXPECT_EQ(pointAt(Frame().CommandAction(ID_FILE_PRINT_PREVIEW)), "印刷イメージを表示します");
    EXPECT_EQ(pointAt(Frame().CommandAction(ID_SAVE_IMAGE)), "血統図をPNG、SVG、PDFファイルに保存します");
    EXPECT_EQ(pointAt(Frame().CommandAction(ID_APP_EXIT)), "終了します");
    // Items 0 and 1 are the two commands above the first separator.
    ASSERT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(pointAt(items[2]), "");
    // While the menu is open pane 0 has the whole bar: the prompt of 画像として
    // 保存 is not cut even in this narrow window.
    for (int pane = 1; pane < 5; ++pane)
        EXPECT_TRUE(status.Pane(pane)->isHidden()) << pane;
    // The separator has just cleared pane 0, so the long prompt is brought back before its width
    // is measured.
    pointAt(Frame().CommandAction(ID_SAVE_IMAGE));
    EXPECT_GE(status.Pane(0)->width(), status.Pane(0)->fontMetrics().horizontalAdvance(status.Pane(0)->text()));
    // Hiding the menu ends the prompt and gives the other panes their places back.
    file->hide();
    EXPECT_EQ(SjisToUtf8(status.GetPaneText(0)), "待機中");
    for (int pane = 1; pane < 5; ++pane)
        EXPECT_FALSE(status.Pane(pane)->isHidden()) << pane;
}

// The pointer rests on a toolbar button and then leaves it: pane 0 shows the
// button's prompt and then the idle text again, also after the command ran.
TEST_F(ShellTest, ToolbarPromptLastsWhileThePointerRestsOnTheButton)
{
    Start();
    Window()->show();
    CStatusBar& status = Frame().StatusBar();
    QToolBar* bar = Frame().ToolBar().ToolBar();
    // Sends the enter event straight to the button, so the result does not hang on where the
    // pointer really is. The event carries one point three times: within the button, within the
    // window and on the screen. The button is returned for leave.
    auto rest = [&](UINT id) {
        QWidget* button = bar->widgetForAction(Frame().CommandAction(id));
        const QPointF at(button->rect().center());
        QEnterEvent enter(at, button->mapTo(Window(), at), button->mapToGlobal(at));
        QCoreApplication::sendEvent(button, &enter);
        return button;
    };
    // The counterpart of rest. The event type alone is enough, since a leave event has no
    // position.
    auto leave = [&](QWidget* button) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(button, &event);
    };
    QWidget* help = rest(ID_HELP_CONTENTS);
    // Only a prompt of some kind is asked for here: neither the idle text nor an empty pane.
    EXPECT_NE(SjisToUtf8(status.GetPaneText(0)), "待機中");
    EXPECT_FALSE(status.GetPaneText(0).empty());
    leave(help);
    EXPECT_EQ(SjisToUtf8(status.GetPaneText(0)), "待機中");

    QWidget* open = rest(ID_PEDIGREE_OPEN);
    EXPECT_EQ(SjisToUtf8(status.GetPaneText(0)), "馬名を入力して血統を表示します");
    // The click runs the command, which opens a modal dialog, and mouseClick returns only when
    // that dialog has closed. The recorder must therefore stand ready beforehand to answer it with
    // cancel.
    ModalRecorder cancel([](CDialog&) { return IDCANCEL; });
    QTest::mouseClick(open, Qt::LeftButton);
    leave(open);
    EXPECT_EQ(SjisToUtf8(status.GetPaneText(0)), "待機中") << "after the command ran";
}

// 表示 with the status bar hidden: ツールバー shows its check mark, ステータス
// バー nothing at all where the mark would be (no empty box).
TEST_F(ShellTest, UncheckedViewItemShowsNoMark)
{
    Start();
    // The bar is shown by default, so running the command once hides it and unchecks its item.
    Frame().RunCommand(ID_VIEW_STATUS_BAR);
    QMenu* view = Frame().MenuBar()->actions()[2]->menu();
    view->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    // Taken while the menu is open. The image outlives it, and both checks below read the same
    // picture.
    const QImage image = view->grab().toImage();
    view->hide();
    // The square at the left end of an item's row, two pixels in from each side: a row 20 pixels
    // high gives a square of 16 x 16.
    auto markArea = [&](UINT id) {
        const QRect row = view->actionGeometry(Frame().CommandAction(id));
        return QRect(row.left() + 2, row.top() + 2, row.height() - 4, row.height() - 4);  // inside the frame
    };
    // True when every pixel equals the top left one, that is when nothing is drawn in the area.
    auto uniform = [&](const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != image.pixel(area.topLeft()))
                    return false;
        return true;
    };
    // Shows that the square really covers the place of the mark; without this the next check could
    // pass by looking at the wrong spot.
    EXPECT_FALSE(uniform(markArea(ID_VIEW_TOOLBAR))) << "checked: a mark";
    EXPECT_TRUE(uniform(markArea(ID_VIEW_STATUS_BAR))) << "unchecked: nothing";
}

TEST_F(ShellTest, FirstStartOpensAtTheDefaultPlacementAndCloseWritesIt)
{
    Start();
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(Outer(), CRect(100, 100, 800, 600));
    EXPECT_FALSE(Window()->isMaximized() || Window()->isMinimized());
    EXPECT_TRUE(BarVisible(AFX_IDW_TOOLBAR));
    EXPECT_TRUE(BarVisible(AFX_IDW_STATUS_BAR));
    // The placement is written as the window closes, so the keys can be read only from here on.
    Stop();
    // The first four numbers are the outer rectangle: left, top, right and bottom.
    EXPECT_EQ(Key("size"), "100,100,800,600,0,0,-1,-1");
    // 1 stands for a normal window. The tests below find 3 for a maximized one and 2 for a
    // minimized one, with flag 2 when restoring it leads back to maximized.
    EXPECT_EQ(Key("mode"), "1");
    EXPECT_EQ(Key("flag"), "0");
    EXPECT_EQ(Key("toolbar"), "1");
    EXPECT_EQ(Key("statusbar"), "1");
}

TEST_F(ShellTest, ExitClosesTheWindowOnceTheCommandIsDoneAndSavesThePlacement)
{
    Start();
    Frame().RunCommand(ID_APP_EXIT);
    // The command only asks for the close, and the window goes when events are next handled. Code
    // that still runs after the command thus finds its window alive.
    EXPECT_NE(Frame().GetSafeHwnd(), nullptr) << "not inside the command";
    QCoreApplication::processEvents();
    EXPECT_EQ(Frame().GetSafeHwnd(), nullptr);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    // No Stop was needed: the close itself saved the placement.
    EXPECT_EQ(Key("size"), "100,100,800,600,0,0,-1,-1");
}

TEST_F(ShellTest, PlacementAndHiddenStatusBarComeBackOnTheNextStart)
{
    Start();
    Frame().RunCommand(ID_VIEW_STATUS_BAR);
    // 620 x 440 outside, clearly apart from the default 700 x 500, so a start that ignored the
    // profile would be noticed.
    SetOuter(CRect(10, 20, 630, 460));
    Stop();
    EXPECT_EQ(Key("size"), "10,20,630,460,0,0,-1,-1");
    EXPECT_EQ(Key("statusbar"), "0");

    // Stop destroyed the first application, so all that this one knows comes from the file.
    Start();
    EXPECT_EQ(Outer(), CRect(10, 20, 630, 460));
    EXPECT_FALSE(BarVisible(AFX_IDW_STATUS_BAR));
    EXPECT_TRUE(BarVisible(AFX_IDW_TOOLBAR));
    // The menu's check marks must follow the bars as restored, not the defaults.
    EXPECT_FALSE(Frame().CommandAction(ID_VIEW_STATUS_BAR)->isChecked());
    EXPECT_TRUE(Frame().CommandAction(ID_VIEW_TOOLBAR)->isChecked());
}

TEST_F(ShellTest, MaximizedWindowReopensMaximizedAndRestoresToItsNormalRectangle)
{
    WriteProfile("[Window Info.]\nsize=10,20,630,460,0,0,-1,-1\nmode=1\n");
    Start();
    Window()->showMaximized();
    Stop();
    EXPECT_EQ(Key("mode"), "3");
    // The size saved is the normal rectangle, not the one filling the screen; otherwise the window
    // could never be restored to where it was.
    EXPECT_EQ(Key("size"), "10,20,630,460,0,0,-1,-1");

    Start();
    EXPECT_TRUE(Window()->isMaximized());
    Window()->showNormal();
    // The new geometry arrives with events, so it is read only after they have been handled.
    QCoreApplication::processEvents();
    EXPECT_EQ(Outer(), CRect(10, 20, 630, 460));
}

TEST_F(ShellTest, MinimizedFromMaximizedReopensMinimizedAndRestoresMaximized)
{
    WriteProfile("[Window Info.]\nsize=10,20,630,460,0,0,-1,-1\nmode=2\nflag=2\n");
    Start();
    EXPECT_TRUE(Window()->isMinimized());
    // Qt keeps both state bits together: minimized for now, maximized once restored.
    EXPECT_TRUE(Window()->windowState() & Qt::WindowMaximized);
    Stop();
    EXPECT_EQ(Key("mode"), "2");
    EXPECT_EQ(Key("flag"), "2");
}

// One profile and the window expected from it. windowInfo holds the lines under the [Window Info.]
// header. An empty outer means that no fixed place is expected, only a window that lies wholly on
// the screen at 700 x 500.
struct BadProfileCase {
    const char* name;
    const char* windowInfo;
    CRect outer;
    bool toolbar;
    bool statusbar;
};

// Lets a failure show the case's name instead of its bytes. GoogleTest finds the function through
// the type's namespace, so the two must stay together.
void PrintTo(const BadProfileCase& c, std::ostream* os) { *os << c.name; }

class ShellBadProfile : public ShellTest, public ::testing::WithParamInterface<BadProfileCase> {};

TEST_P(ShellBadProfile, WindowEndsUpVisibleOnTheScreen)
{
    const BadProfileCase& c = GetParam();
    WriteProfile(std::string("[Window Info.]\n") + c.windowInfo);
    Start();
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_FALSE(Window()->isMinimized());
    // The rectangle off the screen is 5000..5700 by 5000..5500, so its size of 700 x 500 has to
    // survive the move.
    if (c.outer == CRect()) {
        // Moved onto the screen whole, at its size.
        QRect screen = Window()->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(Window()->frameGeometry()));
        EXPECT_EQ(Outer().Width(), 700);
        EXPECT_EQ(Outer().Height(), 500);
    } else {
        EXPECT_EQ(Outer(), c.outer);
    }
    EXPECT_EQ(BarVisible(AFX_IDW_TOOLBAR), c.toolbar);
    EXPECT_EQ(BarVisible(AFX_IDW_STATUS_BAR), c.statusbar);
}

// A missing number is taken from the default at its own place: "10,20,630" lacks the bottom and
// gets 600. Without any number, or with an empty rectangle such as 300,300,300,300, the whole
// default applies. Show state 0 must not hide the window, and a bar is hidden by 0 alone, so 7 and
// -1 leave it shown. The last argument makes each name part of the test's name, so names must be
// unique and consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellBadProfile,
    ::testing::Values(
        BadProfileCase{"AsStored", "size=10,20,630,460,0,0,-1,-1\n", {10, 20, 630, 460}, true, true},
        BadProfileCase{"MissingNumbersFromTheDefault", "size=10,20,630\n", {10, 20, 630, 600}, true, true},
        BadProfileCase{"NoNumberAtAll", "size=wide\n", {100, 100, 800, 600}, true, true},
        BadProfileCase{"OffEveryScreen", "size=5000,5000,5700,5500,0,0,-1,-1\n", {}, true, true},
        BadProfileCase{"EmptyRectangle", "size=300,300,300,300,0,0,-1,-1\n", {100, 100, 800, 600}, true, true},
        BadProfileCase{"HiddenShowState", "mode=0\n", {100, 100, 800, 600}, true, true},
        BadProfileCase{"BarValuesOtherThanZeroAndOne", "toolbar=7\nstatusbar=-1\n", {100, 100, 800, 600}, true, true},
        BadProfileCase{"BarsOff", "toolbar=0\nstatusbar=0\n", {100, 100, 800, 600}, false, false}),
    [](const ::testing::TestParamInfo<BadProfileCase>& info) { return std::string(info.param.name); });

// Sizes a hand-edited profile may hold: past the range of int when right
// minus left is taken, or a window of 100,000 pixels. The window comes up no
// larger than the screen and on it.
TEST_F(ShellTest, HandEditedSizeBeyondTheScreensGivesAWindowOnTheScreen)
{
    // In the first size right minus left is 4294967295, twice what an int can hold. The third has
    // its edges swapped, and the difference is just as large below zero.
    for (const char* size : {"-2147483648,0,2147483647,100,0,0,-1,-1", "100,100,100000,100000,0,0,-1,-1",
                             "2147483647,2147483647,-2147483648,-2147483648"}) {
        // Written anew in each round, because the Stop before it saved the corrected placement
        // over the text under test.
        WriteProfile(std::string("[Window Info.]\nsize=") + size + "\n");
        Start();
        const QRect screen = Window()->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(Window()->frameGeometry())) << size;
        Stop();
    }
}

TEST_F(ShellTest, F1OpensTheHelpWindowOnTheContents)
{
    Start();
    Window()->activateWindow();
    // A key shortcut works only in the active window, and activation arrives some time after it
    // was asked for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    QTest::keyClick(Window(), Qt::Key_F1);
    CHelpWindow* help = m_app->GetHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->windowTitle().contains(QStringLiteral("ヘルプ")));
}

TEST_F(ShellTest, AboutBoxShowsNameAndVersionAndOkClosesIt)
{
    Start();
    std::vector<QString> texts;
    // The recorder's function runs while the box is open, and RunCommand returns after the box has
    // closed. texts is therefore complete when it is compared at the end.
    ModalRecorder recorder([&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetTemplateId(), IDD_ABOUTBOX);
        EXPECT_EQ(dlg.GetSafeHwnd()->windowTitle(), QStringLiteral("ZENKORA のバージョン情報"));
        for (QLabel* label : dlg.GetSafeHwnd()->findChildren<QLabel*>()) {
            // A label with a pixmap is the box's icon and is checked for its size; the others are
            // text and are collected in order.
            if (!label->pixmap().isNull())
                EXPECT_EQ(label->pixmap().size(), QSize(32, 32));
            else {
                texts.push_back(label->text());
                EXPECT_GE(label->width(), label->sizeHint().width()) << "shown whole on one line";
            }
        }
        // Enter ends the box by itself, which HasEnded confirms. No button is left to be answered
        // for the user, and the function returns -1.
        dlg.PressEnter();
        EXPECT_TRUE(dlg.HasEnded());
        return -1;
    });
    Frame().RunCommand(ID_APP_ABOUT);
    EXPECT_EQ(texts, (std::vector<QString>{QStringLiteral("ゼンコラ ZENKORA For Windows"), QStringLiteral("Version 100")}));
}

TEST_F(ShellTest, DialogPositionsCountFromTheClientAreaBelowTheMenuBar)
{
    Start();
    QMenuBar* menuBar = Window()->findChild<QMenuBar*>();
    ASSERT_NE(menuBar, nullptr);
    // The point (0, height) of the menu bar is the first one below it, which is the client area's
    // top left corner.
    const QPoint client = menuBar->mapToGlobal(QPoint(0, menuBar->height()));
    ModalRecorder recorder([&](CDialog& dlg) {
        // Template positions are in dialog units, whose size in pixels depends on the dialog's
        // font. An empty rectangle at 22, 22 converts the one point.
        const CRect offset = dlg.MapDialogRect(CRect(22, 22, 22, 22));  // the about box's template position
        EXPECT_EQ(dlg.GetSafeHwnd()->pos(), client + QPoint(offset.left, offset.top));
        return IDOK;
    });
    Frame().RunCommand(ID_APP_ABOUT);
}

TEST_F(ShellTest, MissingRecordFilesGiveOneDirectoryMessageAndTheWindowStillOpens)
{
    QTemporaryDir empty;
    WriteProfile("", empty.path().toStdString());
    ModalRecorder recorder([](CDialog&) { return IDCANCEL; });
    Start();
    // Many files are missing but one message must cover them all. The ASSERT also protects the
    // lines below, which read the first box.
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, "ディレクトリエラー");
    EXPECT_NE(recorder.boxes[0].text.find("[ﾌｧｲﾙ(F)]-[環境(E)]"), std::string::npos);
    EXPECT_EQ(recorder.boxes[0].text.find("サンプル"), std::string::npos);  // no sample installed
    EXPECT_TRUE(Window()->isVisible());
}

// A newcomer's start from the menu, in a folder without data: the message
// names the installed sample, the environment dialog follows by itself, and
// the sample picked in its folder chooser is read at once.
TEST_F(ShellTest, FirstStartWithoutDataLeadsFromTheMessageToTheEnvironmentDialog)
{
    QTemporaryDir empty, installed;
    WriteProfile("", empty.path().toStdString());
    // The folders of an installed program: Start gets the share folder, and the sample is expected
    // beneath it in sample/dat.
    const std::filesystem::path share = std::filesystem::path(installed.path().toStdString()) / "share" / "zenkora";
    const std::filesystem::path sample = share / "sample" / "dat";
    std::filesystem::create_directories(sample);
    for (const auto& file : std::filesystem::directory_iterator(ZENKORA_SAMPLE_DATA))
        std::filesystem::copy_file(file.path(), sample / file.path().filename());

    std::vector<std::string> steps;
    // Stands in for the folder chooser while this object lives: it notes the call and picks the
    // sample folder at once.
    CFolderChooserHookScope chooser([&](std::string_view, const std::filesystem::path&) {
        steps.push_back("folder chooser");
        return std::optional<std::filesystem::path>(sample);
    });
    // Plays the newcomer: the browse button calls the chooser above, and OK accepts the folder it
    // gave. The step is noted before the clicks, which is why the dialog comes before the chooser
    // in the list.
    ModalRecorder recorder([&](CDialog& dlg) {
        steps.push_back("dialog " + std::to_string(dlg.GetTemplateId()));
        EXPECT_TRUE(Window()->isVisible()) << "over the main window";
        static_cast<CButton*>(dlg.GetDlgItem(IDC_BROWSE_DATA_DIR))->Click();
        static_cast<CButton*>(dlg.GetDlgItem(IDOK))->Click();
        return IDCANCEL;
    });
    Start(share);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_NE(recorder.boxes[0].text.find("\n サンプルのデータベースは " + sample.string() + " にあります "),
              std::string::npos) << recorder.boxes[0].text;
    // Start has shown the message only. The environment dialog waits for the event loop, so that
    // it opens over a main window that is already visible.
    EXPECT_TRUE(steps.empty()) << "the dialog waits for the main window";
    QCoreApplication::processEvents();
    EXPECT_EQ(steps, (std::vector<std::string>{"dialog 114", "folder chooser"}));
    EXPECT_TRUE(m_app->GetDocument()->Database().IsOpen(static_cast<Category>(0)));
    // Read from the file, so the choice has been saved already; the folder is stored in its
    // Windows form.
    EXPECT_EQ(CIniProfile(ProfilePath()).GetString("Environ.", "Dir", ""), *ToWindowsPath(sample));
    // F of the book opened starts on the worker as at a start with data,
    // without a window asking for it.
    const auto engine = m_app->GetDocument()->KinshipEngine();
    // IfReady answers null instead of waiting, so the test asks again up to 1000 times with pauses
    // of 5 ms, about 5 seconds, and handles events in between as the running program would.
    for (int i = 0; i < 1000 && engine->IfReady() == nullptr; ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_NE(engine->IfReady(), nullptr);
}

TEST_F(ShellTest, WithTheSampleDatabaseNoMessageAppears)
{
    ModalRecorder recorder;
    Start();
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_TRUE(m_app->GetDocument()->Database().IsOpen(static_cast<Category>(0)));
}

// The configuration folder stops taking writes (here a file takes its
// place, which stops root too): 設定 with seven generations and append mode,
// OK. One message names the profile and the reason, later failures stay
// quiet, and the next report follows the new settings all the same.
TEST_F(ShellTest, SettingsThatCannotBeSavedAreReportedOnceAndStillApply)
{
    const std::filesystem::path folder = std::filesystem::path(m_folder.path().toStdString());
    // A folder of its own below the temporary one, so that it can be taken away while the report's
    // folder next to it stays.
    const std::filesystem::path conf = folder / "conf";
    std::filesystem::create_directory(conf);
    std::filesystem::create_directory(folder / "text");
    std::ofstream(conf / "ZENKORA.INI") << "[Environ.]\nDir=" << ZENKORA_SAMPLE_DATA << "\nTxtDir=" << (folder / "text").string() << "\n";
    ModalRecorder recorder;
    // Built by hand because Start would use the fixture's own profile. Held in m_app, it is still
    // closed by the fixture's destructor.
    m_app = std::make_unique<CPedigreeApp>(conf / "ZENKORA.INI");
    m_app->InitInstance();
    ASSERT_TRUE(recorder.boxes.empty());
    // Only now, after the program has read its settings: the failure is to hit the saving, not the
    // start.
    std::filesystem::remove_all(conf);
    std::ofstream(conf) << "not a folder";

    // The first round changes the settings and gets the message; the second finds them still set
    // and must stay quiet.
    for (int run = 0; run < 2; ++run) {
        // Created anew in each round, so its list of boxes holds the messages of that round alone.
        ModalRecorder settings([&](CDialog& dlg) {
            auto& sevenGenerations = static_cast<CButton&>(*dlg.GetDlgItem(IDC_GEN7));
            auto& append = static_cast<CButton&>(*dlg.GetDlgItem(IDC_APPEND));
            if (run == 0) {
                sevenGenerations.Click();
                append.Click();
            } else {
                // The file is gone, so the check marks can only come from the settings kept in
                // memory.
                EXPECT_EQ(sevenGenerations.GetCheck(), 1) << "the dialog shows what was set";
                EXPECT_EQ(append.GetCheck(), 1);
            }
            dlg.PressEnter();
            return -1;
        });
        CTextEnvDlg dlg(m_app->Profile());
        EXPECT_EQ(dlg.DoModal(), IDOK);
        if (run == 0) {
            ASSERT_EQ(settings.boxes.size(), 1u);
            EXPECT_EQ(settings.boxes[0].text, "設定ファイル「" + (conf / "ZENKORA.INI").string() +
                                                  "」に書き込めません: パスの途中にフォルダでないものがあります"
                                                  "\n変更した設定は、このプログラムを終了するまで有効です。");
            EXPECT_EQ(settings.boxes[0].type, MB_ICONEXCLAMATION | MB_OK);
        } else {
            EXPECT_TRUE(settings.boxes.empty()) << "reported once per session";
        }
    }

    CPedigreeDoc& doc = *m_app->GetDocument();
    // The search gives a match, whose offset is the record number that the report wants. 0 would
    // mean that the sample lacks this horse, and the test stops there.
    const long record = static_cast<long>(HorseRef{Category::stallion, doc.FindHorse(Category::stallion, "silent river").match}.Offset());
    ASSERT_NE(record, 0);
    const std::string path = doc.WriteReportFor(HorseAt(0, record));
    EXPECT_EQ(std::filesystem::path(path).filename(), "PED.TXT") << "append mode";
    std::ifstream in(path);
    std::string first, header;
    std::getline(in, first);
    std::getline(in, header);
    // The number of generations stands just before the line's last character, so the two
    // characters starting three from the end are taken: "07" for seven. A header shorter than
    // three characters would make substr throw.
    EXPECT_EQ(header.substr(header.size() - 3, 2), "07") << header;
}

// A stopped program holding the profile's lock never freezes the window: a
// setting applies at once and reaches the file as soon as the lock comes
// free; a close while it is still held waits at most 2 s, and one message
// says that the settings were not saved.
TEST_F(ShellTest, AStoppedLockHolderNeverFreezesTheWindow)
{
    const std::filesystem::path folder = ProfilePath().parent_path();
    Start();
    ModalRecorder recorder;
    // Belongs to the application and is dead once Stop has run; after that the file is read
    // through a profile of its own.
    IProfile& profile = m_app->Profile();
    {
        StoppedLockHolder holder(folder);
        const auto start = Clock::now();
        // true means that the setting was taken, not that it is on disk. Both calls together must
        // return within half a second although the lock is held throughout.
        EXPECT_TRUE(profile.WriteInt("Environ.", "Gen", 7));
        EXPECT_TRUE(profile.WriteString("Environ.", "Name", "late"));
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
        EXPECT_EQ(profile.GetInt("Environ.", "Gen", 5), 7) << "the setting applies meanwhile";
        EXPECT_EQ(Key("Gen"), "(none)");
        holder.Release();
        const auto freed = Clock::now();
        // Saving happens some time after the lock comes free, so the file is read every 10 ms for
        // up to 5 seconds. Name was set after Gen, which makes its arrival the sign that both are
        // there.
        while (CIniProfile(ProfilePath()).GetString("Environ.", "Name", "") != "late" &&
               Clock::now() - freed < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        CIniProfile file(ProfilePath());
        EXPECT_EQ(file.GetInt("Environ.", "Gen", 5), 7);
        EXPECT_EQ(file.GetString("Environ.", "Name", ""), "late");
    }

    // This one keeps the lock until the end of the test, so the last change cannot reach the file.
    StoppedLockHolder holder(folder);
    EXPECT_TRUE(profile.WriteInt("Environ.", "Gen", 8));
    const auto closing = Clock::now();
    Stop();  // the frame writes its placement as well
    const auto waited = Clock::now() - closing;
    EXPECT_LT(waited, std::chrono::milliseconds(3000));
    // The lower bound shows that the close did give the lock its chance for nearly the full 2
    // seconds; the upper one leaves room for a slow machine.
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, "設定ファイル「" + ProfilePath().string() +
                                          "」に書き込めません: ほかのプログラムがフォルダをロックしたままです"
                                          "\n変更した設定は保存されませんでした。");
    // The 7 from the first half is still in the file, and the 8 was lost as the message says.
    EXPECT_EQ(CIniProfile(ProfilePath()).GetInt("Environ.", "Gen", 5), 7);
}

// A report to append while another program holds the text folder's lock
// waits off the window's thread, in a window that says so and can be
// cancelled: cancelled, nothing is written and the reason is "取り消されました";
// waited for, the report is written once the lock comes free.
TEST_F(ShellTest, AReportWaitsForTheLockInAWindowWithACancel)
{
    const std::filesystem::path folder = ProfilePath().parent_path();
    std::filesystem::create_directory(folder / "text");
    // Replaces the fixture's profile: the report goes to a folder of its own, and it is to be
    // appended.
    std::ofstream(ProfilePath()) << "[Environ.]\nDir=" << ZENKORA_SAMPLE_DATA << "\nTxtDir=" << (folder / "text").string()
                                 << "\nAppend=1\n";
    Start();
    CPedigreeDoc& doc = *m_app->GetDocument();
    const long record = static_cast<long>(HorseRef{Category::stallion, doc.FindHorse(Category::stallion, "silent river").match}.Offset());
    ASSERT_NE(record, 0);

    const std::filesystem::path report = folder / "text" / "ped.txt";
    // Locks the text folder alone; the profile's folder stays free, so the settings play no part
    // in the wait.
    StoppedLockHolder holder(folder / "text");
    std::vector<QString> shown;
    // The hook reads this variable each time it is called, so changing it between the two reports
    // turns the cancel into a wait.
    int answer = QDialog::Rejected;
    // Called with the waiting window in place of the user. It notes the window's text, and when
    // the answer is to wait it first frees the lock. Release returns only after the child is gone,
    // so the report then finds the lock free.
    CModalHookScope hooks(ModalHooks{{}, {}, {}, [&](QDialog& dialog) {
                                         for (const QLabel* label : dialog.findChildren<QLabel*>())
                                             shown.push_back(label->text());
                                         if (answer == QDialog::Accepted)
                                             holder.Release();
                                         return answer;
                                     },
                                     {}});
    try {
        doc.WriteReportFor(HorseAt(0, record));
        // Reached only when the cancelled report returns normally, which would hide the cancel
        // from the caller.
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.UserReason(), "取り消されました");
        EXPECT_EQ(e.m_strFileName, report.string());
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("ロック"))) << shown[0].toStdString();
    // The cancel came before any writing, so not even an empty file may be left behind.
    EXPECT_FALSE(std::filesystem::exists(report));

    answer = QDialog::Accepted;
    EXPECT_EQ(doc.WriteReportFor(HorseAt(0, record)), report.string());
    // The second report had to wait as well: the lock was still held when it began.
    EXPECT_EQ(shown.size(), 2u);
    // More than 1000 bytes: a whole report, not just a file that was created.
    EXPECT_GT(std::filesystem::file_size(report), 1000u);
}

TEST(Program, WithoutADisplaySaysSoInOneLineAndFails)
{
    // Runs the real program as a process of its own, as this one has already chosen its display.
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The platform variable goes too: a test run may set it to a platform that needs no display,
    // and the program would then start after all.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZENKORA_PROGRAM), {});
    // The exit code means something only once the program has ended. One that hangs fails here
    // after 10 seconds.
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_NE(program.exitCode(), 0);
    QString error = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(error.startsWith(QStringLiteral("zenkora: no display"))) << error.toStdString();
    // One line break for the whole output, so nothing else may be printed after the message.
    EXPECT_EQ(error.count(u'\n'), 1);
}

}  // namespace

// The window in English: its title, the menus, the toolbar's tips and the
// status bar's idle prompt, with no Japanese left in any of them.
TEST_F(ShellTest, TheEnglishInterfaceShowsEveryMenuAndPromptInEnglish)
{
    // Chosen before Start, which builds the menus and captions in the language set at that time.
    ASSERT_TRUE(AfxSetInterfaceLanguage(InterfaceLanguage::english));
    Start();
    // Kana, ideographs, full-width forms and half-width kana all lie at 3000 hex or above, and the
    // letters of English text far below.
    const auto japanese = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
    };
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("ZENKORA"));
    QStringList titles;
    for (QAction* menu : Window()->findChild<QMenuBar*>()->actions()) {
        titles << menu->text();
        // Separators are checked along with the commands, and their empty text passes.
        for (QAction* item : menu->menu()->actions())
            EXPECT_FALSE(japanese(item->text())) << item->text().toStdString();
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Pedigree", "&View", "&Help"}));
    for (QAction* button : Window()->findChild<QToolBar*>()->actions())
        EXPECT_FALSE(japanese(button->toolTip())) << button->toolTip().toStdString();
    // Searches all labels of the window for the idle prompt, so the test does not depend on the
    // order of the panes.
    const QList<QLabel*> panes = Window()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(panes.begin(), panes.end(), [](QLabel* l) { return l->text() == QStringLiteral("Ready"); }));
    Stop();
    // The language holds for the whole process, and the other tests expect Japanese captions.
    AfxSetInterfaceLanguage(InterfaceLanguage::japanese);
}

// The help must not fall behind the program: every menu command's caption,
// and every key of the menus and accelerators, is in it.
TEST(HelpFile, NamesEveryMenuCommandAndEveryKey)
{
    std::ifstream file(ZENKORA_HELP_FILE);
    ASSERT_TRUE(file) << ZENKORA_HELP_FILE;
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function and not a string.
    const std::string help((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const CProgramResources resources;
    int commands = 0;
    for (const MenuPopupResource& popup : resources.Menu(IDR_MAINFRAME)) {
        for (const MenuItemResource& item : popup.items) {
            if (item.id == ID_SEPARATOR)
                continue;
            ++commands;
            // "Caption(\x1EK\x1Fｹ)\tCtrl+K": the caption before the keys, and the shortcut.
            const std::string caption(item.caption.substr(0, item.caption.find("(\x1E")));
            EXPECT_NE(help.find(caption), std::string::npos) << caption;
            // What follows the tab is the shortcut as the menu shows it; a command without one has
            // no tab.
            if (const size_t tab = item.caption.find('\t'); tab != std::string_view::npos) {
                EXPECT_NE(help.find(std::string(item.caption.substr(tab + 1))), std::string::npos) << caption;
            }
        }
    }
    // Keeps the test from passing on a menu that came back empty or cut short.
    EXPECT_GE(commands, 17);
    for (const AcceleratorResource& accel : resources.Accelerators(IDR_MAINFRAME)) {
        // Function keys are numbered in sequence, so the code VK_F1 + 5 gives "F6". A letter's key
        // code is its capital letter, which makes 'K' with the control flag "Ctrl+K".
        std::string key = accel.key >= VK_F1 && accel.key < VK_F1 + 12 ? "F" + std::to_string(accel.key - VK_F1 + 1)
                          : accel.key == VK_ESCAPE                    ? std::string("Esc")
                                                                      : std::string(1, static_cast<char>(accel.key));
        if ((accel.flags & FCONTROL) != 0)
            key = "Ctrl+" + key;
        // Searched with the cell's opening tag in front, so that a mention of the key in running
        // text does not count.
        EXPECT_NE(help.find("<td>" + key), std::string::npos) << key << " in the table of keys";
    }
}

namespace {

std::string ReadText(const char* path)
{
    std::ifstream file(path);
    // Records the failure and goes on. A file that cannot be opened gives an empty string, in
    // which the callers then find nothing.
    EXPECT_TRUE(file) << path;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A key of the accelerators as the help and the man page write it.
std::string KeyName(const AcceleratorResource& accel)
{
    // The function keys' codes follow one another, so the distance from VK_F1 plus one is the
    // number in the name. Other keys except Esc are taken as the character their code stands for.
    std::string key = accel.key >= VK_F1 && accel.key < VK_F1 + 12 ? "F" + std::to_string(accel.key - VK_F1 + 1)
                      : accel.key == VK_ESCAPE                    ? std::string("Esc")
                                                                  : std::string(1, static_cast<char>(accel.key));
    return (accel.flags & FCONTROL) != 0 ? "Ctrl+" + key : key;
}

}  // namespace

// The status bar's table names each pane once; the list of commands without
// keys holds exactly the menu's commands that have none.
TEST(HelpFile, TheStatusPanesOnceAndTheCommandsWithoutKeys)
{
    const std::string help = ReadText(ZENKORA_HELP_FILE);
    const std::size_t intro = help.find("ステータス バーには、左から順に");
    ASSERT_NE(intro, std::string::npos);
    // From the introducing sentence to the end of the first table after it, so that rows of other
    // tables are not counted.
    const std::string table = help.substr(intro, help.find("</table>", intro) - intro);
    std::vector<std::string> panes;
    for (std::size_t at = table.find("<tr><td>"); at != std::string::npos; at = table.find("<tr><td>", at + 1)) {
        // "<tr><td>" is 8 characters long, so the name begins 8 further on and ends before the
        // next "</td>". Only the first cell of each row is taken.
        const std::size_t begin = at + 8;
        panes.push_back(table.substr(begin, table.find("</td>", begin) - begin));
    }
    EXPECT_EQ(panes.size(), 5u);
    std::vector<std::string> sorted = panes;
    // adjacent_find sees equal neighbours only, so the names are sorted to bring duplicates
    // together.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a pane named twice";

    const std::size_t list = help.find("キーのないコマンド：");
    ASSERT_NE(list, std::string::npos);
    const std::string withoutKeys = help.substr(list, help.find("</p>", list) - list);
    const CProgramResources resources;
    for (const MenuPopupResource& popup : resources.Menu(IDR_MAINFRAME)) {
        for (const MenuItemResource& item : popup.items) {
            if (item.id == ID_SEPARATOR)
                continue;
            // The full-width brackets are part of the search, so a caption cannot be found inside
            // a longer one.
            const std::string caption = "［" + std::string(item.caption.substr(0, item.caption.find("(\x1E"))) + "］";
            const bool hasKey = item.caption.find('\t') != std::string_view::npos;
            // Works in both directions: a command without a key must be in the list, and one with
            // a key must not be.
            EXPECT_EQ(withoutKeys.find(caption) != std::string::npos, !hasKey) << caption;
        }
    }
}

// man zenkora names every key of the window, the CSV export and the check.
TEST(ManPage, ListsEveryKeyTheCsvExportAndTheCheck)
{
    const std::string man = ReadText(ZENKORA_MAN_PAGE);
    const CProgramResources resources;
    for (const AcceleratorResource& accel : resources.Accelerators(IDR_MAINFRAME)) {
        // The man page spells this key out, while the help shortens it.
        const std::string key = KeyName(accel) == "Esc" ? "Escape" : KeyName(accel);
        // The line break at the end makes the key the whole of its line, so F1 is not found in a
        // line for F10.
        EXPECT_NE(man.find(".B " + key + "\n"), std::string::npos) << key;
    }
    for (const char* text : {"CSVに書き出し", "データの点検", ".xlsx"})
        EXPECT_NE(man.find(text), std::string::npos) << text;
}
