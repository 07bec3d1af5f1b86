// The view's commands as a user gives them, through the frame's command
// routing, real mouse events and the modal hook, on the sample database:
// opening a horse, topic-move mode and its clicks, stepping back, the fifth
// column's side, the cross panel, the offspring search, a report, and a file
// error inside a command.
#include "ViewFixture.h"
#include "TopicAt.h"

#include "Controls.h"
#include "Dialog.h"
#include "HorseNameDlg.h"
#include "InbreedingWorker.h"
#include "MatingPlanDlg.h"
#include "ReportList.h"
#include "MainFrame.h"
#include "PedigreeDoc.h"
#include "PedigreeView.h"
#include "ReportList.h"
#include "Resource.h"
#include "Shortlist.h"
#include "ShiftJis.h"
#include "Sjis.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QCursor>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QThread>
#include <QTreeView>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

// The suffix starts with a space because the question is built as the horse's name followed by it.
// Both constants are converted to Shift-JIS so that they compare byte for byte with the recorded
// message box texts.
const std::string kMoveQuestion = Sjis(" にトピックを移動します。");
const std::string kMoveCaption = Sjis("トピックの移動");
// The framework's message for a failed command.
// The first line of a file that could not be read, whichever command read it.
const std::string kFileNotRead = Sjis("ファイルを読み込めませんでした。");

// EnabledCommands() reports in this order and the tests compare whole vectors, so a command added
// or moved here changes the expected lists in several tests. Commands outside the table, such as
// ID_MATING_PLAN, are checked one by one with IsEnabled.
constexpr UINT kViewCommands[] = {ID_PEDIGREE_OPEN, ID_TEXT_OUTPUT,      ID_TOPIC_MOVE, ID_TOPIC_BACK,
                                  ID_FIFTH_SIDE,    ID_SHOW_CROSS,       ID_OFFSPRING_SEARCH,
                                  ID_ENVIRONMENT,   ID_TRIAL_MATING};

// The click points and the repaint region depend on this size. Five columns of 800 / 5 = 160
// pixels put the fifth at x 640 to 799, and its 16 rows are 600 / 16 = 37.5 pixels high.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Column 0, in the sire's and in the dam's half: slots 1 and 2.
constexpr QPoint kFirstSire(80, 150);
// x 80 is the middle of column 0, and y 450 the middle of the lower half, as 150 is of the upper
// one. Both points keep well away from the borders.
constexpr QPoint kFirstDam(80, 450);

// Fixture for the tests here: a program started on the sample database with a view of known size,
// and helpers that turn clicks and commands into one-line steps.
class ViewCommandTest : public ProgramTest {
protected:
    void SetUp() override
    {
        // The program has to run before View() can be asked for its window. The fixed size then
        // keeps layout from changing what a click coordinate hits.
        StartOn(ZENKORA_SAMPLE_DAT);
        View().GetSafeHwnd()->setFixedSize(kWidth, kHeight);
    }

    // Slot 0 is the topic, and slot n has its sire at 2n + 1 and its dam at 2n + 2, so odd slots
    // hold sires and even ones dams. With five generations the slots run from 0 to 62. at() throws
    // on an empty chart, so a horse must be open first.
    std::string TopicName() { return Doc().SlotNames().at(0); }
    std::string SlotName(int slot) { return Doc().SlotNames().at(static_cast<std::size_t>(slot)); }

    // F6, a left click at point and the answer to the question.
    void MoveTopic(ModalScript& play, QPoint point, int answer)
    {
        // The order matters: the command switches the mode on, and the answer has to be queued
        // before the click, because the question box opens and is answered while MouseDown is
        // still running.
        Command(ID_TOPIC_MOVE);
        play.AnswerBoxes(answer);
        MouseDown(Qt::LeftButton, point);
    }

    // The commands enabled now, in the order of kViewCommands.
    std::vector<UINT> EnabledCommands()
    {
        std::vector<UINT> enabled;
        for (UINT id : kViewCommands)
            if (IsEnabled(id))
                enabled.push_back(id);
        return enabled;
    }
};

TEST_F(ViewCommandTest, OpensAHorseByItsExactName)
{
    // With no topic yet, the commands that need no chart are the ones available: opening a horse,
    // the environment and the trial mating.
    EXPECT_EQ(EnabledCommands(), (std::vector<UINT>{ID_PEDIGREE_OPEN, ID_ENVIRONMENT, ID_TRIAL_MATING}));
    ModalScript play;
    // The name is typed in lower case and the chart shows it in mixed case, so the check of
    // TopicName() below also covers the conversion for display.
    Open(play, 2, "lantern of the moor");
    EXPECT_TRUE(play.AllOpened());
    EXPECT_TRUE(View().IsLoaded());
    EXPECT_EQ(TopicCategoryOf(Doc()), 2);
    EXPECT_EQ(Doc().SlotOffsets().at(0), 40u);
    EXPECT_EQ(TopicName(), "Lantern of the Moor");
    EXPECT_EQ(Doc().HistorySize(), 1);
    // Everything but the step back, with one topic in the history.
    EXPECT_EQ(EnabledCommands(), (std::vector<UINT>{ID_PEDIGREE_OPEN, ID_TEXT_OUTPUT, ID_TOPIC_MOVE, ID_FIFTH_SIDE,
                                                    ID_SHOW_CROSS, ID_OFFSPRING_SEARCH, ID_ENVIRONMENT,
                                                    ID_TRIAL_MATING}));
    Paint(kWidth, kHeight);
    // With nothing to step back to, a loaded chart fills pane 1 with 25 blanks. That differs from
    // the empty string the pane has when no chart is loaded at all.
    EXPECT_EQ(PaneText(1), std::string(25, ' '));
    EXPECT_EQ(PaneText(2), "現役馬");
    // Copper Falcon 3X4 and the crosses behind it; the cut at five or thirty generations.
    EXPECT_EQ(InbreedingPaneText(), "近交係数 5代 1.76% / 30代 9.35%");
}

// Holds the jobs it is given until the test runs them, as a slow worker would.
class HeldInbreedingWorker : public IInbreedingWorker {
public:
    // One request as the view made it. Finish() runs the job and hands its result over at once on
    // the calling thread, so the test decides both the moment and the order in which results
    // arrive.
    struct Held {
        int generations;
        std::function<Result()> job;
        std::function<void(Result)> done;
        void Finish() { done(job()); }
    };
    // The list belongs to the test and is held by reference, since the worker itself is moved into
    // the view and the test can no longer reach it.
    explicit HeldInbreedingWorker(std::vector<Held>& held) : m_held(held) {}
    void Start(int generations, std::function<Result()> job, std::function<void(Result)> done) override
    {
        // Returning without running the job is the point: the view has to show its waiting text
        // until the test finishes the entry.
        m_held.push_back({generations, std::move(job), std::move(done)});
    }

private:
    std::vector<Held>& m_held;
};

