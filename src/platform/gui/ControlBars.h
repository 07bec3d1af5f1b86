// The frame's control bars: the toolbar (buttons with images from one bitmap
// strip, separators as gaps) and the status bar (panes addressed by index,
// pane styles and widths). Both are found by their window IDs.
#pragma once

#include "Wnd.h"

#include <QPixmap>

#include <string>
#include <vector>

class CFrameWnd;
class QLabel;
class QToolBar;

class CControlBar : public CWnd {
protected:
    // Attaches the widget as a child of the frame, placed by the CBRS_ style.
    BOOL CreateBar(CFrameWnd* pParentWnd, QWidget* widget, DWORD dwStyle, UINT nID);

    DWORD m_dwStyle = 0;
};

class CToolBar : public CControlBar {
public:
    BOOL Create(CFrameWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT nID = AFX_IDW_TOOLBAR);
    // The button images: one bitmap of 16 x 15 pixel images side by side; its
    // light grey (192, 192, 192) shows as the buttons' own colour.
    BOOL LoadBitmap(UINT nIDResource);
    // ID_SEPARATOR makes a gap; every other ID a button with the next image.
    // FALSE when the bitmap holds fewer images than there are buttons.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    // Buttons and separators, in order.
    int GetCount() const { return static_cast<int>(m_ids.size()); }
    QToolBar* ToolBar() const;

    static constexpr int kImageWidth = 16;
    static constexpr int kImageHeight = 15;

private:
    CFrameWnd* m_pFrame = nullptr;
    QPixmap m_images;
    std::vector<UINT> m_ids;
};

class CStatusBar : public CControlBar {
public:
    BOOL Create(CFrameWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per ID; a nonzero ID shows the string of that ID. Pane 0 stretches.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    // cxWidth is the pane's width in pixels, border included; a stretching
    // pane takes the width the others leave.
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    BOOL SetPaneText(int nIndex, std::string_view sjisText, BOOL bUpdate = TRUE);
    std::string GetPaneText(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    QLabel* Pane(int nIndex) const;
    // A double click on the pane runs the command as the menu would.
    void SetPaneDoubleClickCommand(int nIndex, UINT nCommandID);
    // While a menu is open pane 0 takes the whole bar, so that no prompt is
    // cut; the other panes come back when it closes.
    void SetSimple(bool simple);

private:
    struct PaneInfo {
        UINT id = 0;
        UINT style = 0;
        int width = 0;
        QLabel* label = nullptr;
    };
    void ApplyPaneStyle(PaneInfo& pane);
    const PaneInfo* PaneAt(int nIndex) const;

    CFrameWnd* m_pFrame = nullptr;
    std::vector<PaneInfo> m_panes;
};
