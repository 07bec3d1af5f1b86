/*
 * Ties window objects to Qt widgets in both directions: the object holds a guarded pointer, the
 * widget a property that leads back to the object. Attach makes both links and Detach cuts both.
 * The searches for parents and children walk Qt's widget tree and translate through FromHandle, so
 * no second tree has to be kept in step. The Send methods look up a handler in the message map and
 * run it through AfxCallHandler. DestroyWindow sends the destroy messages while the links still
 * hold, then cuts them and leaves deletion to the event loop.
 */
#include "Wnd.h"

#include "FrameWnd.h"
#include "GuiMessageBox.h"
#include "HandlerGuard.h"
#include "ModalRun.h"
#include "SjisText.h"
#include "WinApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <vector>

namespace {

constexpr const char* kWndProperty = "zenkoraWnd";

// The window objects below a widget, parents before their children, leaving
// out other top-level windows (dialogs owned by it) and what lies below them.
std::vector<CWnd*> ChildWindows(const QWidget* widget)
{
    std::vector<CWnd*> found;
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr || w->isWindow())
            continue;
        if (CWnd* wnd = CWnd::FromHandle(w))
            found.push_back(wnd);
        // Descends even where the widget has no window object, so a button inside a plain
        // container widget is still found.
        std::vector<CWnd*> below = ChildWindows(w);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

}  // namespace

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Detached first, so no event of the dying widget reaches this half-destroyed object.
    QPointer<QWidget> widget = m_pWidget;
    bool owned = m_bOwnsWidget;
    Detach();
    // The guarded pointer is null if Qt has already deleted the widget with its parent, which
    // prevents a second deletion. After DestroyWindow it is null as well.
    if (owned && widget)
        delete widget.data();
}

CWnd* CWnd::FromHandle(const QWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    // A widget without the property yields an invalid QVariant and so null. Attach stores the
    // pointer as a CWnd, and it must be read back as exactly that type, since derived classes such
    // as CView have further bases.
    return static_cast<CWnd*>(widget->property(kWndProperty).value<void*>());
}

void CWnd::Attach(QWidget* widget, bool owned)
{
    m_pWidget = widget;
    m_bOwnsWidget = owned;
    widget->setProperty(kWndProperty, QVariant::fromValue(static_cast<void*>(this)));
}

// Leaves the widget itself alive, and does no harm when repeated.
void CWnd::Detach()
{
    if (m_pWidget)
        m_pWidget->setProperty(kWndProperty, QVariant());
    m_pWidget = nullptr;
}

// Depth first, so with duplicate IDs the earliest in that order wins. An ID of 0 matches windows
// that were never given one.
CWnd* CWnd::GetDescendantWindow(UINT id) const
{
    if (!m_pWidget)
        return nullptr;
    for (CWnd* wnd : ChildWindows(m_pWidget)) {
        if (wnd->m_nID == id)
            return wnd;
    }
    return nullptr;
}

CWnd* CWnd::GetParent() const
{
    // Skips widgets without a window object. Unlike ChildWindows it crosses top-level borders, so
    // an owned dialog finds its owner.
    for (QWidget* w = m_pWidget ? m_pWidget->parentWidget() : nullptr; w != nullptr;
         w = w->parentWidget()) {
        if (CWnd* wnd = FromHandle(w))
            return wnd;
    }
    return nullptr;
}

CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* wnd = GetParent(); wnd != nullptr; wnd = wnd->GetParent()) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(wnd))
            return frame;
    }
    return nullptr;
}

void CWnd::GetClientRect(CRect* pRect) const
{
    *pRect = m_pWidget ? CRect(0, 0, m_pWidget->width(), m_pWidget->height()) : CRect();
}

void CWnd::Invalidate(BOOL bErase)
{
    InvalidateRect(nullptr, bErase);
}

// The erase flag has no effect here; CView overrides this method and records the areas not to be
// erased.
void CWnd::InvalidateRect(const CRect* pRect, BOOL /*bErase*/)
{
    if (!m_pWidget)
        return;
    // update only queues a paint, and Qt merges several requests into one.
    if (pRect == nullptr)
        m_pWidget->update();
    else
        m_pWidget->update(QRect(pRect->left, pRect->top, pRect->Width(), pRect->Height()));
}

CWnd* CWnd::SetCapture()
{
    // Read before grabMouse changes the answer. Null also when the previous grabber has no window
    // object.
    CWnd* previous = GetCapture();
    if (m_pWidget)
        m_pWidget->grabMouse();
    return previous;
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(QWidget::mouseGrabber());
}

void ReleaseCapture()
{
    // Asks for the widget, not the window object, so a grab held by a plain Qt widget is released
    // too.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

void SetCursor(HCURSOR cursor)
{
    QWidget* target = QWidget::mouseGrabber();
    if (target == nullptr)
        target = QApplication::widgetAt(QCursor::pos());
    if (target != nullptr && cursor != nullptr)
        target->setCursor(*cursor);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_pWidget)
        return FALSE;
    BOOL wasVisible = IsWindowVisible();
    m_pWidget->setVisible(nCmdShow != SW_HIDE);
    return wasVisible;
}