// Two topics are loaded before any result comes back, which gives four held jobs: 0 and 1 for the
// first topic, 2 and 3 for the second, in each pair the 5-generation job before the 30-generation
// one.
TEST_F(ViewCommandTest, TheCoefficientComesFromTheWorkerAndAStaleOneIsDropped)
{
    std::vector<HeldInbreedingWorker::Held> held;
    // The worker has to be in place before the load, because loading a topic is what starts the
    // jobs.
    View().SetInbreedingWorker(std::make_unique<HeldInbreedingWorker>(held));
    Load(2, "lantern of the moor");
    // The window computes nothing itself: one job per depth, the chart's first.
    EXPECT_EQ(PaneText(4), "計算中");
    EXPECT_FALSE(Doc().KnownInbreedingText(CPedigreeDoc::kChartGenerations));
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].generations, 5);
    EXPECT_EQ(held[1].generations, 30);
    // A status refresh while the jobs are pending must not queue them again, so the count stays at
    // two.
    View().NotifyStatusChanged();
    EXPECT_EQ(held.size(), 2u);  // one computation per topic and depth

    // Another topic before the first results are back: they are dropped.
    Load(0, "copper falcon");
    EXPECT_EQ(PaneText(4), "計算中");
    ASSERT_EQ(held.size(), 4u);
    // These two results belong to the topic that has been left. Both are delivered while the
    // second topic waits, so a view that took any arriving result would show the wrong horse's
    // figure in pane 4.
    held[0].Finish();
    held[1].Finish();
    EXPECT_EQ(PaneText(4), "計算中");
    EXPECT_FALSE(Doc().KnownInbreedingText(CPedigreeDoc::kChartGenerations));

    // The 5-generation figure does not wait for the 30-generation one.
    held[2].Finish();
    EXPECT_TRUE(PaneText(4).starts_with("近交係数 5代 ")) << PaneText(4);
    EXPECT_TRUE(PaneText(4).ends_with(" / 30代 計算中")) << PaneText(4);
    held[3].Finish();
    // Once both depths are in, the pane must equal the document's own text for the topic. The
    // document's text is Shift-JIS and the pane's is UTF-8, hence the conversion.
    EXPECT_EQ(PaneText(4), SjisToUtf8(Doc().InbreedingText(CPedigreeDoc::kChartGenerations)));
    EXPECT_FALSE(PaneText(4).ends_with("計算中")) << PaneText(4);
    EXPECT_EQ(held.size(), 4u);
    // The first topic again: its dropped results were not kept.
    Load(2, "lantern of the moor");
    EXPECT_EQ(PaneText(4), "計算中");
    // Two more jobs on top of the four: had the dropped results been stored for the first topic,
    // no new computation would have been asked for.
    EXPECT_EQ(held.size(), 6u);
}

// Closing the main window while a coefficient is computed: the program ends
// at once and the job, holding the database it reads, runs out on its own
// with nothing handed back.
TEST_F(ViewCommandTest, ClosingTheWindowDoesNotWaitForARunningCoefficient)
{
    // The flags are shared pointers captured by value, so the job on its worker thread and the
    // watchdog keep them alive however long either runs on after the window has gone.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto handedBack = std::make_shared<bool>(false);
    auto worker = std::make_unique<CRunnerInbreedingWorker>();
    // The job is started before the worker goes to the view and spins until release is set, so it
    // is certain to be still running when the window closes.
    worker->Start(
        30,
        [release, ended, started] {
            *started = true;
            while (!*release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            *ended = true;
            return IInbreedingWorker::Result{};
        },
        [handedBack](IInbreedingWorker::Result) { *handedBack = true; });
    View().SetInbreedingWorker(std::move(worker));
    // Waits up to about two seconds for the job's thread. Closing the window before the job had
    // begun would prove nothing about a running one.
    for (int i = 0; i < 2000 && !*started; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(*started);
    // Should the end wait after all, the job ends after a second, not never.
    std::thread watchdog([release] {
        // The loop also stops as soon as release is set, so in the expected run the watchdog ends
        // soon after the test releases the job.
        for (int i = 0; i < 1000 && !*release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        *release = true;
    });

    // The time covers closing, the events that follow and the program's end. The limit of 500 ms
    // is half of the watchdog's second: an end that waited for the job would take about a second
    // and also find ended set.
    const auto start = std::chrono::steady_clock::now();
    Frame().GetSafeHwnd()->close();
    QCoreApplication::processEvents();
    EndProgram();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(*ended) << "the job was not waited for";

    *release = true;
    // Between the thread's creation and this join the checks are EXPECTs. An ASSERT would return
    // from the test with the thread still joinable, and its destructor would then call
    // std::terminate.
    watchdog.join();
    for (int i = 0; i < 2000 && !*ended; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(*ended);
    // A result posted to this thread would be delivered here, so handedBack is read after the
    // events have been processed and after the job has really ended.
    QCoreApplication::processEvents();
    EXPECT_FALSE(*handedBack);
}

// The planner is available without a topic. The test names a mare, waits for the plan and opens
// the first row, which must become a chart with the row's stallion in slot 1 and the mare in slot
// 2.
TEST_F(ViewCommandTest, MatingPlanOpensTheRowsTrialMatingAsTheChart)
{
    EXPECT_TRUE(IsEnabled(ID_MATING_PLAN));
    ModalScript play;
    std::string first;
    // The handler is queued before the command, since the command returns only once the dialog has
    // closed. Its IDCANCEL does not undo the double-click: the checks afterwards expect the row to
    // have been opened.
    play.Expect(IDD_MATING_PLAN, [&first](CDialog& d) {
        auto& dlg = dynamic_cast<CMatingPlanDlg&>(d);
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_PLAN_BROODMARE)).Click();
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_PLAN_NAME)).TypeText("velvet lily");
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        // The plan arrives later, so events have to be processed while waiting. The loop gives up
        // after 2000 rounds of 5 ms, about ten seconds, and the check below then fails instead of
        // hanging.
        for (int i = 0; i < 2000 && !dlg.Plan(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        EXPECT_TRUE(dlg.Plan());
        CReportList& list = dlg.List();
        EXPECT_GT(list.GetRowCount(), 10);
        // RowAtPosition turns a place on the screen into a row number, which differ once the list
        // is sorted. The name is read before the double-click, as that leaves the dialog.
        first = list.GetCellText(list.RowAtPosition(0), 1);
        list.DoubleClickPosition(0);
        return IDCANCEL;
    });
    Command(ID_MATING_PLAN);
    ASSERT_TRUE(play.AllOpened());
    EXPECT_TRUE(Doc().IsTrialMating());
    EXPECT_EQ(SlotName(1), first);
    EXPECT_EQ(SlotName(2), "Velvet Lily");
    Paint(kWidth, kHeight);
    EXPECT_EQ(PaneText(2), "試験配合");
}

// Why a row ranks where it does: 近交分析 opens on that row's foal.
TEST_F(ViewCommandTest, ThePlannersWhyButtonOpensTheFoalsSharesOfTheCoefficient)
{
    ModalScript play;
    std::string sire;
    play.Expect(IDD_MATING_PLAN, [&sire](CDialog& d) {
        auto& dlg = dynamic_cast<CMatingPlanDlg&>(d);
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_PLAN_BROODMARE)).Click();
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_PLAN_NAME)).TypeText("velvet lily");
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        for (int i = 0; i < 2000 && !dlg.Plan(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        CReportList& list = dlg.List();
        // The last row: the most inbred foal.
        const int last = list.GetRowCount() - 1;
        // ClickPosition takes the place in the list, while GetCellText needs the row behind it.
        // The row must be selected first, because the button works on the selection.
        list.ClickPosition(last);
        sire = list.GetCellText(list.RowAtPosition(last), 1);
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_PLAN_WHY)).Click();
        return IDCANCEL;
    });
    std::string topicInShares;
    // Both dialogs open during the single Command call below, so this second expectation has to be
    // queued beforehand too.
    play.Expect(IDD_COI_SHARES, [&](CDialog& dlg) {
        topicInShares = dlg.GetDlgItemText(IDC_SHARES_TOPIC);
        return IDCANCEL;
    });
    Command(ID_MATING_PLAN);
    ASSERT_TRUE(play.AllOpened());
    EXPECT_TRUE(Doc().IsTrialMating());
    EXPECT_EQ(SlotName(1), sire);
    // A search and not a comparison, because the foal is named after both parents, as in "St.
    // Wendel × Velvet Lily", and the stallion's name is one part of that.
    EXPECT_NE(topicInShares.find(sire), std::string::npos) << SjisToUtf8(topicInShares);
}

