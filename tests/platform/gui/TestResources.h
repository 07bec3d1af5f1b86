// A small resource set for the window layer's tests: a title, two menus,
// accelerators, a three-image toolbar strip, an icon and a cursor.
#pragma once

#include "Resources.h"

constexpr UINT IDR_TEST = 1;
constexpr UINT ID_TEST_OPEN = 100;   // menu, Ctrl+H, toolbar
constexpr UINT ID_TEST_SAVE = 101;   // menu, toolbar; no prompt
constexpr UINT ID_TEST_HIDDEN = 102; // only an accelerator (F5)
constexpr UINT IDC_TEST_CURSOR = 103;

class CTestResources : public IResources {
public:
    std::optional<std::string_view> String(UINT id) const override;
    std::span<const MenuPopupResource> Menu(UINT id) const override;
    std::span<const AcceleratorResource> Accelerators(UINT id) const override;
    QPixmap Bitmap(UINT id) const override;
    QPixmap Icon(UINT id) const override;
    std::optional<QCursor> Cursor(UINT id) const override;
};
