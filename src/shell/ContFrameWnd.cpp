#include "ContFrameWnd.h"

#include "Profile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// The width and height of a window border (SM_CXBORDER, SM_CYBORDER): one pixel.
constexpr int kBorderWidth = 1;
constexpr int kBorderHeight = 1;

}  // namespace

WINDOWPLACEMENT DefaultPlacement()
{
    WINDOWPLACEMENT wp;
    wp.rcNormalPosition = CRect(100, 100, 800, 600);
    wp.ptMinPosition = CPoint(0, 0);
    wp.ptMaxPosition = CPoint(-kBorderWidth, -kBorderHeight);
    return wp;
}

WINDOWPLACEMENT ParsePlacementSize(std::string_view text)
{
    WINDOWPLACEMENT wp = DefaultPlacement();
    int* fields[] = {&wp.rcNormalPosition.left, &wp.rcNormalPosition.top,
                     &wp.rcNormalPosition.right, &wp.rcNormalPosition.bottom,
                     &wp.ptMinPosition.x, &wp.ptMinPosition.y,
                     &wp.ptMaxPosition.x, &wp.ptMaxPosition.y};
    // Read as "%d,%d,%d,%d,%d,%d,%d,%d" would: blanks before a number are
    // skipped, the commas must follow the numbers at once, and reading stops at
    // the first field that does not fit.
    std::string copy(text);
    const char* p = copy.c_str();
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) {
            if (*p != ',')
                break;
            ++p;
        }
        char* end = nullptr;
        errno = 0;
        long value = std::strtol(p, &end, 10);
        if (end == p)
            break;
        if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
            value = value < 0 ? INT_MIN : INT_MAX;
        *fields[i] = static_cast<int>(value);
        p = end;
    }
    return wp;
}

BEGIN_MESSAGE_MAP(CContFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CContFrameWnd::CContFrameWnd(IProfile& profile) : m_profile(profile) {}

CContFrameWnd::~CContFrameWnd() = default;

void CContFrameWnd::OnDestroy()
{
    // One write for all the keys: each write of the profile waits for the
    // disk, and the program ends only after this one.
    IProfile::Entries entries;
    WINDOWPLACEMENT wp;
    wp.length = sizeof(wp);
    if (GetWindowPlacement(&wp)) {
        char text[96];
        std::snprintf(text, sizeof(text), "%d,%d,%d,%d,%d,%d,%d,%d", wp.rcNormalPosition.left,
                      wp.rcNormalPosition.top, wp.rcNormalPosition.right, wp.rcNormalPosition.bottom,
                      wp.ptMinPosition.x, wp.ptMinPosition.y, wp.ptMaxPosition.x, wp.ptMaxPosition.y);
        entries.emplace_back(m_strSizeKey, text);
        entries.emplace_back(m_strModeKey, std::to_string(wp.showCmd));
        entries.emplace_back(m_strFlagKey, std::to_string(wp.flags));
    }
    if (CWnd* bar = GetDescendantWindow(AFX_IDW_TOOLBAR))
        entries.emplace_back(m_strToolBarKey, (bar->GetStyle() & WS_VISIBLE) != 0 ? "1" : "0");
    if (CWnd* bar = GetDescendantWindow(AFX_IDW_STATUS_BAR))
        entries.emplace_back(m_strStatusBarKey, (bar->GetStyle() & WS_VISIBLE) != 0 ? "1" : "0");
    m_profile.WriteStrings(m_strSection, entries);
}

void CContFrameWnd::ActivateFrame(int nCmdShow)
{
    if (m_bFirstActivate) {
        m_bFirstActivate = 0;
        RestorePlacement(&nCmdShow);
    }
    CFrameWnd::ActivateFrame(nCmdShow);
}

void CContFrameWnd::RestorePlacement(int* pnCmdShow)
{
    std::string size = m_profile.GetString(m_strSection, m_strSizeKey, "");
    WINDOWPLACEMENT wp = size.empty() ? DefaultPlacement() : ParsePlacementSize(size);
    wp.length = sizeof(wp);

    int mode = m_profile.GetInt(m_strSection, m_strModeKey, SW_SHOWNORMAL);
    // A hand-edited 0 would keep the program's only window hidden for good.
    if (mode == SW_HIDE)
        mode = SW_SHOWNORMAL;
    wp.showCmd = static_cast<UINT>(mode);
    *pnCmdShow = mode;
    wp.flags = static_cast<UINT>(m_profile.GetInt(m_strSection, m_strFlagKey, 0));

    // Any value other than 0 shows a bar.
    if (CWnd* bar = GetDescendantWindow(AFX_IDW_TOOLBAR))
        bar->ShowWindow(m_profile.GetInt(m_strSection, m_strToolBarKey, 1) != 0 ? SW_SHOW : SW_HIDE);
    if (CWnd* bar = GetDescendantWindow(AFX_IDW_STATUS_BAR))
        bar->ShowWindow(m_profile.GetInt(m_strSection, m_strStatusBarKey, 1) != 0 ? SW_SHOW : SW_HIDE);

    SetWindowPlacement(&wp);
}
