// The list box without a window that programs fill and then read.
#include "ListBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ItemList, CollectsItemsAndTheirData)
{
    CItemList list;
    EXPECT_EQ(list.AddString("a"), 0);
    EXPECT_EQ(list.AddString("\x96\xa2"), 1);
    list.SetItemData(1, 0xFFFFFFF0u);
    list.SetItemData(2, 7);   // no such item
    list.SetItemData(-1, 7);
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[0].data, 0u);
    EXPECT_EQ(list.Items()[1].text, "\x96\xa2");
    EXPECT_EQ(list.Items()[1].data, 0xFFFFFFF0u);
    list.ResetContent();
    EXPECT_EQ(list.AddString("b"), 0);
}

}  // namespace
