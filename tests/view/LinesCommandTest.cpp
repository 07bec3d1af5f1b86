// 父系・牝系 (Ctrl+L) as a user gives it on the sample database: enabled with
// a horse on the chart, a horse of a line made the topic, and F7 back.
#include "ViewFixture.h"
#include "TopicAt.h"

#include "Dialog.h"
#include "PedigreeDoc.h"
#include "ReportList.h"
#include "Resource.h"

namespace {

class LinesCommandTest : public ProgramTest {
protected:
    void SetUp() override { StartOn(ZENKORA_SAMPLE_DAT); }
};

TEST_F(LinesCommandTest, AHorseOfALineBecomesTheTopicAndF7GoesBack)
{
    EXPECT_FALSE(IsEnabled(ID_LINES)) << "no horse yet";
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    ASSERT_TRUE(IsEnabled(ID_LINES));

    // The dam's dam: generation 2 of the dam line.
    play.Expect(IDD_LINES, [](CDialog& dlg) {
        auto& dams = static_cast<CReportList&>(*dlg.GetDlgItem(IDC_DAM_LINE));
        EXPECT_EQ(dams.GetRowCount(), 11);
        dams.DoubleClickPosition(2);
        return IDCANCEL;
    });
    Command(ID_LINES);
    ASSERT_TRUE(play.AllOpened());
    EXPECT_EQ(TopicCategoryOf(Doc()), 1);
    EXPECT_EQ(Doc().SlotNames().at(0), "Amber and Ash");
    EXPECT_EQ(Doc().HistorySize(), 2);

    Command(ID_TOPIC_BACK);
    EXPECT_EQ(Doc().SlotNames().at(0), "Lantern of the Moor");
    EXPECT_EQ(Doc().HistorySize(), 1);

    // Closing the dialog changes nothing; the cross panel shown disables it.
    play.Expect(IDD_LINES, [](CDialog&) { return IDCANCEL; });
    Command(ID_LINES);
    EXPECT_EQ(Doc().HistorySize(), 1);
    Command(ID_SHOW_CROSS);
    EXPECT_FALSE(IsEnabled(ID_LINES));
}

}  // namespace
