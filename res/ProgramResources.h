// The program's resources for the window layer: the string table with the
// title and the command prompts, the main menu, the accelerator table, the
// toolbar images, the icon and the cursor IDC_TOPIC_CURSOR. Texts are UTF-8 here; the layer
// hands them on as Shift-JIS.
#pragma once

#include "Resources.h"

class CProgramResources : public IResources {
public:
    std::optional<std::string_view> String(UINT id) const override;
    std::span<const MenuPopupResource> Menu(UINT id) const override;
    std::span<const AcceleratorResource> Accelerators(UINT id) const override;
    QPixmap Bitmap(UINT id) const override;
    QPixmap Icon(UINT id) const override;
    std::optional<QCursor> Cursor(UINT id) const override;
};
