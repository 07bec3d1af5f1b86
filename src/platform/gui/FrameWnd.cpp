/*
 * Puts a Windows-style frame window on top of a Qt widget: the widget lays out menu bar, bars and
 * view, and hands close, move, resize and state events back to the frame. LoadFrame builds in a
 * fixed order: widget, menu, accelerators, then the view inside SendCreate. Menu items and
 * shortcuts share one QAction per command ID, which ends in RunCommand and travels through
 * OnCmdMsg; the same route answers whether the command is enabled. Placements are outer rectangles
 * while Qt sizes the client area, so the frame's margins are added or taken off. As these can
 * arrive late, a placement may be applied again when they do, and once more after the window
 * settles.
 */
#include "FrameWnd.h"

#include "ControlBars.h"
#include "Document.h"
#include "HandlerGuard.h"
#include "InterfaceLanguage.h"
#include "SjisText.h"
#include "View.h"
#include "WinApp.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <climits>

// The Qt side of a frame: menu bar, bars along the top, the view, bars along
// the bottom. Closing, moving and resizing are told to the frame.
class CFrameWidget : public QWidget {
public:
    CFrameWidget()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_menuBar = new QMenuBar(this);
        // setMenuBar keeps the menu bar out of the layout's numbered items, so the top zone is
        // item 0 and the stretch is item 1, as kClientIndex expects.
        layout->setMenuBar(m_menuBar);
        m_top = new QVBoxLayout;
        m_bottom = new QVBoxLayout;
        for (QVBoxLayout* zone : {m_top, m_bottom}) {
            zone->setContentsMargins(0, 0, 0, 0);
            zone->setSpacing(0);
        }
        layout->addLayout(m_top);
        layout->addStretch(1);  // item kClientIndex, replaced by the view
        layout->addLayout(m_bottom);
    }

    QMenuBar* MenuBar() const { return m_menuBar; }
    void AddTop(QWidget* bar) { m_top->addWidget(bar); }
    void AddBottom(QWidget* bar) { m_bottom->addWidget(bar); }
    void SetClient(QWidget* client)
    {
        auto* layout = static_cast<QVBoxLayout*>(this->layout());
        // takeAt hands over the layout item, so it is deleted here. The view takes the same index
        // with stretch factor 1 and so gets the height that the bars leave.
        delete layout->takeAt(kClientIndex);
        layout->insertWidget(kClientIndex, client, 1);
    }

protected:
    // Turns a close request into OnClose and reads the outcome from the frame's handle. Without an
    // attached frame the event is accepted and the widget closes like a plain Qt window.
    void closeEvent(QCloseEvent* event) override
    {
        if (auto* frame = Frame()) {
            frame->OnClose();
            // The frame may refuse; then the window stays.
            if (frame->GetSafeHwnd() != nullptr) {
                event->ignore();
                return;
            }
        }
        event->accept();
    }
    void moveEvent(QMoveEvent* event) override
    {
        QWidget::moveEvent(event);
        if (auto* frame = Frame())
            frame->OnWindowEvent();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (auto* frame = Frame())
            frame->OnWindowEvent();
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // A minimized state leaves the flag as it was: a frame that goes from maximized to
        // minimized keeps true, which ShowWindow and GetWindowPlacement read later.
        if (event->type() == QEvent::WindowStateChange) {
            if (auto* frame = Frame()) {
                // What a restore from minimized returns to.
                if (!(windowState() & Qt::WindowMinimized))
                    frame->m_bRestoreToMaximized = (windowState() & Qt::WindowMaximized) != 0;
                frame->OnWindowEvent();
            }
        }
    }

private:
    static constexpr int kClientIndex = 1;  // between the top and the bottom bars
    // Null while no CFrameWnd belongs to this widget, as between its construction and Attach in
    // LoadFrame; the event handlers test for that.
    CFrameWnd* Frame() { return dynamic_cast<CFrameWnd*>(CWnd::FromHandle(this)); }

    QMenuBar* m_menuBar;
    QVBoxLayout* m_top;
    QVBoxLayout* m_bottom;
};

