/*
 * Runs a message box that prints to standard error and an item list held in memory, both given
 * Shift-JIS text.
 */
#include "ListBox.h"
#include "MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleMessageBox, PrintsCaptionAndTextAndAnswersTheFirstButton)
{
    const std::pair<UINT, int> cases[] = {
        {MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_OK, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
    };
    CConsoleMessageBox box;
    for (const auto& [type, answer] : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(box.MessageBox(" \x96\xa2\x93\x6f\x98\x5e\r\nline 2", "\x83\x47\x83\x89\x81\x5b", type), answer);
        // The text's own leading space follows the one after the colon, hence two; Shift-JIS comes
        // out as UTF-8 and CR LF as LF.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "エラー:  未登録\nline 2\n");
    }
}

TEST(ItemList, CollectsItemsAndTheirData)
{
    CItemList list;
    EXPECT_EQ(list.AddString("a"), 0);
    EXPECT_EQ(list.AddString("\x96\xa2"), 1);
    // Above the signed 32-bit range, yet it must come back unchanged.
    list.SetItemData(1, 0xFFFFFFF0u);
    list.SetItemData(2, 7);   // no such item
    list.SetItemData(-1, 7);
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[0].data, 0u);
    EXPECT_EQ(list.Items()[1].text, "\x96\xa2");
    EXPECT_EQ(list.Items()[1].data, 0xFFFFFFF0u);
    list.ResetContent();
    // Indices start at 0 again after a reset.
    EXPECT_EQ(list.AddString("b"), 0);
}

}  // namespace
