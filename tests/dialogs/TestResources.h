// The program's title for the dialogs under test, the one resource they use:
// the caption of the message boxes that bring none of their own.
#pragma once

#include "Resources.h"

class TestResources : public IResources {
public:
    static constexpr std::string_view kTitle = "ゼンコラ ZENKORA for Windows";

    std::optional<std::string_view> String(UINT id) const override
    {
        return id == AFX_IDS_APP_TITLE ? std::optional(kTitle) : std::nullopt;
    }
    std::span<const MenuPopupResource> Menu(UINT) const override { return {}; }
    std::span<const AcceleratorResource> Accelerators(UINT) const override { return {}; }
    QPixmap Bitmap(UINT) const override { return {}; }
    QPixmap Icon(UINT) const override { return {}; }
    std::optional<QCursor> Cursor(UINT) const override { return std::nullopt; }
};
