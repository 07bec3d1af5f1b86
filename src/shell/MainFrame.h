// CMainFrame: the program's only top-level window, with the toolbar along the
// top and the four-pane status bar along the bottom. Panes 1 to 3 show what
// the chart view tells it of the topic and the fifth column. Its title is the
// program's title alone; placement and bars come back through CContFrameWnd.
#pragma once

#include "Runner.h"

#include "ContFrameWnd.h"
#include "ControlBars.h"

struct ChartStatus;

class CPedigreeDoc;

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
    // F of the whole stud book, computed once per database, begun on a
    // worker at the start so that the windows that stand on it find it
    // ready (they wait for it with their own progress, never the window).
    // Closing the window stops it at once; the runner waits for that, as
    // the work reads the document.
    void StartKinshipEngine(CPedigreeDoc* doc);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CRunner m_kinshipRunner{CRunner::AtEnd::waitForWork};
};