namespace {

constexpr CRect kDefaultNormalRect(100, 100, 800, 600);

// Goes through width and height because QRect::right() is left + width - 1 while CRect's right
// edge is exclusive: left 100 and right 800 give width 700, and ToCRect returns 100 + 700 = 800.
QRect ToQRect(const CRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

CRect ToCRect(const QRect& r)
{
    return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

// Wayland does not tell a client where its windows are. The prefix test also takes in platform
// names such as "wayland-egl".
bool PositionsUnknown()
{
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

// Whether the user can reach the window's title bar on this screen.
bool TitleReachable(const QRect& outer, const QRect& screen)
{
    // The top 24 pixels stand for the title bar. For a 700 by 500 window, at least 48 by 8 pixels
    // of them must lie on the screen; a window narrower than 48 needs its full width there.
    QRect strip(outer.left(), outer.top(), outer.width(), std::min(outer.height(), 24));
    QRect part = strip & screen;
    return part.width() >= std::min(outer.width(), 48) && part.height() >= std::min(strip.height(), 8);
}

// The gap between two rectangles, squared; an axis on which they overlap adds 0. With a from x =
// 2000 and b ending at x = 1919 in the same rows, dx is 81 and the result 6561. The wide type
// holds the squares of large coordinates.
long long DistanceSquared(const QRect& a, const QRect& b)
{
    long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

// A normal rectangle the user can see and reach: an empty one becomes the
// default, one larger than the screens together shrinks to them, one whose
// title bar lies off every screen moves onto the nearest. A hand-edited
// profile may hold any numbers: the size is computed in a wider type and the
// corner kept within a range that no screen arithmetic overflows.
QRect FitOnScreens(const CRect& wanted)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QRect desktop;
    for (QScreen* screen : screens)
        desktop |= screen->availableGeometry();
    constexpr long long kCoordinateLimit = 1 << 24;
    // Subtracted in 64 bits: left -2000000000 and right 2000000000 give 4000000000, which an int
    // cannot hold. Inverted rectangles come out negative and get the default like empty ones.
    const long long width = static_cast<long long>(wanted.right) - wanted.left;
    const long long height = static_cast<long long>(wanted.bottom) - wanted.top;
    QRect outer = ToQRect(kDefaultNormalRect);
    if (width > 0 && height > 0) {
        // Without a screen the desktop is empty, and the size is capped by the coordinate limit
        // instead so that the casts to int below hold.
        const long long maxWidth = desktop.isEmpty() ? kCoordinateLimit : desktop.width();
        const long long maxHeight = desktop.isEmpty() ? kCoordinateLimit : desktop.height();
        outer = QRect(static_cast<int>(std::clamp<long long>(wanted.left, -kCoordinateLimit, kCoordinateLimit)),
                      static_cast<int>(std::clamp<long long>(wanted.top, -kCoordinateLimit, kCoordinateLimit)),
                      static_cast<int>(std::min(width, maxWidth)), static_cast<int>(std::min(height, maxHeight)));
        // Shrunk to the screens, it also lies on them.
        if (!desktop.isEmpty() && (width > maxWidth || height > maxHeight))
            outer.moveTo(std::clamp(outer.left(), desktop.left(), desktop.left() + desktop.width() - outer.width()),
                         std::clamp(outer.top(), desktop.top(), desktop.top() + desktop.height() - outer.height()));
    }
    // With no screen to compare with, `nearest` below would stay empty and shrink the window to
    // nothing.
    if (screens.isEmpty())
        return outer;
    QRect nearest;
    long long best = LLONG_MAX;
    for (QScreen* screen : screens) {
        QRect area = screen->availableGeometry();
        // One screen with a reachable title bar is enough: the rectangle is then returned unmoved,
        // even if parts of it hang over the edge.
        if (TitleReachable(outer, area))
            return outer;
        // The strict comparison lets the earlier screen win when two are equally near.
        if (long long d = DistanceSquared(outer, area); d < best) {
            best = d;
            nearest = area;
        }
    }
    // The size is cut to the screen first, so the upper bound of each clamp is not below its lower
    // one. On a screen at (0, 0) of 1920 by 1040, a 700 by 500 window at (2500, 200) moves to x =
    // 1920 - 700 = 1220 and keeps y = 200.
    int w = std::min(outer.width(), nearest.width());
    int h = std::min(outer.height(), nearest.height());
    int x = std::clamp(outer.left(), nearest.left(), nearest.left() + nearest.width() - w);
    int y = std::clamp(outer.top(), nearest.top(), nearest.top() + nearest.height() - h);
    return QRect(x, y, w, h);
}

// The prompt of the item under the mouse in an open pop-up menu, also of a
// greyed item, and none over a separator: Qt's hovered signal leaves both
// out, and pane 0 would go on showing the prompt of the item left before.
class MenuPromptFilter : public QObject {
public:
    // The menu is the parent and so owns the filter; LoadMenu does not keep a pointer to it.
    explicit MenuPromptFilter(QMenu* menu) : QObject(menu) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(watched);
        // The menu's parent is the menu bar, whose window() leads to the frame's widget. A menu
        // without a parent has no frame to tell.
        if (event->type() != QEvent::MouseMove || menu == nullptr || menu->parentWidget() == nullptr)
            return false;
        const QPoint point = static_cast<QMouseEvent*>(event)->position().toPoint();
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandle(menu->parentWidget()->window()));
        // Inside the menu but over no item, or over a separator, ID 0 empties the pane. Outside
        // the menu the text is left alone.
        if (frame != nullptr && menu->rect().contains(point)) {
            QAction* action = menu->actionAt(point);
            frame->SetMessageText(action != nullptr && !action->isSeparator() ? action->data().toUInt() : 0u);
        }
        // False lets the menu handle the mouse move itself; true would stop its highlighting.
        return false;
    }
};

// Translates a virtual key and its modifier flags. F1 to F12 are consecutive in both numberings,
// so VK_F1 + 4 becomes Key_F5; 'S' with FCONTROL becomes Ctrl+S. A key outside the handled groups
// gives an empty sequence, which LoadAccelerators skips.
QKeySequence KeyOf(const AcceleratorResource& accel)
{
    int key = 0;
    if (accel.key >= VK_F1 && accel.key < VK_F1 + 12)
        key = Qt::Key_F1 + static_cast<int>(accel.key - VK_F1);
    else if (accel.key == VK_ESCAPE)
        key = Qt::Key_Escape;
    else if ((accel.key >= 'A' && accel.key <= 'Z') || (accel.key >= '0' && accel.key <= '9'))
        key = static_cast<int>(accel.key);  // Qt's letter and digit keys are their ASCII codes
    else
        return {};
    int modifiers = 0;
    if (accel.flags & FCONTROL)
        modifiers |= Qt::CTRL;
    if (accel.flags & FSHIFT)
        modifiers |= Qt::SHIFT;
    if (accel.flags & FALT)
        modifiers |= Qt::ALT;
    return QKeySequence(key | modifiers);
}

}  // namespace

// Both bar commands share one update handler, which tells them apart by the ID in the CCmdUI.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_VIEW_TOOLBAR, OnViewToolBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd()
{
    // The view's widget goes with the frame's; the view object first loses it.
    m_pView.reset();
}

CFrameWidget* CFrameWnd::FrameWidget() const
{
    // LoadFrame attaches a CFrameWidget, which is what makes this downcast valid. Callers check
    // m_pWidget before they use the result.
    return static_cast<CFrameWidget*>(m_pWidget.data());
}

QMenuBar* CFrameWnd::MenuBar() const
{
    return m_pWidget ? FrameWidget()->MenuBar() : nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& /*cs*/)
{
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* /*pParentWnd*/,
                          CCreateContext* pContext)
{
    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    // PreCreateWindow may change the style or refuse. It runs before the widget exists, so a
    // refusal leaves nothing to undo.
    if (!PreCreateWindow(cs))
        return FALSE;
    m_dwFrameStyle = cs.style;
    m_nIDResource = nIDResource;

    auto* widget = new CFrameWidget;
    // Must come before the menu and the accelerators, since CommandAction makes its actions as
    // children of m_pWidget.
    Attach(widget, true);
    std::string title = AfxLoadString(nIDResource);
    // The title is the part before the first newline; without a newline, find gives npos and
    // substr keeps the whole string.
    m_strTitle = title.substr(0, title.find('\n'));
    if (CWinApp* app = AfxGetApp()) {
        QPixmap icon = app->Resources().Icon(nIDResource);
        if (!icon.isNull())
            widget->setWindowIcon(QIcon(icon));
    }
    LoadMenu(nIDResource);
    // Follows LoadMenu because it reads the shortcut texts that LoadMenu stored on the actions.
    LoadAccelerators(nIDResource);

    // The context belongs to the caller, so the pointer is held just while SendCreate runs, for
    // OnCreate to read.
    m_pContext = pContext;
    int created = SendCreate(cs);
    m_pContext = nullptr;
    if (created == -1) {
        // The view object and the action pointers go first, because deleting the widget also
        // deletes the Qt objects below it.
        m_pView.reset();
        m_actions.clear();
        delete m_pWidget.data();
        return FALSE;
    }
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    OnUpdateFrameTitle();
    return TRUE;
}

// Makes the view through the factory in the context. Without a context or factory the frame is
// created without a view and still succeeds; -1 makes LoadFrame undo the window.
int CFrameWnd::OnCreate(LPCREATESTRUCT /*lpcs*/)
{
    if (m_pContext == nullptr || !m_pContext->m_makeView)
        return 0;
    m_pView = m_pContext->m_makeView();
    if (!m_pView || !m_pView->Create(this, AFX_IDW_PANE_FIRST, m_pContext)) {
        m_pView.reset();
        return -1;
    }
    FrameWidget()->SetClient(m_pView->GetSafeHwnd());
    return 0;
}

void CFrameWnd::LoadMenu(UINT nIDResource)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    QMenuBar* bar = MenuBar();
    for (const MenuPopupResource& popup : app->Resources().Menu(nIDResource)) {
        QMenu* menu = bar->addMenu(CaptionToQt(AfxTranslate(kMenuTextContext, popup.caption)).text);
        for (const MenuItemResource& item : popup.items) {
            if (item.id == ID_SEPARATOR) {
                menu->addSeparator();
                continue;
            }
            QtCaption caption = CaptionToQt(AfxTranslate(kMenuTextContext, item.caption));
            // Items with the same command ID get the same action, so they share text, check mark
            // and enabled state, and the caption loaded last stands.
            QAction* action = CommandAction(item.id);
            action->setText(caption.text);
            // Shown in the shortcut column; the accelerator table binds the key.
            action->setProperty("zenkoraShortcutText", caption.shortcut);
            menu->addAction(action);
        }
        menu->installEventFilter(new MenuPromptFilter(menu));
        // The menu is the context object of these connections, so they end with it.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { OnMenuAboutToShow(menu); });
        QObject::connect(menu, &QMenu::hovered, menu, [this](QAction* action) {
            SetMessageText(action->isSeparator() ? 0u : action->data().toUInt());
        });
        // Brings back the idle or held message and ends the status bar's simple mode, which
        // OnMenuAboutToShow began.
        QObject::connect(menu, &QMenu::aboutToHide, menu, [this] {
            SetMessageText(AFX_IDS_IDLEMESSAGE);
            if (auto* bar = dynamic_cast<CStatusBar*>(GetDescendantWindow(AFX_IDW_STATUS_BAR)))
                bar->SetSimple(false);
        });
    }
}