DWORD CWnd::GetStyle() const
{
    if (!m_pWidget)
        return 0;
    DWORD style = 0;
    QWidget* parent = m_pWidget->parentWidget();
    if (!m_pWidget->isWindow() && parent != nullptr) {
        style |= WS_CHILD;
        // Asks whether the child would show if its parent did. A control not hidden in a frame not
        // yet shown has WS_VISIBLE, while IsWindowVisible says FALSE.
        if (m_pWidget->isVisibleTo(parent))
            style |= WS_VISIBLE;
    } else if (m_pWidget->isVisible()) {
        style |= WS_VISIBLE;
    }
    if (!m_pWidget->isEnabled())
        style |= WS_DISABLED;
    return style;
}

BOOL CWnd::IsWindowVisible() const
{
    return m_pWidget && m_pWidget->isVisible() ? TRUE : FALSE;
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_pWidget)
        return FALSE;
    // The result tells whether the window was disabled before, not whether the call succeeded.
    BOOL wasDisabled = !m_pWidget->isEnabled();
    m_pWidget->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_pWidget && m_pWidget->isEnabled() ? TRUE : FALSE;
}

void CWnd::SetFocus()
{
    if (m_pWidget)
        m_pWidget->setFocus(Qt::OtherFocusReason);
}

void CWnd::SetWindowText(std::string_view sjisText)
{
    if (!m_pWidget)
        return;
    QString text = SjisToQString(sjisText);
    // Tested by Qt base class, so push buttons, check boxes and radio buttons all take this
    // branch. What matches no branch gets a window title.
    if (auto* button = qobject_cast<QAbstractButton*>(m_pWidget))
        button->setText(CaptionToQt(text.toStdString()).text);
    else if (auto* edit = qobject_cast<QLineEdit*>(m_pWidget))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(m_pWidget))
        label->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(m_pWidget))
        group->setTitle(text);
    else
        m_pWidget->setWindowTitle(text);
}

std::string CWnd::GetWindowText() const
{
    if (!m_pWidget)
        return {};
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(m_pWidget))
        text = button->text();
    else if (auto* edit = qobject_cast<QLineEdit*>(m_pWidget))
        text = edit->text();
    else if (auto* label = qobject_cast<QLabel*>(m_pWidget))
        text = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(m_pWidget))
        text = group->title();
    else
        text = m_pWidget->windowTitle();
    return QStringToSjisLossy(text);
}

int CWnd::MessageBox(std::string_view sjisText, std::string_view sjisCaption, UINT type)
{
    std::string caption(sjisCaption);
    if (caption.empty() && AfxGetApp() != nullptr)
        caption = AfxGetApp()->m_strAppName;
    // The top-level window, so a box opened from a view is owned by its frame.
    QWidget* owner = m_pWidget ? m_pWidget->window() : nullptr;
    return AfxRunMessageBox(owner, sjisText, caption, type);
}

int CWnd::SendCreate(CREATESTRUCT& cs)
{
    int result = 0;
    const MessageMapEntry* entry = FindEntry(MessageKind::create);
    if (entry == nullptr)
        return 0;
    // A handler that failed counts as -1, which refuses creation by the Windows convention; a
    // missing handler counts as 0, success.
    if (!AfxCallHandler(HandlerKind::create, [&] { result = CallCreate(*entry, &cs); }))
        return -1;
    return result;
}

void CWnd::SendMouse(MessageKind kind, UINT flags, CPoint point)
{
    if (const MessageMapEntry* entry = FindEntry(kind))
        AfxCallHandler(HandlerKind::other, [&] { CallMouse(*entry, flags, point); });
    // Posted even without a handler for this message.
    if (CWinApp* app = AfxGetApp())
        app->PostIdleUpdate();
}

void CWnd::SendDestroy()
{
    if (const MessageMapEntry* entry = FindEntry(MessageKind::destroy))
        AfxCallHandler(HandlerKind::other, [&] { CallCommand(*entry); });
    // The handler just run may have removed the widget. The children are collected only now, so
    // its changes to them are taken into account.
    if (!m_pWidget)
        return;
    // Then the child windows, parents before their children.
    for (CWnd* wnd : ChildWindows(m_pWidget)) {
        if (const MessageMapEntry* entry = wnd->FindEntry(MessageKind::destroy))
            AfxCallHandler(HandlerKind::other, [&] { wnd->CallCommand(*entry); });
    }
}

BOOL CWnd::DestroyWindow()
{
    if (!m_pWidget)
        return FALSE;
    // Comes before any link is cut, so handlers can still reach their controls and read their
    // texts.
    SendDestroy();
    QPointer<QWidget> widget = m_pWidget;
    if (!widget)
        return TRUE;
    // The window objects below lose their widgets now; the widgets themselves go
    // once the event being handled (perhaps the widget's own close) is done.
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (CWnd* wnd = FromHandle(child))
            wnd->Detach();
    }
    // A widget losing focus or being deleted may still emit signals; blocked, they cannot start
    // handlers after the destroy message.
    for (QObject* object : widget->findChildren<QObject*>())
        object->blockSignals(true);
    bool owned = m_bOwnsWidget;
    Detach();
    widget->hide();
    // A top-level widget that is not owned is only hidden; deleting it is left to whoever made it.
    if (owned || !widget->isWindow())
        widget->deleteLater();
    // Last, because an override may delete this object; no member is used after it.
    PostNcDestroy();
    return TRUE;
}