// Opening rows keeps the history (F7 goes back through each mating to the
// mare) and the planner comes back as it was left: horse, filter, MK's
// group, order, selection.
TEST_F(ViewCommandTest, MatingPlanRowsAreTopicMovesAndThePlannerIsKept)
{
    // With the mare as topic the planner starts on her by itself: the handlers wait for a plan
    // without typing a name, and the second visit finds "velvet lily" in the name field.
    Load(1, "velvet lily");
    ModalScript play;
    std::vector<std::string> opened;
    const auto waitForPlan = [](CMatingPlanDlg& dlg) {
        for (int i = 0; i < 2000 && !dlg.Plan(); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        return dlg.Plan() != nullptr;
    };
    play.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = dynamic_cast<CMatingPlanDlg&>(d);
        EXPECT_TRUE(waitForPlan(dlg));
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_PLAN_CONTAINS)).TypeText("St");
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        dlg.GroupDropDown()->setCurrentIndex(3);  // the active horses
        CReportList& list = dlg.List();
        EXPECT_GT(list.GetRowCount(), 2);
        // Sorting by column 1 and opening the second place, not the first, makes the kept state
        // recognisable: a planner that came back with its first row selected would fail the check
        // on position 1.
        list.ClickHeader(1);
        opened.push_back(list.GetCellText(list.RowAtPosition(1), 1));
        list.DoubleClickPosition(1);
        return IDCANCEL;
    });
    Command(ID_MATING_PLAN);
    play.Expect(IDD_MATING_PLAN, [&](CDialog& d) {
        auto& dlg = dynamic_cast<CMatingPlanDlg&>(d);
        EXPECT_TRUE(waitForPlan(dlg));
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItemText(IDC_PLAN_NAME)), "velvet lily");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_PLAN_CONTAINS), "St");
        CReportList& list = dlg.List();
        EXPECT_EQ(dlg.GroupDropDown()->currentIndex(), 3);
        EXPECT_FALSE(list.View()->isColumnHidden(CMatingPlanRows::meanKinship));
        // PercentText of an empty optional is the text for a missing figure, so the first row must
        // show a real mean kinship and not merely an unhidden column.
        EXPECT_NE(list.GetCellText(list.RowAtPosition(0), CMatingPlanRows::meanKinship), PercentText(std::optional<double>{}));
        EXPECT_EQ(list.GetSortColumn(), 1);
        EXPECT_EQ(list.PositionOfRow(list.GetSelectedRow()), 1) << "the row opened last";
        for (int position = 0; position < list.GetRowCount(); ++position) {
            // The list's text is Shift-JIS, so it goes through UTF-8 into a QString, where the
            // comparison can ignore case. The filter "St" may match anywhere in the name, not just
            // at its start.
            QString name = QString::fromStdString(SjisToUtf8(list.GetCellText(list.RowAtPosition(position), 1)));
            EXPECT_TRUE(name.contains(QStringLiteral("st"), Qt::CaseInsensitive)) << name.toStdString();
        }
        opened.push_back(list.GetCellText(list.RowAtPosition(0), 1));
        list.DoubleClickPosition(0);
        return IDCANCEL;
    });
    Command(ID_MATING_PLAN);
    ASSERT_TRUE(play.AllOpened());
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(SlotName(1), opened[1]);
    // The history is now the mare, the mating with opened[0] and the mating with opened[1]. The
    // first step back must reach opened[0] and the second the mare herself.
    Command(ID_TOPIC_BACK);
    EXPECT_TRUE(Doc().IsTrialMating());
    EXPECT_EQ(SlotName(1), opened[0]) << "the first mating, not the last one again";
    Command(ID_TOPIC_BACK);
    EXPECT_FALSE(Doc().IsTrialMating());
    EXPECT_EQ(TopicName(), "Velvet Lily");
}

// The foal has no record of its own, yet it must behave as a topic: it is shown, left for its dam,
// returned to by stepping back, and written as a report.
TEST_F(ViewCommandTest, TrialMatingShowsTheFoalWhichLeavesAndComesBackLikeAnyTopic)
{
    ModalScript play;
    play.Expect(IDD_TRIAL_MATING, [](CDialog& dlg) {
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_MATING_SIRE)).TypeText("st. wendel");
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_MATING_DAM)).TypeText("velvet lily");
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        return IDCANCEL;
    });
    Command(ID_TRIAL_MATING);
    ASSERT_TRUE(play.AllOpened());
    EXPECT_TRUE(View().IsLoaded());
    EXPECT_EQ(TopicName(), Sjis("St. Wendel × Velvet Lily"));
    EXPECT_EQ(SlotName(1), "St. Wendel");
    EXPECT_EQ(SlotName(2), "Velvet Lily");
    // No offspring for a foal; everything else as for a horse.
    EXPECT_EQ(EnabledCommands(), (std::vector<UINT>{ID_PEDIGREE_OPEN, ID_TEXT_OUTPUT, ID_TOPIC_MOVE, ID_FIFTH_SIDE,
                                                    ID_SHOW_CROSS, ID_ENVIRONMENT, ID_TRIAL_MATING}));
    Paint(kWidth, kHeight);
    EXPECT_EQ(PaneText(2), "試験配合");
    EXPECT_TRUE(InbreedingPaneText().starts_with("近交係数 5代 3.03% / 30代 ")) << PaneText(4);
    // And over every generation, as the planner ranks by it: on the sample,
    // whose lines all lie within 30 generations, the 30-generation figure.
    const std::string pane = InbreedingPaneText();
    // size() and find() both count bytes, so the multibyte character does no harm. In a pane
    // holding "30代 9.35% / 全代 9.35%", the cut starts at the 9 and ends before the next blank,
    // giving "9.35%".
    const std::size_t thirty = pane.find("30代 ") + std::string("30代 ").size();
    const std::string thirtyFigure = pane.substr(thirty, pane.find(' ', thirty) - thirty);
    EXPECT_TRUE(pane.ends_with(" / 全代 " + thirtyFigure)) << pane;
    // The panel is switched off again right after the check, because topic moving is disabled
    // while it is shown and the next step is a topic move.
    Command(ID_SHOW_CROSS);
    EXPECT_FALSE(Doc().Crosses().empty());
    Command(ID_SHOW_CROSS);

    const std::vector<std::string> foal = Doc().SlotNames();
    MoveTopic(play, kFirstDam, IDYES);
    EXPECT_EQ(TopicName(), "Velvet Lily");
    EXPECT_TRUE(IsEnabled(ID_OFFSPRING_SEARCH));
    Paint(kWidth, kHeight);
    EXPECT_EQ(PaneText(1), "← St. Wendel × Velvet Lily");
    Command(ID_TOPIC_BACK);
    EXPECT_EQ(Doc().SlotNames(), foal);

    // Its report is named after the foal's name.
    play.Expect(IDD_TEXT_OUTPUT, [](CDialog& dlg) {
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        return IDCANCEL;
    });
    Command(ID_TEXT_OUTPUT);
    // The first six characters of "St. Wendel" are used, with the point and the blank turned into
    // underscores: "St. We" becomes "St__We".
    EXPECT_TRUE(std::filesystem::exists(TextDir() / "St__We5.TXT"));
    EXPECT_EQ(Doc().SlotNames(), foal);
    EXPECT_EQ(Doc().HistorySize(), 1);
    // Pane 0 tells the path written until the next command.
    EXPECT_EQ(PaneText(0), (TextDir() / "St__We5.TXT").string());
    Frame().SetMessageText(AFX_IDS_IDLEMESSAGE);  // as when a menu closes
    EXPECT_EQ(PaneText(0), (TextDir() / "St__We5.TXT").string());
    Command(ID_FIFTH_SIDE);
    EXPECT_EQ(PaneText(0), "待機中");
}