void CFrameWnd::LoadAccelerators(UINT nIDResource)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    for (const AcceleratorResource& accel : app->Resources().Accelerators(nIDResource)) {
        QKeySequence key = KeyOf(accel);
        if (key.isEmpty())
            continue;
        QAction* action = CommandAction(accel.command);
        // Appends to the shortcuts already there, so that a command may have several accelerators.
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(key);
        action->setShortcuts(keys);
    }
    // A caption's shortcut text without an accelerator is still shown in its column.
    for (auto& [id, action] : m_actions) {
        // Runs after the accelerators are bound, as an action with a real shortcut must not get a
        // second text. QMenu shows what follows the tab in its shortcut column.
        QString text = action->property("zenkoraShortcutText").toString();
        if (action->shortcuts().isEmpty() && !text.isEmpty())
            action->setText(action->text() + u'\t' + text);
    }
}

QAction* CFrameWnd::CommandAction(UINT id)
{
    auto found = m_actions.find(id);
    if (found != m_actions.end())
        return found->second;
    // The widget owns the action and the map holds a plain pointer, so m_actions must be cleared
    // when the widget goes, as LoadFrame's failure path and PostNcDestroy do.
    auto* action = new QAction(m_pWidget.data());
    action->setData(id);
    // Keeps an icon that the shared action may carry for a toolbar button out of the menu.
    action->setIconVisibleInMenu(false);
    action->setShortcutContext(Qt::WindowShortcut);
    m_pWidget->addAction(action);  // the accelerator works without the menu open
    QObject::connect(action, &QAction::triggered, action, [this, id] { RunCommand(id); });
    m_actions.emplace(id, action);
    return action;
}

