// CMainFrame: the program's only top-level window, with the toolbar along the
// top and the four-pane status bar along the bottom. Its title is the
// program's title alone; placement and bars come back through CContFrameWnd.
#pragma once

#include "ContFrameWnd.h"
#include "ControlBars.h"

class CMainFrame : public CContFrameWnd {
public:
    explicit CMainFrame(IProfile& profile);
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CStatusBar& StatusBar() { return m_wndStatusBar; }
    CToolBar& ToolBar() { return m_wndToolBar; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

    DECLARE_MESSAGE_MAP()

private:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
};