// Another data folder, or the same folder whose files changed, leaves
// nothing of the old files in charge: the chart is empty as at the start,
// the history is gone and the panes are blank. The same files again keep it.
TEST_F(ViewCommandTest, AnotherStudBookEmptiesTheChartAndItsHistory)
{
    // A copy of the sample files, since one of them is overwritten further down and the shared
    // sample must stay as it is for the other tests.
    const std::filesystem::path other = Folder() / "other";
    std::filesystem::create_directory(other);
    for (const auto& entry : std::filesystem::directory_iterator(ZENKORA_SAMPLE_DAT))
        std::filesystem::copy_file(entry.path(), other / entry.path().filename());
    ModalScript play;
    const auto chooseFolder = [&](const std::filesystem::path& folder) {
        play.Expect(IDD_ENVIRONMENT, [folder](CDialog& dlg) {
            auto& edit = dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_DATA_DIR));
            // Selecting the old path first lets the typed one replace it instead of being added to
            // it.
            edit.LineEdit()->selectAll();
            edit.TypeText(QString::fromStdString(folder.string()));
            dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
            return IDCANCEL;
        });
        Command(ID_ENVIRONMENT);
        // In a lambda this ASSERT returns from the lambda and not from the test, so the steps
        // after a failed chooseFolder still run.
        ASSERT_TRUE(play.AllOpened());
    };
    const auto expectEmptyChart = [&] {
        EXPECT_FALSE(View().IsLoaded());
        EXPECT_EQ(Doc().HistorySize(), 0);
        EXPECT_TRUE(Doc().Pedigree().empty());
        EXPECT_EQ(EnabledCommands(), (std::vector<UINT>{ID_PEDIGREE_OPEN, ID_ENVIRONMENT, ID_TRIAL_MATING}));
        Paint(kWidth, kHeight);
        // Pane 0 is left out because it carries messages. The others must be truly empty, not
        // filled with the 25 blanks a loaded chart shows.
        for (int pane = 1; pane <= 4; ++pane)
            EXPECT_EQ(PaneText(pane), "") << pane;
    };

    play.Expect(IDD_TRIAL_MATING, [](CDialog& dlg) {
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_MATING_SIRE)).TypeText("st. wendel");
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_MATING_DAM)).TypeText("velvet lily");
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        return IDCANCEL;
    });
    // These steps leave something behind in several places: a trial mating in the history, its dam
    // as the topic and the cross panel switched on. The folder change has to clear all of it.
    Command(ID_TRIAL_MATING);
    MoveTopic(play, kFirstDam, IDYES);
    Command(ID_SHOW_CROSS);
    ASSERT_EQ(Doc().HistorySize(), 2);

    // The files are byte for byte the same as before, so the different path alone is enough to
    // empty the chart.
    chooseFolder(other);
    expectEmptyChart();

    // The same folder with the same files: the chart stays.
    Open(play, 2, "lantern of the moor");
    chooseFolder(other);
    EXPECT_TRUE(View().IsLoaded());
    EXPECT_EQ(TopicName(), "Lantern of the Moor");

    // The same folder whose files changed under it.
    std::filesystem::copy_file(other / "b1.pro", other / "b2.pro", std::filesystem::copy_options::overwrite_existing);
    // The path is unchanged and b2.pro now holds the contents of b1.pro. Comparing folder names
    // would miss this; the files themselves have to be compared.
    chooseFolder(other);
    expectEmptyChart();
}

// Walks from A to its sire B and on to B's dam C, then back twice. Names and categories are
// checked at each stop, since a step back has to restore the file a horse came from as well as the
// horse.
TEST_F(ViewCommandTest, MovesToAncestorsByClickingThemAndStepsBack)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    const std::string a = TopicName();
    const std::string b = SlotName(1);
    // The fifth column is switched to the dams first, so that its return to 0 after the move shows
    // a real reset.
    Command(ID_FIFTH_SIDE);
    ASSERT_EQ(View().FifthParent(), 1);

    MoveTopic(play, kFirstSire, IDYES);
    ASSERT_EQ(play.boxes.size(), 1u);
    EXPECT_EQ(play.boxes[0].text, b + kMoveQuestion);
    EXPECT_EQ(play.boxes[0].caption, kMoveCaption);
    EXPECT_EQ(play.boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    // One beep goes with a move that is carried out. Answering No gives none, as the fifth
    // column's test checks.
    EXPECT_EQ(play.beeps, 1);
    EXPECT_EQ(TopicName(), b);
    EXPECT_EQ(TopicCategoryOf(Doc()), 0);
    EXPECT_EQ(View().FifthParent(), 0);
    EXPECT_FALSE(View().IsMoveMode());
    Paint(kWidth, kHeight);
    EXPECT_EQ(PaneText(1), "← " + a);

    // B's dam comes from the broodmare file.
    const std::string c = SlotName(2);
    MoveTopic(play, kFirstDam, IDYES);
    EXPECT_EQ(TopicName(), c);
    EXPECT_EQ(TopicCategoryOf(Doc()), 1);
    EXPECT_EQ(Doc().HistorySize(), 3);

    Command(ID_TOPIC_BACK);
    EXPECT_EQ(TopicName(), b);
    EXPECT_EQ(TopicCategoryOf(Doc()), 0);
    Command(ID_TOPIC_BACK);
    EXPECT_EQ(TopicName(), a);
    EXPECT_EQ(TopicCategoryOf(Doc()), 2);
    EXPECT_EQ(Doc().HistorySize(), 1);
    EXPECT_FALSE(IsEnabled(ID_TOPIC_BACK));
    Paint(kWidth, kHeight);
    EXPECT_EQ(PaneText(1), std::string(25, ' '));
}