void CFrameWnd::OnMenuAboutToShow(QMenu* menu)
{
    if (auto* bar = dynamic_cast<CStatusBar*>(GetDescendantWindow(AFX_IDW_STATUS_BAR)))
        bar->SetSimple(true);
    // Asks the update handlers just before the menu appears, and just for its own items, so that
    // it opens with current states.
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            ApplyCommandUI(action, QueryCommandUI(action->data().toUInt()));
    }
}

// Sends updateUI along the command route first, then a probe if no handler set the enabled state.
// A handler that merely sets the check mark thus leaves the enabling to the probe.
CCmdUI CFrameWnd::QueryCommandUI(UINT id)
{
    CCmdUI state(id);
    AfxCallHandler(HandlerKind::other, [&] {
        bool updated = OnCmdMsg(id, CmdCode::updateUI, 0, &state);
        // Without an update handler that decides, a command is enabled when something handles it.
        if (!updated || !state.m_bEnableChanged)
            state.m_bEnabled = OnCmdMsg(id, CmdCode::probe, 0, nullptr);
    });
    return state;
}

void CFrameWnd::ApplyCommandUI(QAction* action, const CCmdUI& state)
{
    action->setEnabled(state.m_bEnabled);
    // A command whose handler set no check state keeps what its action had. A value other than 0
    // counts as checked.
    if (state.m_nCheck) {
        // Only a checked item shows a mark; an unchecked one shows nothing
        // where Qt would draw an empty box.
        action->setCheckable(*state.m_nCheck != 0);
        action->setChecked(*state.m_nCheck != 0);
    }
}

