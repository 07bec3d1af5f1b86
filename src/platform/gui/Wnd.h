// CWnd: a window of the program over a QWidget, addressed the Windows way
// (control IDs, client rectangles, invalidation, capture, show commands,
// Shift-JIS window text). Window messages reach the message map through it.
// It does not lay out or draw anything itself.
#pragma once

#include "CmdTarget.h"

#include <QPointer>
#include <QWidget>

#include <string>
#include <string_view>

class CFrameWnd;

class CWnd : public CCmdTarget {
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The Qt widget, null before creation and after DestroyWindow.
    QWidget* GetSafeHwnd() const { return m_pWidget.data(); }
    // The window object of a widget, or null when it is not one of ours.
    static CWnd* FromHandle(const QWidget* widget);

    UINT GetDlgCtrlID() const { return m_nID; }
    void SetDlgCtrlID(UINT id) { m_nID = id; }
    // The first window with this ID at any depth below this one.
    CWnd* GetDescendantWindow(UINT id) const;
    CWnd* GetParent() const;
    CFrameWnd* GetParentFrame() const;

    void GetClientRect(CRect* pRect) const;
    void Invalidate(BOOL bErase = TRUE);
    // pRect null: the whole client area.
    virtual void InvalidateRect(const CRect* pRect, BOOL bErase = TRUE);

    // Mouse capture: all mouse input goes to this window until released.
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // SW_HIDE hides; every other show command shows (top-level windows honour
    // SW_SHOWMINIMIZED and SW_SHOWMAXIMIZED). Returns whether it was visible.
    virtual BOOL ShowWindow(int nCmdShow);
    // WS_VISIBLE while the window is not hidden (its parents may still be),
    // WS_DISABLED while disabled, WS_CHILD for child windows.
    DWORD GetStyle() const;
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetFocus();

    // Shift-JIS text: the caption of a window, the text of a control.
    virtual void SetWindowText(std::string_view sjisText);
    virtual std::string GetWindowText() const;

    // A message box owned by this window; an empty caption means the application's title.
    int MessageBox(std::string_view sjisText, std::string_view sjisCaption = {}, UINT type = MB_OK);

    // Sends WM_DESTROY to this window and then to its child windows, and
    // removes the widgets. False when there is no window.
    virtual BOOL DestroyWindow();

    // Message dispatch, called by the widgets (and by tests that play a user).
    // Each runs the map's handler inside the framework's exception handling.
    int SendCreate(CREATESTRUCT& cs);
    void SendMouse(MessageKind kind, UINT flags, CPoint point);

    // Binds a widget to this window object; owned: deleted with the window.
    // For the window classes of this layer.
    void Attach(QWidget* widget, bool owned);

protected:
    // After the window and its children have received WM_DESTROY.
    virtual void PostNcDestroy() {}
    void SendDestroy();

    QPointer<QWidget> m_pWidget;
    UINT m_nID = 0;

private:
    void Detach();
    bool m_bOwnsWidget = false;
};

// Releases the mouse capture, whoever holds it.
void ReleaseCapture();

// Sets the current cursor: on the window that holds the capture, else on the
// window under the mouse. A later mouse move without capture puts back the
// window class's cursor.
void SetCursor(HCURSOR cursor);