// Leaving the mode has to undo everything entering it did: the capture, the cursor and the prompt
// in pane 0. The left click at the end proves that no trace of the mode is left, for it raises no
// question.
TEST_F(ViewCommandTest, RightClickEndsTopicMoveModeWithoutAQuestion)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    const std::string topic = TopicName();
    QWidget* widget = View().GetSafeHwnd();

    Command(ID_TOPIC_MOVE);
    EXPECT_TRUE(View().IsMoveMode());
    EXPECT_EQ(CWnd::GetCapture(), &View());
    // The arrow pointing right, its hot spot at the tip.
    EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget->cursor().hotSpot(), QPoint(23, 15));
    MouseMove(QPoint(300, 300));
    // The cursor is checked again after a move, since the view chooses its cursor on mouse moves
    // and must not fall back to the plain arrow during the mode.
    EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor);

    EXPECT_EQ(PaneText(0), "移動先の馬をクリックして下さい");

    MouseDown(Qt::RightButton, QPoint(300, 300));
    EXPECT_FALSE(View().IsMoveMode());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(PaneText(0), "待機中");
    MouseMove(QPoint(310, 300));
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
    // A left click now is only a click.
    MouseDown(Qt::LeftButton, kFirstSire);
    EXPECT_TRUE(play.boxes.empty());
    EXPECT_EQ(play.beeps, 0);
    EXPECT_EQ(TopicName(), topic);
}

// The command exists for the mode alone: it is disabled before and enabled during it. The key
// binding is checked on the action, which is then triggered directly, so the test does not depend
// on keyboard focus.
TEST_F(ViewCommandTest, EscapeEndsTopicMoveModeAsARightClickDoes)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    const std::string topic = TopicName();
    EXPECT_FALSE(IsEnabled(ID_END_TOPIC_MOVE));
    Command(ID_TOPIC_MOVE);
    ASSERT_TRUE(IsEnabled(ID_END_TOPIC_MOVE));
    EXPECT_TRUE(Frame().CommandAction(ID_END_TOPIC_MOVE)->shortcuts().contains(QKeySequence(Qt::Key_Escape)));
    Frame().CommandAction(ID_END_TOPIC_MOVE)->trigger();
    EXPECT_FALSE(View().IsMoveMode());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(PaneText(0), "待機中");
    MouseDown(Qt::LeftButton, kFirstSire);
    EXPECT_TRUE(play.boxes.empty());
    EXPECT_EQ(TopicName(), topic);
}

TEST_F(ViewCommandTest, FifthColumnClicksPickTheParentItShows)
{
    // The slot is 31 + 2 × row + fifthParent, 31 being the first slot of the fifth generation. For
    // (720, 206) the column is 720 / 160 = 4 and the row 206 / 37.5, rounded down to 5, so slot 41
    // for the sire and 42 for the dam. Row 15 gives 61 and 62.
    struct Case {
        int fifthParent;
        QPoint point;
        int slot;
    };
    const Case cases[] = {
        {0, QPoint(720, 206), 41},  // column 4, row 5
        {1, QPoint(720, 206), 42},
        {0, QPoint(kWidth, kHeight), 61},  // just beyond the right and bottom edges: the last band
        {1, QPoint(kWidth, kHeight), 62},
        {0, QPoint(kWidth - 1, 0), 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ModalScript play;
        // Opening the horse anew undoes the move the previous case made. That move also left the
        // fifth column at 0, so a single toggle is enough to reach 1.
        Open(play, 2, "lantern of the moor");
        if (c.fifthParent == 1)
            Command(ID_FIFTH_SIDE);
        const std::string topic = TopicName();
        const std::string picked = SlotName(c.slot);

        // No comes first: it must name the right horse, end the mode and leave the chart alone.
        // The same point can then be used again for the answer Yes.
        MoveTopic(play, c.point, IDNO);
        ASSERT_EQ(play.boxes.size(), 1u);
        EXPECT_EQ(play.boxes[0].text, picked + kMoveQuestion);
        EXPECT_EQ(TopicName(), topic);
        EXPECT_FALSE(View().IsMoveMode());
        EXPECT_EQ(play.beeps, 0);

        MoveTopic(play, c.point, IDYES);
        EXPECT_EQ(TopicName(), picked);
        // Odd slots are sires and come from category 0, even slots are dams from category 1: slot
        // 41 gives 0 and slot 42 gives 1.
        EXPECT_EQ(TopicCategoryOf(Doc()), c.slot % 2 == 1 ? 0 : 1);
        EXPECT_EQ(View().FifthParent(), 0);
        EXPECT_EQ(play.beeps, 1);
    }
}

TEST_F(ViewCommandTest, ClickOutsideTheClientAreaOnlyEndsTopicMoveMode)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    const std::string topic = TopicName();
    // The points lie just past the limits. A click at x 800 or y 600 still counts as the last
    // band, as the fifth column's test shows, while 801, 601 and -1 are outside.
    for (QPoint outside : {QPoint(-1, 100), QPoint(100, kHeight + 1), QPoint(kWidth + 1, 100)}) {
        // Yes is queued although no question is expected: if one did appear it would be recorded
        // in boxes, and the move would show in the topic.
        MoveTopic(play, outside, IDYES);
        EXPECT_FALSE(View().IsMoveMode());
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
    EXPECT_TRUE(play.boxes.empty());
    EXPECT_EQ(play.beeps, 0);
    EXPECT_EQ(TopicName(), topic);
}

TEST_F(ViewCommandTest, ADialogOpenedInTopicMoveModeTakesTheMouse)
{
    {
        // The script lives in a block of its own so that its hook is gone before the environment
        // dialog opens, which here has to run for real.
        ModalScript play;
        Open(play, 2, "lantern of the moor");
    }
    Command(ID_TOPIC_MOVE);
    ASSERT_EQ(CWnd::GetCapture(), &View());

    // The real dialog, without hooks: seen once it runs, then closed.
    CWnd* captureWhileOpen = &View();
    bool dialogSeen = false;
    // The timer is set before the command, because the command does not return while the dialog is
    // open. It fires in the dialog's own event loop, and its reject() is what lets the command
    // end. Since captureWhileOpen starts as the view, a timer that did not run cannot pass for a
    // released mouse.
    QTimer::singleShot(0, [&] {
        captureWhileOpen = CWnd::GetCapture();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isVisible()) {
                dialogSeen = true;
                dialog->reject();
            }
    });
    Command(ID_ENVIRONMENT);
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(captureWhileOpen, nullptr);
    // The mode lasts until the next click, and it shows: the view has the
    // mouse and the move cursor back.
    EXPECT_TRUE(View().IsMoveMode());
    EXPECT_EQ(CWnd::GetCapture(), &View());
    MouseMove(QPoint(300, 300));
    EXPECT_EQ(View().GetSafeHwnd()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(View().GetSafeHwnd()->cursor().hotSpot(), QPoint(23, 15));
}

TEST_F(ViewCommandTest, FifthSideRepaintsOnlyTheFifthColumn)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    // Paint events still pending from opening the horse are worked off first; otherwise the
    // recorder would add the whole view to its region.
    QCoreApplication::processEvents();

    // What the window system is asked to repaint, seen at the view's paint events.
    struct PaintRecorder : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Regions are added up, so the result covers the repaint even if it comes in several
            // paint events. Returning false passes the event on and the view still paints itself.
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } recorder;
    View().GetSafeHwnd()->installEventFilter(&recorder);
    Command(ID_FIFTH_SIDE);
    QCoreApplication::processEvents();
    View().GetSafeHwnd()->removeEventFilter(&recorder);

    EXPECT_EQ(View().FifthParent(), 1);
    // Columns 0 to 3 take 4 × 160 = 640 pixels, so the strip from x 640, 160 wide and of full
    // height, is the fifth column and nothing else.
    EXPECT_EQ(recorder.painted, QRegion(640, 0, 160, kHeight));
    QCoreApplication::processEvents();
    EXPECT_EQ(PaneText(3), "５代目 [母]");
    Command(ID_FIFTH_SIDE);
    EXPECT_EQ(View().FifthParent(), 0);
}

