/*
 * Shows an HTML help file in a window of its own with buttons for contents, back and forward, and
 * finds a file whose name differs only in letter case. The constructor wires the bar to the text
 * browser once. Each ShowContents call then loads a file, empties the history and sets title and
 * icon, and Place computes the geometry only while the window is hidden.
 */
#include "HelpWindow.h"

#include "InterfaceLanguage.h"
#include "SjisText.h"
#include "WinApp.h"
#include "Wnd.h"

#include <QAction>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <system_error>

CHelpWindow::CHelpWindow() : m_browser(new QTextBrowser(this))
{
    setWindowFlag(Qt::Window);
    resize(kWidth, kHeight);
    auto* bar = new QToolBar(this);
    bar->setMovable(false);
    QAction* contents = bar->addAction(AfxTranslateQ("CHelpWindow", "目次"));
    QAction* back = bar->addAction(AfxTranslateQ("CHelpWindow", "戻る"));
    QAction* forward = bar->addAction(AfxTranslateQ("CHelpWindow", "進む"));
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QAction::triggered, m_browser, &QTextBrowser::home);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // Follows the page when a link or a button changes it; the fallback for a page without a title
    // is applied only in ShowContents.
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(m_browser->documentTitle()); });
    m_browser->setOpenExternalLinks(true);
    // Escape closes the window, as it closes the program's dialogs.
    auto* close = new QAction(this);
    close->setShortcut(Qt::Key_Escape);
    close->setShortcutContext(Qt::WindowShortcut);
    addAction(close);
    connect(close, &QAction::triggered, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
}

void CHelpWindow::ShowContents(const std::filesystem::path& file)
{
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    // The file is HTML whatever its extension.
    m_browser->setSource(url, QTextDocument::HtmlResource);
    // Must follow setSource: the page just loaded stays as the sole entry and becomes home, so the
    // contents button leads to it and Back cannot reach the file of an earlier call.
    m_browser->clearHistory();
    QString title = m_browser->documentTitle();
    if (title.isEmpty() && AfxGetApp() != nullptr)
        title = SjisToQString(AfxGetApp()->m_strAppName);
    setWindowTitle(title);
    QWidget* mainWindow = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->GetSafeHwnd() : nullptr;
    if (mainWindow != nullptr)
        setWindowIcon(mainWindow->windowIcon());
    // A window already open keeps the place and size the user gave it.
    if (!isVisible())
        Place(mainWindow);
    show();
    raise();
    activateWindow();
}

void CHelpWindow::Place(QWidget* mainWindow)
{
    // Over the middle of the main window and whole on its screen, frame
    // included: left to the window manager, a 768-pixel screen cut it off.
    // Its frame is taken to be as wide as the main window's.
    QScreen* screen = mainWindow != nullptr ? mainWindow->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = mainWindow != nullptr && mainWindow->windowHandle() != nullptr
                               ? mainWindow->windowHandle()->frameMargins()
                               : QMargins();
    // The frame is taken off first because resize sets the inner size. With 580 usable pixels and
    // a frame of 30 above and 8 below, the height is min(560, 542) = 542, and the outer height is
    // 580 again.
    const QSize size = QSize(kWidth, kHeight).boundedTo(area.size().shrunkBy(frame));
    resize(size);
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(mainWindow != nullptr ? mainWindow->frameGeometry().center() : area.center());
    // The bounded size keeps the upper limit from falling below the lower one, which std::clamp
    // requires. Left plus width is used because QRect::right() is one pixel less.
    outer.moveLeft(std::clamp(outer.left(), area.left(), area.left() + area.width() - outer.width()));
    outer.moveTop(std::clamp(outer.top(), area.top(), area.top() + area.height() - outer.height()));
    move(outer.topLeft());  // a top-level's position is its frame's
}

std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error))
        return file;
    std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    QString wanted = QString::fromStdString(file.filename().string());
    // With the error code, a folder that cannot be opened gives an empty loop and so nullopt. If
    // several names match, the first in directory order wins, and that order is unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        QString name = QString::fromStdString(entry.path().filename().string());
        if (name.compare(wanted, Qt::CaseInsensitive) == 0 && entry.is_regular_file(error))
            return entry.path();
    }
    return std::nullopt;
}
