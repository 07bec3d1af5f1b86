#include "PedigreeView.h"

#include "PedigreeDoc.h"
#include "WinApp.h"

BEGIN_MESSAGE_MAP(CPedigreeView, CView)
END_MESSAGE_MAP()

CPedigreeView::CPedigreeView(IProfile& profile) : m_profile(profile) {}

CPedigreeView::~CPedigreeView() = default;

CPedigreeDoc* CPedigreeView::GetDocument() const
{
    return static_cast<CPedigreeDoc*>(CView::GetDocument());
}

BOOL CPedigreeView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The scaled chart is drawn anew whenever the window changes size.
    HCURSOR arrow = AfxGetApp() != nullptr ? AfxGetApp()->LoadStandardCursor(IDC_ARROW) : nullptr;
    cs.windowClass = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, arrow, RGB(255, 255, 255));
    return CView::PreCreateWindow(cs);
}

void CPedigreeView::OnDraw(CDC* /*pDC*/)
{
    // Nothing is drawn until a horse has been chosen; the background is white.
}