void CFrameWnd::UpdateCommandUI()
{
    if (!m_pWidget)
        return;
    // Update handlers called from here must not destroy the frame: PostNcDestroy clears the map
    // that this loop walks.
    for (auto& [id, action] : m_actions)
        ApplyCommandUI(action, QueryCommandUI(id));
}

void CFrameWnd::RunCommand(UINT id)
{
    // Cleared before the command runs, so that a message the command itself sets with
    // SetHeldMessage stays.
    if (!m_heldMessage.empty()) {
        m_heldMessage.clear();
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    }
    // Asked afresh, because a shortcut can arrive when the action's enabled state is out of date.
    CCmdUI state = QueryCommandUI(id);
    if (state.m_bEnabled)
        AfxCallHandler(HandlerKind::command, [&] { OnCmdMsg(id, CmdCode::command, 0, nullptr); });
    // The command may have destroyed the window, and with it the actions.
    if (m_pWidget)
        UpdateCommandUI();
}

// The first receiver that returns true ends the route, so the view can take a command before the
// frame and the application see it. Updates and probes pass the same way, which keeps the enabled
// state in line with who would run the command.
bool CFrameWnd::OnCmdMsg(UINT id, CmdCode code, UINT notifyCode, CCmdUI* pUI)
{
    if (m_pView && m_pView->OnCmdMsg(id, code, notifyCode, pUI))
        return true;
    if (CWnd::OnCmdMsg(id, code, notifyCode, pUI))
        return true;
    CWinApp* app = AfxGetApp();
    return app != nullptr && app->OnCmdMsg(id, code, notifyCode, pUI);
}

