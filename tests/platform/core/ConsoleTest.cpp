/*
 * Feeds Shift-JIS captions and texts to the console message box and checks the UTF-8 it prints to
 * stderr.
 */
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
        // The second space is the text's own leading blank; CR LF comes out as a bare newline.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "エラー:  未登録\nline 2\n");
    }
}

}  // namespace