TEST_F(ViewCommandTest, CrossPanelDisablesTheTopicCommandsAndOpeningHidesIt)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    // The move gives the history a second entry. Without it the step back would be disabled
    // anyway, and the test could not tell that the panel disables it.
    MoveTopic(play, kFirstSire, IDYES);  // St. Morwen, whose pedigree has nine crosses
    ASSERT_EQ(Doc().HistorySize(), 2);
    ASSERT_TRUE(IsEnabled(ID_TOPIC_BACK));

    Command(ID_SHOW_CROSS);
    EXPECT_TRUE(View().IsCrossShown());
    EXPECT_EQ(Doc().Crosses().size(), 9u);
    // Compared with the chart alone, the report, the topic move, the step back, the fifth side and
    // the offspring search have dropped out. The panel's own command stays enabled, or it could
    // not be closed.
    EXPECT_EQ(EnabledCommands(), (std::vector<UINT>{ID_PEDIGREE_OPEN, ID_SHOW_CROSS, ID_ENVIRONMENT, ID_TRIAL_MATING}));
    // No check mark on the command.
    EXPECT_FALSE(Frame().QueryCommandUI(ID_SHOW_CROSS).m_nCheck.has_value());

    Command(ID_SHOW_CROSS);
    EXPECT_FALSE(View().IsCrossShown());
    EXPECT_TRUE(IsEnabled(ID_TOPIC_BACK));

    // Computed anew each time the panel is switched on; opening a horse hides it.
    Command(ID_SHOW_CROSS);
    EXPECT_EQ(Doc().Crosses().size(), 9u);
    Open(play, 2, "lantern of the moor");
    EXPECT_FALSE(View().IsCrossShown());
    EXPECT_EQ(Doc().HistorySize(), 1);
}

TEST_F(ViewCommandTest, ReportFromTheNameDialogLeavesTheCrossPanelWithTheChartsCrosses)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    Command(ID_SHOW_CROSS);
    std::vector<std::string> crosses;
    // The names are copied out, because the report works through the same document and a reference
    // to its list would show changes on both sides of the comparison.
    for (const CCrossEntry& cross : Doc().Crosses())
        crosses.push_back(cross.m_name);
    ASSERT_EQ(crosses.size(), 7u);

    // Another horse's report, then Cancel: the chart and its panel stay.
    play.Expect(IDD_HORSE_NAME, [](CDialog& dlg) {
        // The dialog is switched from opening a chart to writing a text file, so its OK leads to
        // the report dialog expected next and not to a new topic.
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_STALLION)).Click();
        dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_HORSE_NAME)).TypeText(QStringLiteral("st. morwen"));
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDC_TEXT_FILE)).Click();
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        return IDCANCEL;
    });
    play.Expect(IDD_TEXT_OUTPUT, [](CDialog& dlg) {
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        return IDCANCEL;
    });
    Command(ID_PEDIGREE_OPEN);
    ASSERT_TRUE(play.AllOpened());
    ASSERT_FALSE(std::filesystem::is_empty(TextDir()));

    EXPECT_EQ(TopicName(), "Lantern of the Moor");
    EXPECT_TRUE(View().IsCrossShown());
    std::vector<std::string> after;
    for (const CCrossEntry& cross : Doc().Crosses())
        after.push_back(cross.m_name);
    EXPECT_EQ(after, crosses);
}

// The panel's command stays enabled during the mode, so the panel has to end the mode itself.
// Otherwise the next click would choose an ancestor hidden under the list of crosses.
TEST_F(ViewCommandTest, CrossPanelSwitchedOnEndsTopicMoveMode)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    const std::string topic = TopicName();
    Command(ID_TOPIC_MOVE);
    ASSERT_TRUE(IsEnabled(ID_SHOW_CROSS));
    Command(ID_SHOW_CROSS);
    EXPECT_TRUE(View().IsCrossShown());
    EXPECT_FALSE(View().IsMoveMode());
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // The click that would have picked an ancestor under the panel's crosses.
    play.AnswerBoxes(IDYES);
    MouseDown(Qt::LeftButton, kFirstSire);
    EXPECT_TRUE(play.boxes.empty());
    EXPECT_EQ(TopicName(), topic);
    EXPECT_EQ(Doc().Crosses().size(), 7u);
}

// Runs through the ways out of the search: cancelled at once, cancelled at the list of results,
// and a horse chosen. The first two must leave topic and history untouched.
TEST_F(ViewCommandTest, OffspringSearchMakesAnOffspringTheTopicAndBackReturnsToTheParent)
{
    ModalScript play;
    Open(play, 0, "st. morwen");
    const std::string parent = TopicName();
    auto pressOk = [](CDialog& dlg) {
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        return IDCANCEL;
    };
    auto cancel = [](CDialog&) { return IDCANCEL; };

    play.Expect(IDD_OFFSPRING_SEARCH, cancel);
    Command(ID_OFFSPRING_SEARCH);
    play.Expect(IDD_OFFSPRING_SEARCH, pressOk);
    play.Expect(IDD_OFFSPRING_LIST, cancel);
    Command(ID_OFFSPRING_SEARCH);
    EXPECT_TRUE(play.AllOpened());
    EXPECT_EQ(TopicName(), parent);
    EXPECT_EQ(Doc().HistorySize(), 1);

    // Set directly, so that the reset to 0 after an offspring has been chosen can be seen.
    View().SetFifthParent(1);
    play.Expect(IDD_OFFSPRING_SEARCH, pressOk);
    play.Expect(IDD_OFFSPRING_LIST, [](CDialog& dlg) {
        auto& list = dynamic_cast<CListBox&>(*dlg.GetDlgItem(IDC_OFFSPRING));
        // JrMode's default searches the active horses: the sample's three foals.
        EXPECT_EQ(list.GetCount(), 3);
        // The item is found by name and not by place, and by a search within the text, so neither
        // the order of the list nor anything else in the line matters.
        for (int i = 0; i < list.GetCount(); ++i)
            if (list.GetText(i).find("Lantern of the Moor") != std::string::npos)
                list.ClickItem(i);
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        return IDCANCEL;
    });
    Command(ID_OFFSPRING_SEARCH);
    EXPECT_TRUE(play.AllOpened());
    EXPECT_EQ(TopicName(), "Lantern of the Moor");
    EXPECT_EQ(TopicCategoryOf(Doc()), 2);
    EXPECT_EQ(View().FifthParent(), 0);
    EXPECT_EQ(Doc().HistorySize(), 2);

    Command(ID_TOPIC_BACK);
    EXPECT_EQ(TopicName(), parent);
    EXPECT_EQ(TopicCategoryOf(Doc()), 0);
}