void CFrameWnd::InitialUpdateFrame(CDocument* /*pDoc*/, BOOL bMakeVisible)
{
    // The view gets its initial update before the frame is shown.
    if (m_pView)
        m_pView->OnInitialUpdate();
    if (bMakeVisible) {
        CWinApp* app = AfxGetApp();
        int nCmdShow = -1;
        // Applies to the main window alone; other frames, and later calls, pass -1 and let
        // ActivateFrame choose.
        if (app != nullptr && app->m_pMainWnd == this) {
            nCmdShow = app->m_nCmdShow;
            app->m_nCmdShow = -1;  // the show state passed at start-up serves once
        }
        ActivateFrame(nCmdShow);
    }
    OnUpdateFrameTitle();
    UpdateCommandUI();
}

void CFrameWnd::OnUpdateFrameTitle()
{
    if (!m_pWidget)
        return;
    std::string title = m_strTitle;
    if (m_dwFrameStyle & FWS_ADDTOTITLE)
        title = AfxLoadString(AFX_IDS_UNTITLED) + " - " + title;
    m_pWidget->setWindowTitle(SjisToQString(title));
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (!m_pWidget)
        return;
    // A hidden frame is shown normal and a minimized one restored. SW_SHOW falls to the default
    // case of ShowWindow, which leaves a maximized frame maximized.
    if (nCmdShow == -1)
        nCmdShow = !m_pWidget->isVisible() ? SW_SHOWNORMAL
                   : m_pWidget->isMinimized() ? SW_RESTORE
                                              : SW_SHOW;
    ShowWindow(nCmdShow);
    // A frame that was just hidden or minimized is not brought to the front.
    if (m_pWidget->isVisible() && !m_pWidget->isMinimized()) {
        m_pWidget->raise();
        m_pWidget->activateWindow();
    }
}

BOOL CFrameWnd::ShowWindow(int nCmdShow)
{
    if (!m_pWidget)
        return FALSE;
    // Read before the switch, since the return value tells the visibility before the call.
    BOOL wasVisible = IsWindowVisible();
    QWidget* w = m_pWidget;
    switch (nCmdShow) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        // Qt keeps the maximized bit beside the minimized one, so that leaving the minimized state
        // leads back to maximized.
        w->setWindowState(Qt::WindowMinimized |
                          (m_bRestoreToMaximized ? Qt::WindowMaximized : Qt::WindowNoState));
        w->show();
        break;
    case SW_SHOWMAXIMIZED:
        w->showMaximized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        w->showNormal();
        break;
    default:
        w->show();
        break;
    }
    OnWindowEvent();  // the frame's margins may be known now
    return wasVisible;
}

