// What the program's resources offer the window layer: strings, the menu, the
// accelerator table, bitmaps, icons and cursors, looked up by resource ID.
// The program implements it (res/); the layer never holds resource data itself.
#pragma once

#include "GuiTypes.h"

#include <QCursor>
#include <QtGlobal>
#include <QPixmap>

#include <optional>
#include <span>
#include <string_view>

// One item of a pop-up menu; id ID_SEPARATOR makes a separator. The caption is
// UTF-8 in the stored form: text, "(", 0x1E, letter, 0x1F, kana, ")", tab, shortcut.
struct MenuItemResource {
    UINT id = ID_SEPARATOR;
    std::string_view caption;
};

struct MenuPopupResource {
    std::string_view caption;
    std::span<const MenuItemResource> items;
};

// Accelerator flags and the virtual keys the program binds.
constexpr UINT FVIRTKEY = 0x01;
constexpr UINT FNOINVERT = 0x02;
constexpr UINT FSHIFT = 0x04;
constexpr UINT FCONTROL = 0x08;
constexpr UINT FALT = 0x10;
constexpr UINT VK_F1 = 0x70;  // VK_F2 ... VK_F12 follow
constexpr UINT VK_F6 = 0x75;
constexpr UINT VK_F7 = 0x76;
constexpr UINT VK_F8 = 0x77;
constexpr UINT VK_ESCAPE = 0x1B;

struct AcceleratorResource {
    UINT flags = FVIRTKEY;
    UINT key = 0;  // a virtual key: 'A' to 'Z', '0' to '9', VK_F1 to VK_F12 or VK_ESCAPE
    UINT command = 0;
};

class IResources {
public:
    virtual ~IResources() = default;
    // UTF-8 text of a string-table entry, nullopt when the table has none.
    virtual std::optional<std::string_view> String(UINT id) const = 0;
    virtual std::span<const MenuPopupResource> Menu(UINT id) const = 0;
    virtual std::span<const AcceleratorResource> Accelerators(UINT id) const = 0;
    // Null pixmaps / nullopt when the resource does not exist.
    virtual QPixmap Bitmap(UINT id) const = 0;
    virtual QPixmap Icon(UINT id) const = 0;
    virtual std::optional<QCursor> Cursor(UINT id) const = 0;
};
