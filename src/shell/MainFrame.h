// CMainFrame: the program's only top-level window, with the toolbar along the
// top and the four-pane status bar along the bottom. Panes 1 to 3 show what
// the chart view tells it of the topic and the fifth column. Its title is the
// program's title alone; placement and bars come back through CContFrameWnd.
#pragma once

#include "ContFrameWnd.h"
#include "ControlBars.h"

struct ChartStatus;

class CMainFrame : public CContFrameWnd {
public:
    explicit CMainFrame(IProfile& profile);
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CStatusBar& StatusBar() { return m_wndStatusBar; }
    CToolBar& ToolBar() { return m_wndToolBar; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Writes panes 1 to 3, each with immediate redraw.
    void UpdateStatusPanes(const ChartStatus& status);

    DECLARE_MESSAGE_MAP()

private:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
};