// Builds the outer normal rectangle from Qt's client rectangle plus margins. With margins of 8
// left, 31 top, 8 right and 8 bottom, a client of 684 by 461 at (108, 131) is reported as 700 by
// 500 at (100, 100).
BOOL CFrameWnd::GetWindowPlacement(WINDOWPLACEMENT* pwp) const
{
    if (!m_pWidget || pwp == nullptr)
        return FALSE;
    QWidget* w = m_pWidget;
    const bool normalState = !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    QRect normal = w->normalGeometry();
    if (normal.isEmpty())
        normal = w->geometry();
    // The current margins fit the normal state alone; minimized or maximized, those stored by
    // OnWindowSettled are used.
    if (normalState || !m_normalMargins)
        normal = normal.marginsAdded(FrameMargins());
    else
        normal = normal.marginsAdded(*m_normalMargins);
    // Without stored margins the sum above may be wrong, so the rectangle last passed through
    // SetWindowPlacement is reported instead.
    if (!normalState && !m_normalMargins && m_placedNormal)
        normal = ToQRect(*m_placedNormal);
    if (PositionsUnknown() && m_lastPlacedTopLeft)
        normal.moveTopLeft(QPoint(m_lastPlacedTopLeft->x, m_lastPlacedTopLeft->y));

    pwp->length = sizeof(WINDOWPLACEMENT);
    pwp->rcNormalPosition = ToCRect(normal);
    pwp->ptMinPosition = m_ptMinPosition;
    pwp->ptMaxPosition = m_ptMaxPosition;
    if (w->isMinimized())
        pwp->showCmd = SW_SHOWMINIMIZED;
    else if (w->isMaximized())
        pwp->showCmd = SW_SHOWMAXIMIZED;
    else
        pwp->showCmd = SW_SHOWNORMAL;
    // Of the flags given earlier, just WPF_SETMINPOSITION is handed back; WPF_RESTORETOMAXIMIZED
    // is worked out from the present state.
    pwp->flags = m_placementFlags & WPF_SETMINPOSITION;
    if (w->isMinimized() && m_bRestoreToMaximized)
        pwp->flags |= WPF_RESTORETOMAXIMIZED;
    return TRUE;
}

BOOL CFrameWnd::SetWindowPlacement(const WINDOWPLACEMENT* pwp)
{
    if (!m_pWidget || pwp == nullptr)
        return FALSE;
    m_ptMinPosition = pwp->ptMinPosition;
    m_ptMaxPosition = pwp->ptMaxPosition;
    m_placementFlags = pwp->flags;
    m_bRestoreToMaximized = (pwp->flags & WPF_RESTORETOMAXIMIZED) != 0;

    QRect outer = FitOnScreens(pwp->rcNormalPosition);
    QWidget* w = m_pWidget;
    QMargins frame = FrameMargins();
    // Position and size below are meant for the normal state, so a minimized or maximized frame
    // leaves its state first.
    bool wasNormal = !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    if (!wasNormal)
        w->setWindowState(Qt::WindowNoState);
    w->move(outer.topLeft());  // a top-level's position is its frame's
    // While the margins are unknown they count as zero, and the client gets the whole outer size;
    // m_pendingOuter then has OnWindowEvent correct it.
    w->resize(outer.size().shrunkBy(frame));
    m_lastPlacedTopLeft = CPoint(outer.left(), outer.top());
    m_placedNormal = ToCRect(outer);
    // The old margins no longer belong to this placement. Until OnWindowSettled stores new ones,
    // m_placedNormal stands in for them.
    m_normalMargins.reset();
    // The window system may tell the frame's margins only once the window is up.
    m_pendingOuter = frame.isNull() ? std::optional<CRect>(ToCRect(outer)) : std::nullopt;
    // A hidden frame takes the rectangle but stays hidden; showCmd is applied just to a visible
    // one.
    if (w->isVisible())
        ShowWindow(static_cast<int>(pwp->showCmd));
    return TRUE;
}

QMargins CFrameWnd::FrameMargins() const
{
    // The native window handle may not exist yet; the null margins returned then read as "not
    // known" to the callers.
    QWindow* window = m_pWidget ? m_pWidget->windowHandle() : nullptr;
    return window != nullptr ? window->frameMargins() : QMargins();
}