TEST_F(ViewCommandTest, SevenGenerationReportLeavesTheChartAndTheHistory)
{
    Profile().WriteInt("Environ.", "DataMode", 4);
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    MoveTopic(play, kFirstSire, IDYES);
    // Taken after a move, so the comparison covers a history with two entries and not just the
    // trivial one.
    const std::vector<std::string> names = Doc().SlotNames();
    const std::vector<HistoryEntry> history = Doc().History();

    play.Expect(IDD_TEXT_OUTPUT, [](CDialog& dlg) {
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        return IDCANCEL;
    });
    Command(ID_TEXT_OUTPUT);
    EXPECT_TRUE(play.AllOpened());

    std::vector<std::filesystem::path> reports;
    for (const auto& entry : std::filesystem::directory_iterator(TextDir()))
        reports.push_back(entry.path());
    EXPECT_EQ(reports.size(), 1u);
    // The document is back at the chart's five generations after the report; slots, history and
    // the loaded state must be equally unaffected.
    EXPECT_EQ(Doc().Generations(), 5);
    EXPECT_EQ(Doc().SlotNames(), names);
    EXPECT_EQ(Doc().History(), history);
    EXPECT_TRUE(View().IsLoaded());
}

TEST_F(ViewCommandTest, FileErrorInsideACommandIsReportedAndTheProgramGoesOn)
{
    ModalScript play;
    // A data directory without the active horses' records.
    const std::filesystem::path empty = Folder() / "empty";
    std::filesystem::create_directory(empty);
    // b2.pro is missing on purpose. Stallions and broodmares can still be read, so a chart can be
    // opened and moved before the failing read comes.
    for (const char* file : {"b0.pro", "b1.pro", "a3.dat", "a4.dat"})
        std::filesystem::copy_file(std::filesystem::path(ZENKORA_SAMPLE_DAT) / file, empty / file);
    play.Expect(IDD_ENVIRONMENT, [&](CDialog& dlg) {
        auto& edit = dynamic_cast<CEdit&>(*dlg.GetDlgItem(IDC_DATA_DIR));
        edit.LineEdit()->selectAll();
        edit.TypeText(QString::fromStdString(empty.string()));
        dynamic_cast<CButton&>(*dlg.GetDlgItem(IDOK)).Click();
        return IDCANCEL;
    });
    Command(ID_ENVIRONMENT);
    ASSERT_TRUE(play.AllOpened());
    Open(play, 0, "st. wendel");
    MoveTopic(play, kFirstSire, IDYES);
    const std::string topic = TopicName();
    Command(ID_SHOW_CROSS);
    const std::size_t crosses = Doc().Crosses().size();

    // An active horse chosen now cannot be read: the message names the file,
    // and the panel and the history stay.
    play.boxes.clear();
    play.Expect(IDD_HORSE_NAME, [](CDialog& dlg) {
        auto& name = dynamic_cast<CHorseNameDlg&>(dlg);
        // The choice is put straight into the dialog, so no name has to be looked up among records
        // that are not there. No OK button is clicked here, which is why this handler returns IDOK
        // where others return IDCANCEL.
        name.m_chosen = HorseRef{Category::active, 1};
        return IDOK;
    });
    Command(ID_PEDIGREE_OPEN);
    ASSERT_EQ(play.boxes.size(), 1u);
    // Compared in Shift-JIS up to the length of the first line. The rest is converted and checked
    // separately, because it contains the path of the test's own folder.
    EXPECT_EQ(play.boxes[0].text.substr(0, kFileNotRead.size()), kFileNotRead);
    EXPECT_EQ(SjisToUtf8(play.boxes[0].text.substr(kFileNotRead.size())),
              "\nファイル「" + (empty / "b2.pro").string() + "」: 開けません（ファイルが見つかりません）")
        << "the second line names the file that failed to open, in Japanese";
    // The mask removes the button bits from the type, leaving the icon to compare.
    EXPECT_EQ(play.boxes[0].type & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_EQ(TopicName(), topic);
    EXPECT_EQ(Doc().HistorySize(), 2);
    EXPECT_TRUE(View().IsCrossShown());
    EXPECT_EQ(Doc().Crosses().size(), crosses);

    // The program answers commands: the cross panel closes, back goes back.
    Command(ID_SHOW_CROSS);
    EXPECT_TRUE(IsEnabled(ID_TOPIC_BACK));
    Command(ID_TOPIC_BACK);
    EXPECT_EQ(TopicName(), "St. Wendel");
    EXPECT_EQ(Doc().HistorySize(), 1);
}

}  // namespace

// From here on the tests stand outside the unnamed namespace, whose fixture is still visible in
// the enclosing scope. A right click on a name box runs the menu and then the dialog before it
// returns, so both are queued ahead of it.
TEST_F(ViewCommandTest, ANameBoxsMenuSearchesTheHorsesCarryingItAndOneBecomesTheTopic)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    const std::string topic = TopicName();
    play.ExpectMenu(ID_CARRIERS_OF_BOX);
    std::string chosen;
    play.Expect(IDD_CARRIERS, [&](CDialog& dlg) {
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItem(IDC_CARRIER_NAME)->GetWindowText()), "st. morwen");
        auto& list = dynamic_cast<CReportList&>(*dlg.GetDlgItem(IDC_CARRIER_LIST));
        int topicRow = -1;
        for (int row = 0; row < list.GetRowCount(); ++row)
            if (list.GetCellText(row, 0) == topic)
                topicRow = row;
        // The topic carries its sire once, in the first generation.
        EXPECT_NE(topicRow, -1);
        // A failed EXPECT lets the handler go on, so this guard keeps row -1 from being looked up
        // when the topic is not in the list.
        if (topicRow >= 0) {
            EXPECT_EQ(list.GetCellText(topicRow, 2), "1");
        }
        // Takes any row but the topic's, row 1 if the topic is in row 0 and row 0 otherwise, so
        // that opening it must change the topic.
        const int other = topicRow == 0 ? 1 : 0;
        chosen = list.GetCellText(other, 0);
        list.DoubleClickPosition(list.PositionOfRow(other));
        return IDCANCEL;
    });
    MouseDown(Qt::RightButton, kFirstSire);
    EXPECT_TRUE(play.AllOpened());
    EXPECT_EQ(play.menus,
              (std::vector<std::vector<std::string>>{
                  {Sjis("この馬を持つ馬を検索"), Sjis("この馬との血縁関係"), Sjis("候補に加える")}}));
    EXPECT_EQ(TopicName(), chosen);
    EXPECT_EQ(Doc().HistorySize(), 2);

    // In topic-move mode the right click only ends the mode.
    Command(ID_TOPIC_MOVE);
    MouseDown(Qt::RightButton, kFirstSire);
    EXPECT_FALSE(View().IsMoveMode());
    // The count is still the one from the first right click: ending the mode did not open a menu.
    EXPECT_EQ(play.menus.size(), 1u);
}

