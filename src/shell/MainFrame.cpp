#include "MainFrame.h"

#include "KinshipEngine.h"
#include "PedigreeDoc.h"
#include "PedigreeView.h"
#include "Resource.h"

#include <iterator>

namespace {

// Eleven buttons in four groups, taking the eleven images of bitmap 2 in order.
constexpr UINT kButtons[] = {
    ID_PEDIGREE_OPEN, ID_TRIAL_MATING, ID_MATING_PLAN, ID_TEXT_OUTPUT, ID_FILE_PRINT, ID_SEPARATOR,
    ID_TOPIC_MOVE, ID_TOPIC_BACK, ID_SEPARATOR,
    ID_FIFTH_SIDE, ID_SHOW_CROSS, ID_OFFSPRING_SEARCH, ID_SEPARATOR,
    ID_HELP_CONTENTS,
};

// Five panes without keyboard indicators, addressed by index; the fifth
// shows the topic's coefficient of inbreeding.
constexpr UINT kIndicators[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
constexpr int kPreviousTopicPane = 1;
constexpr int kCategoryPane = 2;
constexpr int kFifthSidePane = 3;
constexpr int kInbreedingPane = 4;

}  // namespace

// WM_DESTROY has no entry here and so goes on to CContFrameWnd's map, whose handler saves the
// placement.
BEGIN_MESSAGE_MAP(CMainFrame, CContFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame(IProfile& profile) : CContFrameWnd(profile) {}

CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~FWS_ADDTOTITLE;  // the title is the program's alone
    return CContFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CContFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) ||
        !m_wndToolBar.SetButtons(kButtons, static_cast<int>(std::size(kButtons))))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    m_wndStatusBar.SetPaneInfo(0, ID_SEPARATOR, SBPS_STRETCH, 0);
    m_wndStatusBar.SetPaneInfo(1, ID_SEPARATOR, SBPS_NORMAL, 140);
    m_wndStatusBar.SetPaneInfo(2, ID_SEPARATOR, SBPS_NORMAL, 65);
    m_wndStatusBar.SetPaneInfo(3, ID_SEPARATOR, SBPS_NORMAL, 85);
    m_wndStatusBar.SetPaneInfo(kInbreedingPane, ID_SEPARATOR, SBPS_NORMAL, 230);
    // A double click on the coefficient opens its shares.
    m_wndStatusBar.SetPaneDoubleClickCommand(kInbreedingPane, ID_COI_SHARES);
    if (auto* view = dynamic_cast<CPedigreeView*>(GetActiveView())) {
        view->SetStatusListener([this](const ChartStatus& status) { UpdateStatusPanes(status); });
        view->SetMessageListener([this](const std::string& text) { SetHeldMessage(text); });
        // The book's F for the files open now, and again for those 環境 opens.
        view->SetFilesReopenedListener([this, view] { StartKinshipEngine(view->GetDocument()); });
        StartKinshipEngine(view->GetDocument());
    }
    return 0;
}

void CMainFrame::StartKinshipEngine(CPedigreeDoc* doc)
{
    if (!doc || !doc->Database().IsOpen(Category::stallion) || !doc->Database().IsOpen(Category::broodmare))
        return;
    m_kinshipRunner.Start([doc](CJob& job) {
        try {
            doc->KinshipEngine()->Inbreeding(job.CancelledFunction());
        } catch (...) {
            // Stopped by the window closing, or a file that fails, which
            // is told when a window asks for the engine.
        }
    });
}

void CMainFrame::UpdateStatusPanes(const ChartStatus& status)
{
    // Pane 0 is not touched here.
    m_wndStatusBar.SetPaneText(kFifthSidePane, status.fifthSide, TRUE);
    m_wndStatusBar.SetPaneText(kPreviousTopicPane, status.previousTopic, TRUE);
    m_wndStatusBar.SetPaneText(kCategoryPane, status.category, TRUE);
    m_wndStatusBar.SetPaneText(kInbreedingPane, status.inbreeding, TRUE);
}