void CFrameWnd::OnWindowEvent()
{
    if (!m_pWidget || !m_pWidget->isVisible())
        return;
    QWidget* w = m_pWidget;
    if (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    QMargins frame = FrameMargins();
    // Null margins mean that the window system has not told them yet; a pending placement waits
    // for a later event.
    if (frame.isNull())
        return;
    if (m_pendingOuter) {
        QRect outer = ToQRect(*m_pendingOuter);
        m_settlingOuter = m_pendingOuter;
        m_settlingMargins = frame;
        // Cleared before the move and resize, because these can send events that enter this method
        // again and would apply the placement anew.
        m_pendingOuter.reset();
        w->move(outer.topLeft());
        w->resize(outer.size().shrunkBy(frame));
    }
    // The margins that the window system tells during a change of state may
    // still be those of the state before; they are taken once it has settled.
    if (m_settleTimer == nullptr) {
        // Made once and owned by the widget. The lambda's context is the widget too, so no timeout
        // reaches the frame after the widget is gone.
        m_settleTimer = new QTimer(w);
        m_settleTimer->setSingleShot(true);
        m_settleTimer->setInterval(kSettleMilliseconds);
        QObject::connect(m_settleTimer, &QTimer::timeout, w, [this] { OnWindowSettled(); });
    }
    // Starting a running timer restarts it, so OnWindowSettled runs 250 ms after the last event of
    // a series.
    m_settleTimer->start();
}

void CFrameWnd::OnWindowSettled()
{
    QWidget* w = m_pWidget;
    // Taken out up front, so a placement is checked once at most. If the frame is hidden,
    // minimized or maximized by now, the check is dropped; the second move below also starts the
    // timer again but finds nothing left to do.
    std::optional<CRect> placed = std::exchange(m_settlingOuter, std::nullopt);
    if (w == nullptr || !w->isVisible() || (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    const QMargins frame = FrameMargins();
    if (frame.isNull())
        return;
    m_normalMargins = frame;
    // Placed with margins that turned out stale: placed again with the real ones.
    if (placed && frame != m_settlingMargins) {
        // For an outer height of 500 with 8 at the bottom, a top margin of 31 gave a client height
        // of 461; if the real one is 37, the client shrinks to 455 and the outer size is right
        // again.
        const QRect outer = ToQRect(*placed);
        w->move(outer.topLeft());
        w->resize(outer.size().shrunkBy(frame));
    }
}

void CFrameWnd::SetMessageText(std::string_view sjisText)
{
    // Without a status bar the text is dropped.
    if (auto* bar = dynamic_cast<CStatusBar*>(GetDescendantWindow(AFX_IDW_STATUS_BAR)))
        bar->SetPaneText(0, sjisText);
}

void CFrameWnd::SetHeldMessage(std::string_view sjisText)
{
    m_heldMessage = sjisText;
    // Asking for the idle message shows the held text, or the idle text again if the held one is
    // empty.
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    if (nID == AFX_IDS_IDLEMESSAGE && !m_heldMessage.empty()) {
        SetMessageText(std::string_view(m_heldMessage));
        return;
    }
    // ID 0 empties the pane. Of a loaded string, the part before the first newline is shown.
    std::string text = nID != 0 ? AfxLoadString(nID) : std::string();
    SetMessageText(std::string_view(text).substr(0, text.find('\n')));
}

void CFrameWnd::AddControlBar(CControlBar& bar, DWORD dwStyle)
{
    // The bar needs its window before it can be placed. Bars on the same side line up downwards in
    // the order they are added.
    if (!m_pWidget || !bar.GetSafeHwnd())
        return;
    if (dwStyle & CBRS_BOTTOM)
        FrameWidget()->AddBottom(bar.GetSafeHwnd());
    else
        FrameWidget()->AddTop(bar.GetSafeHwnd());
}

void CFrameWnd::ToggleBar(UINT nBarID)
{
    // Goes by the bar's own WS_VISIBLE style, as OnUpdateControlBarMenu does, so the menu's check
    // mark and the toggle agree.
    if (CWnd* bar = GetDescendantWindow(nBarID))
        bar->ShowWindow((bar->GetStyle() & WS_VISIBLE) ? SW_HIDE : SW_SHOW);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    // The command ID doubles as the bar's window ID. A frame without that bar shows the item
    // greyed and sets no check state.
    CWnd* bar = GetDescendantWindow(pCmdUI->m_nID);
    pCmdUI->Enable(bar != nullptr);
    if (bar != nullptr)
        pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0);
}

void CFrameWnd::OnClose()
{
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy()
{
    // Drops the plain pointers before the application is told that the frame is gone.
    m_actions.clear();  // they go with the widgets
    if (CWinApp* app = AfxGetApp())
        app->OnMainWindowDestroyed(this);
}