TEST_F(ViewCommandTest, TheRelationOfANameBoxWithTheTopicAndOfTheTopicByCommand)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    const std::string topic = TopicName();
    play.ExpectMenu(ID_RELATION_OF_BOX);
    std::string chosen;
    play.Expect(IDD_RELATION, [&](CDialog& dlg) {
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItem(IDC_RELATION_NAME1)->GetWindowText()), "lantern of the moor");
        EXPECT_EQ(SjisToUtf8(dlg.GetDlgItem(IDC_RELATION_NAME2)->GetWindowText()), "st. morwen");
        // Shown at once: the sire is the nearest common ancestor, 1 x 0.
        auto& list = dynamic_cast<CReportList&>(*dlg.GetDlgItem(IDC_RELATION_LIST));
        bool sireFound = false;
        for (int row = 0; row < list.GetRowCount(); ++row)
            if (SjisToUtf8(list.GetCellText(row, 0)) == "St. Morwen") {
                sireFound = true;
                // The two numbers are the generations from each horse to the ancestor. The sire is
                // one above the topic and is himself the second horse, hence 1 and 0.
                EXPECT_EQ(list.GetCellText(row, 3), "1 x 0");
            }
        EXPECT_TRUE(sireFound);
        chosen = list.GetCellText(list.RowAtPosition(0), 0);
        list.DoubleClickPosition(0);
        return IDCANCEL;
    });
    MouseDown(Qt::RightButton, kFirstSire);
    EXPECT_TRUE(play.AllOpened());
    EXPECT_EQ(TopicName(), chosen);

    // By the menu command: the first horse is the topic, the second to be typed.
    play.Expect(IDD_RELATION, [&](CDialog& dlg) {
        EXPECT_EQ(dlg.GetDlgItem(IDC_RELATION_NAME1)->GetWindowText(),
                  std::string(Doc().Database().StoredName(*Doc().TopicHorse())));
        // By the menu command no name box is involved, so just the first name is filled in. It is
        // compared with the stored form of the new topic's name, since the chosen horse depends on
        // the list.
        EXPECT_EQ(dlg.GetDlgItem(IDC_RELATION_NAME2)->GetWindowText(), "");
        return IDCANCEL;
    });
    Command(ID_RELATION);
    EXPECT_TRUE(play.AllOpened());
}

TEST_F(ViewCommandTest, ACrossPanelLinesTooltipTellsWhomTheCrossComesThrough)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    QWidget* widget = View().GetSafeHwnd();
    // The middle of the cross panel's line k, in the chart's 2000 x 2048 units.
    auto lineAt = [widget](int k) {
        return QPoint(600 * widget->width() / 2000, (376 + 102 * k) * widget->height() / 2048);
    };
    MouseMove(lineAt(0));
    EXPECT_TRUE(widget->toolTip().isEmpty());  // no panel yet
    Command(ID_SHOW_CROSS);
    MouseMove(lineAt(0));
    // Copper Falcon 3X4: through a daughter on the sire's side, a son on the dam's.
    const std::string first = widget->toolTip().toStdString();
    EXPECT_TRUE(first.starts_with("Copper Falcon の経由\n")) << first;
    EXPECT_NE(first.find("（牝）\n"), std::string::npos) << first;
    EXPECT_NE(first.find("本数 2：牡と牝の両方を通る"), std::string::npos) << first;
    MouseMove(lineAt(1));
    EXPECT_NE(widget->toolTip().toStdString().find("本数 1：一頭の産駒だけを通る"), std::string::npos)
        << widget->toolTip().toStdString();
    // y 598 is far below the lines: with this horse's seven crosses the last one, k = 6, lies at
    // 988 × 600 / 2048 = 289. Leaving the lines has to clear the tooltip.
    MouseMove(QPoint(widget->width() / 2, widget->height() - 2));
    EXPECT_TRUE(widget->toolTip().isEmpty());
}

TEST_F(ViewCommandTest, ANameBoxsMenuPutsTheHorseOnItsShortlistOnce)
{
    ModalScript play;
    Open(play, 2, "lantern of the moor");
    // Each right click uses up one queued menu choice. The sire is added, then the dam, then the
    // sire again, which must be refused with a message and not entered twice.
    play.ExpectMenu(ID_SHORTLIST_ADD_BOX);
    MouseDown(Qt::RightButton, kFirstSire);
    play.ExpectMenu(ID_SHORTLIST_ADD_BOX);
    MouseDown(Qt::RightButton, kFirstDam);
    play.ExpectMenu(ID_SHORTLIST_ADD_BOX);
    MouseDown(Qt::RightButton, kFirstSire);
    EXPECT_TRUE(play.AllOpened());
    EXPECT_EQ(PaneText(0), "St. Morwen は候補に入っています");
    // The lists are read anew from the profile, so the entries must have been stored there by the
    // menu command. Stallions and broodmares have separate lists, one entry each.
    const CShortlist stallions(Profile(), Category::stallion);
    const CShortlist broodmares(Profile(), Category::broodmare);
    ASSERT_EQ(stallions.Entries().size(), 1u);
    EXPECT_EQ(SjisToUtf8(stallions.Entries()[0].name), "st. morwen");
    EXPECT_EQ(broodmares.Entries().size(), 1u);
    EXPECT_EQ(Doc().HistorySize(), 1);
}

TEST_F(ViewCommandTest, TheCoefficientsPaneAndCtrlIOpenItsShares)
{
    ModalScript play;
    EXPECT_FALSE(IsEnabled(ID_COI_SHARES));
    EXPECT_TRUE(IsEnabled(ID_CARRIER_SEARCH));
    Open(play, 2, "lantern of the moor");
    std::string ancestor;
    play.Expect(IDD_COI_SHARES, [&](CDialog& dlg) {
        auto& list = dynamic_cast<CReportList&>(*dlg.GetDlgItem(IDC_SHARES_LIST));
        // On an empty list there is no first row to open. The handler then leaves ancestor empty,
        // and the check after the click reports it.
        if (list.GetRowCount() == 0)
            return IDCANCEL;
        ancestor = list.GetCellText(list.RowAtPosition(0), 0);
        list.DoubleClickPosition(0);
        return IDCANCEL;
    });
    QLabel* pane = Frame().StatusBar().Pane(4);
    // The double-click is built by hand and sent straight to the pane's label. sendEvent delivers
    // it synchronously, so the dialog has been opened and closed again when it returns.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), pane->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane, &click);
    EXPECT_TRUE(play.AllOpened());
    EXPECT_FALSE(ancestor.empty());
    EXPECT_EQ(TopicName(), ancestor);

    play.Expect(IDD_COI_SHARES, [](CDialog&) { return IDCANCEL; });
    Command(ID_COI_SHARES);
    EXPECT_TRUE(play.AllOpened());
}
