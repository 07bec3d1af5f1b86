/*
 * Serves fixed menus and keys from constant tables and paints its images anew on each call. Each
 * method knows its own ids and answers any other id with nullopt, an empty span or a null pixmap.
 * The spans point into static tables, so they outlive the object.
 */
#include "TestResources.h"

#include <QBitmap>
#include <QPainter>

namespace {

constexpr MenuItemResource kFileItems[] = {
    {ID_TEST_OPEN, "開く(\x1EO\x1Fｱ)\tCtrl+H"},
    {ID_SEPARATOR, ""},
    {ID_TEST_SAVE, "保存(\x1ES\x1Fﾎ)"},
    {ID_APP_EXIT, "終了(\x1EX\x1Fﾘ)"},
};
constexpr MenuItemResource kViewItems[] = {
    {ID_VIEW_TOOLBAR, "ツールバー(\x1ET\x1Fﾊ)"},
    {ID_VIEW_STATUS_BAR, "ステータス バー(\x1ES\x1Fｽ)"},
};
// The first caption is split after \x1E because the F would otherwise be read as another hex digit
// of the escape.
constexpr MenuPopupResource kMenu[] = {
    {"ﾌｧｲﾙ(\x1E" "F\x1Fﾌ)", kFileItems},
    {"表示(\x1EV\x1Fﾋ)", kViewItems},
};
constexpr AcceleratorResource kAccelerators[] = {
    {FVIRTKEY | FCONTROL | FNOINVERT, 'H', ID_TEST_OPEN},
    {FVIRTKEY | FNOINVERT, VK_F1 + 4, ID_TEST_HIDDEN},
};

}  // namespace

std::optional<std::string_view> CTestResources::String(UINT id) const
{
    switch (id) {
    case IDR_TEST: return "テスト窓";
    case AFX_IDS_APP_TITLE: return "テスト";
    case AFX_IDS_IDLEMESSAGE: return "待機中";
    case ID_TEST_OPEN: return "開きます";
    case ID_APP_EXIT: return "終了します";
    default: return std::nullopt;
    }
}

std::span<const MenuPopupResource> CTestResources::Menu(UINT id) const
{
    return id == IDR_TEST ? std::span<const MenuPopupResource>(kMenu) : std::span<const MenuPopupResource>();
}

std::span<const AcceleratorResource> CTestResources::Accelerators(UINT id) const
{
    return id == IDR_TEST ? std::span<const AcceleratorResource>(kAccelerators)
                          : std::span<const AcceleratorResource>();
}

QPixmap CTestResources::Bitmap(UINT id) const
{
    if (id != IDR_TEST)
        return {};
    // Three images of 16 x 15 side by side, each in its own colour, so a mix-up of positions
    // shows.
    QPixmap strip(48, 15);
    QPainter painter(&strip);
    painter.fillRect(0, 0, 16, 15, Qt::red);
    painter.fillRect(16, 0, 16, 15, Qt::green);
    painter.fillRect(32, 0, 16, 15, Qt::blue);
    return strip;
}

QPixmap CTestResources::Icon(UINT id) const
{
    if (id != IDR_TEST)
        return {};
    QPixmap icon(32, 32);
    icon.fill(Qt::yellow);
    return icon;
}

std::optional<QCursor> CTestResources::Cursor(UINT id) const
{
    if (id != IDC_TEST_CURSOR)
        return std::nullopt;
    QBitmap shape(32, 32);
    shape.fill(Qt::color1);
    // The filled bitmap is both shape and mask, which gives a solid black square. The hot spot
    // (23, 15) differs from the centre that QCursor takes by default.
    return QCursor(shape, shape, 23, 15);
}
