// The window layer's constants and plain structures in the Windows manner:
// framework command and window IDs, styles, show commands, the creation
// structure and the window placement. Values are those the system stores.
#pragma once

#include "Geometry.h"
#include "WinTypes.h"

#include <optional>

class QCursor;

using BOOL = int;
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// A cursor loaded by the application; it lives as long as the application.
using HCURSOR = const QCursor*;

// --- framework commands (values equal the window IDs of the two bars) ---
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_APP_ABOUT = 0xE140;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;

// --- framework window IDs ---
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// --- framework strings ---
constexpr UINT AFX_IDS_APP_TITLE = 0xE000;
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001;
constexpr UINT AFX_IDS_UNTITLED = 0xF000;
constexpr UINT AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104;
constexpr UINT AFX_IDP_COMMAND_FAILURE = 0xF107;
constexpr UINT AFX_IDP_FAILED_MEMORY_ALLOC = 0xF108;
constexpr UINT AFX_IDP_INTERNAL_FAILURE = 0xF10A;
// The first line of a file error, by whether the file was read or written.
constexpr UINT AFX_IDP_FILE_NOT_READ = 0xF10B;
constexpr UINT AFX_IDP_FILE_NOT_WRITTEN = 0xF10C;
constexpr UINT AFX_IDP_PARSE_STRING_SIZE = 0xF113;
constexpr UINT AFX_IDP_HELP_NOT_FOUND = 0xF180;

// --- control notifications (BN_CLICKED equals a command's code) ---
constexpr UINT BN_CLICKED = 0;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
// Report lists and trees: the selection moved; a row or node was activated
// (double click or Enter).
constexpr UINT NM_SELCHANGE = 3;
constexpr UINT NM_ACTIVATE = 4;

// --- window styles ---
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Frame styles: the title gets the document's name when FWS_ADDTOTITLE is set.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// Dialog frame styles (kept in templates, shown by the window system).
constexpr DWORD DS_MODALFRAME = 0x80;

// Control-bar placement.
constexpr DWORD CBRS_TOP = 0x2000;
constexpr DWORD CBRS_BOTTOM = 0x8000;

// Status-bar pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_STRETCH = 0x0800;

// Window-class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// Standard cursors.
constexpr UINT IDC_ARROW = 32512;

// Mouse key flags of the mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// --- show commands ---
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_RESTORE = 9;

// --- help commands ---
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;

// --- window placement ---
constexpr UINT WPF_SETMINPOSITION = 0x0001;
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = SW_SHOWNORMAL;
    CPoint ptMinPosition;
    CPoint ptMaxPosition;
    CRect rcNormalPosition;  // outer rectangle in screen pixels
};

// What a window class gives its windows: repaint on resize, cursor, background.
struct WindowClass {
    UINT style = 0;
    HCURSOR cursor = nullptr;             // nullptr: the arrow
    std::optional<COLORREF> background;   // none: the window system's colour
};

// The creation structure that PreCreateWindow may change.
struct CREATESTRUCT {
    DWORD style = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::optional<WindowClass> windowClass;
};
using LPCREATESTRUCT = CREATESTRUCT*;

// A window class for PreCreateWindow, in the manner of the framework's helper.
inline WindowClass AfxRegisterWndClass(UINT classStyle, HCURSOR cursor,
                                       std::optional<COLORREF> background)
{
    return WindowClass{classStyle, cursor, background};
}
