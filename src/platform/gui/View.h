// CView: the frame's client window that shows the document. It paints through
// a device context (OnPrepareDC, then OnDraw), erases with its window class's
// background except where invalidated without erasing, passes mouse messages
// to its message map and routes commands to itself, then to its document.
#pragma once

#include "Document.h"
#include "Wnd.h"

#include <QRegion>

class CDC;
class CFrameWnd;
class QPaintEvent;
struct CCreateContext;
struct CPrintInfo;

class CView : public CWnd, public IDocumentView {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // The window class of the view (set cs.windowClass); the default is an
    // arrow cursor on the window system's background.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Draws the document; the device context covers the client area in pixels.
    virtual void OnDraw(CDC* pDC) = 0;
    // Prepares the device context before OnDraw (mapping mode and extents).
    virtual void OnPrepareDC(CDC* /*pDC*/, CPrintInfo* /*pInfo*/ = nullptr) {}
    // Once the frame, view and document are all there, before the frame is shown.
    virtual void OnInitialUpdate() { Invalidate(TRUE); }
    // The document changed (CDocument::UpdateAllViews): by default drawn anew.
    void OnUpdate() override { Invalidate(TRUE); }
    void OnDocumentGone() override { m_pDocument = nullptr; }

    void InvalidateRect(const CRect* pRect, BOOL bErase = TRUE) override;
    // Own map first, then the document's, when the document takes commands.
    bool OnCmdMsg(UINT id, CmdCode code, UINT notifyCode, CCmdUI* pUI) override;

    // Called by the frame: makes the widget inside the frame.
    BOOL Create(CFrameWnd* pParentWnd, UINT nID, CCreateContext* pContext);
    const WindowClass& GetWindowClass() const { return m_windowClass; }

    DECLARE_MESSAGE_MAP()

private:
    friend class CViewWidget;
    void Paint(QPaintEvent* event);
    void MouseMoved();

    CDocument* m_pDocument = nullptr;
    WindowClass m_windowClass;
    QRegion m_noErase;  // invalidated without erasing, since the last paint
};
