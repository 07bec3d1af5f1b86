// CContFrameWnd: a frame that comes back where the user left it. On WM_DESTROY
// it stores the window placement and whether the toolbar and status bar were
// visible in the profile section "Window Info."; its first activation reads
// them back and applies them before the frame is first shown.
#pragma once

#include "FrameWnd.h"
#include "ProfileKeys.h"

#include <string>

class IProfile;

class CContFrameWnd : public CFrameWnd {
public:
    explicit CContFrameWnd(IProfile& profile);
    ~CContFrameWnd() override;

    // The first call applies the stored placement and replaces nCmdShow by the
    // stored show state; every call then shows the frame.
    void ActivateFrame(int nCmdShow = -1) override;

protected:
    void OnDestroy();
    // Reads the keys into a placement, sets the bars' visibility, applies the
    // placement, and gives the stored show state back in *pnCmdShow.
    void RestorePlacement(int* pnCmdShow);

    std::string m_strSection{kWindowInfoSection};
    std::string m_strSizeKey = "size";
    std::string m_strModeKey = "mode";
    std::string m_strFlagKey = "flag";
    std::string m_strToolBarKey = "toolbar";
    std::string m_strStatusBarKey = "statusbar";
    int m_bFirstActivate = 1;

    DECLARE_MESSAGE_MAP()

private:
    IProfile& m_profile;
};

// The eight numbers of a "size" text: normal rectangle, minimized and maximized
// positions. Numbers that cannot be read take the default placement's values.
WINDOWPLACEMENT ParsePlacementSize(std::string_view text);
// The default placement: (100, 100)-(800, 600), minimized at (0, 0), maximized
// with the border just outside the screen.
WINDOWPLACEMENT DefaultPlacement();
