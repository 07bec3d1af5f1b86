// CPedigreeView: the program's one view. For now an empty white chart area
// with the window class the chart needs (repaint on resize, arrow cursor,
// white background); the chart, cross panel, status panes and commands come
// with the chart view.
#pragma once

#include "View.h"

class CPedigreeDoc;
class IProfile;

class CPedigreeView : public CView {
public:
    // The profile is where the view's settings (its font faces) live.
    explicit CPedigreeView(IProfile& profile);
    ~CPedigreeView() override;

    CPedigreeDoc* GetDocument() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;

    DECLARE_MESSAGE_MAP()

private:
    IProfile& m_profile;
};
