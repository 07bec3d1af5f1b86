// CFrameWnd: a top-level frame window with a menu bar, accelerators, control
// bars along its top and bottom and one view between them. It routes commands
// (view, document, frame, application), keeps every command's menu item and
// toolbar button up to date through the update handlers, shows command prompts
// in status pane 0, and maps the window placement onto Qt.
#pragma once

#include "Wnd.h"

#include <QMargins>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class CControlBar;
class CDocument;
class CView;
class QAction;
class QMenu;
class QMenuBar;
class QTimer;
class CFrameWidget;

// What the document template hands the frame for creating its view.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    std::function<std::unique_ptr<CView>()> m_makeView;
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window with the menu, accelerators, icon and title of resource
    // nIDResource; sends WM_CREATE (the view is made from pContext there).
    // FALSE when PreCreateWindow or OnCreate refused.
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Shows the frame with nCmdShow (-1: as it is, or normal when hidden) and activates it.
    virtual void ActivateFrame(int nCmdShow = -1);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    // The title from the resource string, with the document's name when FWS_ADDTOTITLE is set.
    void OnUpdateFrameTitle();

    CView* GetActiveView() const { return m_pView.get(); }

    BOOL ShowWindow(int nCmdShow) override;
    // The normal rectangle is the outer one (frame included), in screen pixels.
    // Where the window system does not tell positions (Wayland), the position
    // last set is given back; minimized and maximized positions are only kept.
    BOOL GetWindowPlacement(WINDOWPLACEMENT* pwp) const;
    // A normal rectangle without a reachable title bar on any screen is moved
    // onto the nearest screen; an empty one becomes (100, 100)-(800, 600).
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* pwp);

    // Status pane 0. The idle message gives way to the held message, which
    // tells what the last command did until the next command begins.
    void SetMessageText(std::string_view sjisText);
    void SetMessageText(UINT nID);
    void SetHeldMessage(std::string_view sjisText);

    // View, document, frame, application.
    bool OnCmdMsg(UINT id, CmdCode code, UINT notifyCode, CCmdUI* pUI) override;
    // Runs a command as the menu, an accelerator or a toolbar button does: only
    // when its update handler enables it; then every command is updated.
    void RunCommand(UINT id);
    // Whether the command is enabled now, and its check state if it has one.
    CCmdUI QueryCommandUI(UINT id);
    // Runs every update handler and applies the results to the menu items and
    // toolbar buttons.
    void UpdateCommandUI();

    // The one action of a command, shared by its menu item, its accelerator and
    // its toolbar button; made on first use. Only while the window exists.
    QAction* CommandAction(UINT id);
    QMenuBar* MenuBar() const;

    // Called by the bars' Create: places a bar along the top or the bottom.
    void AddControlBar(CControlBar& bar, DWORD dwStyle);

    // What the close box does: the frame is destroyed.
    virtual void OnClose();

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    // The commands' IDs are the bars' window IDs.
    void OnViewToolBar() { ToggleBar(AFX_IDW_TOOLBAR); }
    void OnViewStatusBar() { ToggleBar(AFX_IDW_STATUS_BAR); }
    void ToggleBar(UINT nBarID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    friend class CFrameWidget;
    void LoadMenu(UINT nIDResource);
    void LoadAccelerators(UINT nIDResource);
    void ApplyCommandUI(QAction* action, const CCmdUI& state);
    void OnMenuAboutToShow(QMenu* menu);
    // Moves, resizes and state changes: finishes a placement once the window
    // system tells the frame's margins (X11 tells them only after the first show).
    void OnWindowEvent();
    QMargins FrameMargins() const;
    CFrameWidget* FrameWidget() const;

    DWORD m_dwFrameStyle = 0;
    UINT m_nIDResource = 0;
    std::string m_heldMessage;
    CCreateContext* m_pContext = nullptr;
    std::unique_ptr<CView> m_pView;
    std::map<UINT, QAction*> m_actions;
    std::string m_strTitle;  // Shift-JIS

    // Placement state the window system cannot hold.
    CPoint m_ptMinPosition{-1, -1};
    CPoint m_ptMaxPosition{-1, -1};
    UINT m_placementFlags = 0;
    std::optional<CRect> m_pendingOuter;  // applied again once the frame's margins are known
    std::optional<CPoint> m_lastPlacedTopLeft;
    // The normal rectangle is the normal client rectangle with the frame's
    // margins of the normal state, which a maximized frame no longer has:
    // those last seen, or, before the window was ever normal, the rectangle
    // that was placed.
    std::optional<QMargins> m_normalMargins;
    std::optional<CRect> m_placedNormal;
    // A placement applied with margins that may still change, until the
    // window has had no move, resize or change of state for a moment.
    void OnWindowSettled();
    static constexpr int kSettleMilliseconds = 250;
    QTimer* m_settleTimer = nullptr;
    std::optional<CRect> m_settlingOuter;
    QMargins m_settlingMargins;
    bool m_bRestoreToMaximized = false;
};
