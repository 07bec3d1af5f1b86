// A dialog template in code: the dialog's ID, position and size in dialog
// units, caption, font and its controls in template (= tab) order. Texts are
// UTF-8 as written in the source; captions may carry the 0x1E key marker.
#pragma once

#include "GuiTypes.h"

// QT_TRANSLATE_NOOP marks the texts of templates for the translation catalogue
// (context "Dialog"); the dialog layer translates them as it builds the controls.
#include <QtGlobal>

#include <span>
#include <string_view>

enum class ControlKind {
    pushButton,
    defPushButton,  // the default push button: Enter presses it
    autoRadioButton,
    autoCheckBox,
    edit,
    listBox,
    staticText,
    groupBox,
    icon,  // text unused; the icon of resource `resource`
    reportList,  // rows in `columns` under a header, from a row source (ReportList.h)
    tree,        // expandable nodes from a node source (TreeControl.h); `columns` optional
};

// Control styles besides the WS_ ones (WS_GROUP, WS_TABSTOP, WS_BORDER, WS_VSCROLL).
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_MULTICOLUMN = 0x0200;
constexpr DWORD SS_LEFT = 0x0000;

constexpr int IDC_STATIC = -1;

// A column of a report list or tree: its header caption (UTF-8), its width in
// dialog units, and whether its cells stand at the right (numbers).
struct ReportColumn {
    std::string_view caption;
    int cx = 0;
    bool alignRight = false;
};

struct DialogControl {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::staticText;
    std::string_view text = {};
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    UINT resource = 0;                 // icon resource of an icon control
    std::span<const ReportColumn> columns = {};  // of a report list or tree
};

struct DialogTemplate {
    UINT id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units; the size is the client area
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    std::string_view caption;
    std::string_view fontName;  // "System" is the window system's dialog font
    int fontPoints = 10;
    std::span<const DialogControl> controls;
    // The catalogue's context of the template's texts: "Dialog", shared by
    // the dialogs, unless a dialog's narrow boxes want words of their own.
    const char* textContext = "Dialog";
};
