/*
 * Joins a document's view to a Qt widget that paints it and passes on its mouse input. Create
 * links the view to its document, lets PreCreateWindow settle the window class, then makes and
 * attaches the widget; from then on the widget finds its view through the window handle.
 * InvalidateRect records which areas are to keep their pixels, and Paint erases the rest before
 * OnDraw runs. Commands the view does not handle go on to the document.
 */
#include "View.h"

#include "DeviceContext.h"
#include "Document.h"
#include "FrameWnd.h"
#include "HandlerGuard.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

// The Qt side of a view: paints, mouse messages, resizing.
class CViewWidget : public QWidget {
public:
    explicit CViewWidget(QWidget* parent) : QWidget(parent)
    {
        // The view erases what needs erasing itself, so an invalidation without
        // erasing keeps what was drawn.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt reports moves only while a button is held.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (CView* view = View())
            view->Paint(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        CView* view = View();
        if (view == nullptr)
            return;
        if (event->button() == Qt::LeftButton)
            view->SendMouse(MessageKind::lButtonDown, KeyFlags(event), Point(event));
        else if (event->button() == Qt::RightButton)
            view->SendMouse(MessageKind::rButtonDown, KeyFlags(event), Point(event));
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (CView* view = View()) {
            // The class cursor is put back before the message goes out, so a cursor set by the
            // handler is the one that stays.
            view->MouseMoved();
            view->SendMouse(MessageKind::mouseMove, KeyFlags(event), Point(event));
        }
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        CView* view = View();
        // Either flag repaints the whole view, whichever side changed.
        if (view != nullptr && (view->GetWindowClass().style & (CS_HREDRAW | CS_VREDRAW)) != 0)
            update();
    }

private:
    // Null when the handle leads to no CView, so the event handlers test it.
    CView* View() { return dynamic_cast<CView*>(CWnd::FromHandle(this)); }
    static CPoint Point(const QMouseEvent* e)
    {
        QPoint p = e->position().toPoint();
        return CPoint(p.x(), p.y());
    }
    static UINT KeyFlags(const QMouseEvent* e)
    {
        // buttons() already includes the button being pressed: a left press with Ctrl held gives
        // MK_LBUTTON and MK_CONTROL.
        UINT flags = 0;
        if (e->buttons() & Qt::LeftButton)
            flags |= MK_LBUTTON;
        if (e->buttons() & Qt::RightButton)
            flags |= MK_RBUTTON;
        if (e->buttons() & Qt::MiddleButton)
            flags |= MK_MBUTTON;
        if (e->modifiers() & Qt::ShiftModifier)
            flags |= MK_SHIFT;
        if (e->modifiers() & Qt::ControlModifier)
            flags |= MK_CONTROL;
        return flags;
    }
};

BEGIN_MESSAGE_MAP(CView, CWnd)
END_MESSAGE_MAP()

CView::CView() = default;
CView::~CView()
{
    // Keeps the document from holding a pointer to a destroyed view.
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // An override that has already chosen a class keeps it.
    if (!cs.windowClass)
        cs.windowClass = WindowClass{};
    return TRUE;
}

BOOL CView::Create(CFrameWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (pParentWnd == nullptr || pParentWnd->GetSafeHwnd() == nullptr)
        return FALSE;
    m_pDocument = pContext != nullptr ? pContext->m_pCurrentDoc : nullptr;
    // If creation fails further down, the view stays listed with the document until its destructor
    // runs.
    if (m_pDocument != nullptr)
        m_pDocument->AddView(this);
    CREATESTRUCT cs;
    cs.style = WS_CHILD | WS_VISIBLE;
    if (!PreCreateWindow(cs))
        return FALSE;
    // Kept beyond creation: the cursor, the redraw flags and the background are read from it
    // later.
    m_windowClass = cs.windowClass.value_or(WindowClass{});

    auto* widget = new CViewWidget(pParentWnd->GetSafeHwnd());
    Attach(widget, false);
    SetDlgCtrlID(nID);
    widget->setCursor(m_windowClass.cursor != nullptr ? *m_windowClass.cursor : QCursor(Qt::ArrowCursor));
    // A result of -1 refuses the window, so the widget is deleted again and Create fails.
    if (SendCreate(cs) == -1) {
        delete widget;
        return FALSE;
    }
    return TRUE;
}

bool CView::OnCmdMsg(UINT id, CmdCode code, UINT notifyCode, CCmdUI* pUI)
{
    if (CWnd::OnCmdMsg(id, code, notifyCode, pUI))
        return true;
    // A document takes part in routing when it is a command target; the
    // program's document has no commands of its own.
    auto* document = dynamic_cast<CCmdTarget*>(m_pDocument);
    return document != nullptr && document->OnCmdMsg(id, code, notifyCode, pUI);
}

void CView::InvalidateRect(const CRect* pRect, BOOL bErase)
{
    if (!m_pWidget)
        return;
    QRect area = pRect != nullptr ? QRect(pRect->left, pRect->top, pRect->Width(), pRect->Height())
                                  : m_pWidget->rect();
    // The latest call decides for its area. Invalidating x 0 to 100 without erasing and then 0 to
    // 50 with erasing leaves only 50 to 100 to keep its pixels.
    if (bErase)
        m_noErase -= area;
    else
        m_noErase += area;
    m_pWidget->update(area);
}

void CView::MouseMoved()
{
    // Without the capture the window class's cursor comes back, as on every mouse move.
    if (GetCapture() != this && m_pWidget)
        m_pWidget->setCursor(m_windowClass.cursor != nullptr ? *m_windowClass.cursor
                                                             : QCursor(Qt::ArrowCursor));
}

void CView::Paint(QPaintEvent* event)
{
    QRegion erase = event->region() - m_noErase;
    // Emptied before any drawing, so an InvalidateRect made from OnDraw counts for the next paint.
    m_noErase = QRegion();
    {
        // Qt allows one active painter on a widget, so this block ends the erasing painter before
        // the CDC below takes the widget.
        QPainter painter(m_pWidget);
        QColor background = m_pWidget->palette().color(QPalette::Window);
        if (m_windowClass.background) {
            COLORREF c = *m_windowClass.background;
            background = QColor(GetRValue(c), GetGValue(c), GetBValue(c));
        }
        for (const QRect& r : erase)
            painter.fillRect(r, background);
    }
    AfxCallHandler(HandlerKind::paint, [this] {
        CDC dc(m_pWidget);
        // Runs first, so that what it sets on the device context holds for OnDraw.
        OnPrepareDC(&dc, nullptr);
        OnDraw(&dc);
    });
}
