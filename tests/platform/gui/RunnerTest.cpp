// The runner: results, progress and failures reach the window's thread; a new
// job or a cancel stops the one before and drops what it would hand back; its
// end waits for borrowing work and drops owning work; a cancel can be waited for.
#include "Runner.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs the window's event loop until done or a limit a loaded machine does not reach.
template <class Done>
bool ProcessUntil(Done done)
{
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

// Work that runs until it is cancelled or released.
struct Gate {
    std::atomic<bool> open = false;
    std::atomic<bool> entered = false;
    void Wait(const CJob& job)
    {
        entered = true;
        while (!open && !job.IsCancelled())
            std::this_thread::sleep_for(1ms);
    }
};

}  // namespace

TEST(Runner, ResultProgressAndFailureReachTheWindowsThread)
{
    CRunner runner(CRunner::AtEnd::waitForWork);
    const QThread* window = QThread::currentThread();
    std::vector<std::size_t> progress;
    bool onWindowThread = false;
    std::string result;
    runner.Start<std::string>(
        [](CJob& job) {
            for (std::size_t done = 1; done <= 3; ++done) {
                EXPECT_TRUE(job.Progress(done, 3));
                std::this_thread::sleep_for(5ms);  // the window's thread sees the figures
            }
            return std::string("done");
        },
        [&](std::string text) {
            onWindowThread = QThread::currentThread() == window;
            result = std::move(text);
        },
        [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 3u);
            progress.push_back(done);
        });
    EXPECT_TRUE(runner.IsRunning());
    ASSERT_TRUE(ProcessUntil([&] { return !result.empty(); }));
    EXPECT_EQ(result, "done");
    EXPECT_TRUE(onWindowThread);
    EXPECT_FALSE(runner.IsRunning());
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    // A failure is handed to the error handler, not the result's.
    std::exception_ptr error;
    runner.Start<int>([](CJob&) -> int { throw std::runtime_error("no memory"); },
                      [&](int) { ADD_FAILURE() << "no result"; }, {}, [&](std::exception_ptr e) { error = e; });
    ASSERT_TRUE(runner.WaitFor(5000)) << "handed over before WaitFor returns";
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), std::runtime_error);
}

TEST(Runner, ANewJobOrACancelStopsTheOneBeforeAndDropsItsResult)
{
    CRunner runner(CRunner::AtEnd::waitForWork);
    std::vector<int> results;
    Gate first;
    std::atomic<bool> firstSawCancel = false;
    runner.Start<int>(
        [&](CJob& job) {
            first.Wait(job);
            firstSawCancel = job.IsCancelled() && !job.Progress(1, 1);
            return 1;
        },
        [&](int r) { results.push_back(r); });
    ASSERT_TRUE(ProcessUntil([&] { return first.entered.load(); }));

    runner.Start<int>([](CJob&) { return 2; }, [&](int r) { results.push_back(r); });
    ASSERT_TRUE(ProcessUntil([&] { return !results.empty(); }));
    EXPECT_TRUE(firstSawCancel);
    EXPECT_EQ(results, std::vector<int>{2});

    // Cancelled: nothing is handed over, and the runner is idle at once.
    Gate third;
    runner.Start<int>(
        [&](CJob& job) {
            third.Wait(job);
            return 3;
        },
        [&](int r) { results.push_back(r); });
    ASSERT_TRUE(ProcessUntil([&] { return third.entered.load(); }));
    runner.Cancel();
    EXPECT_FALSE(runner.IsRunning());
    runner.CancelAndWait();
    QCoreApplication::processEvents();
    EXPECT_EQ(results, std::vector<int>{2});
}

TEST(Runner, ItsEndWaitsForBorrowingWorkAndDropsOwningWork)
{
    // Work that borrows: ended (by its cancel flag) before the runner is gone.
    auto borrowed = std::make_shared<Gate>();
    std::atomic<bool> borrowerEnded = false;
    {
        CRunner runner(CRunner::AtEnd::waitForWork);
        runner.Start([&](CJob& job) {
            borrowed->Wait(job);
            borrowerEnded = true;
        });
        ASSERT_TRUE(ProcessUntil([&] { return borrowed->entered.load(); }));
    }
    EXPECT_TRUE(borrowerEnded);

    // Work that owns what it reads and looks at no flag: the end returns at
    // once, the work runs on and hands nothing back.
    struct Owned {
        std::atomic<bool> release = false;
        std::atomic<bool> entered = false;
        std::atomic<bool> ended = false;
    };
    auto owned = std::make_shared<Owned>();
    bool handedBack = false;
    const auto start = std::chrono::steady_clock::now();
    {
        CRunner runner(CRunner::AtEnd::dropWork);
        runner.Start(
            [owned](CJob&) {
                owned->entered = true;
                for (int i = 0; i < 2000 && !owned->release; ++i)
                    std::this_thread::sleep_for(1ms);
                owned->ended = true;
            },
            [&] { handedBack = true; });
        ASSERT_TRUE(ProcessUntil([&] { return owned->entered.load(); }));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_FALSE(owned->ended);
    owned->release = true;
    ASSERT_TRUE(ProcessUntil([&] { return owned->ended.load(); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(handedBack);
}

// How the dialogs stop and wait: the stud book's stop request reads the
// cancel, CancelAndWait returns once the work has seen it, and a job that has
// ended hands its result over within WaitFor.
TEST(Runner, CancelAndWaitReturnsOnceTheWorkHasStoppedAndWaitForHandsOver)
{
    CRunner runner(CRunner::AtEnd::waitForWork);
    std::atomic<bool> entered = false;
    std::atomic<bool> stopped = false;
    bool handedBack = false;
    runner.Start(
        [&](CJob& job) {
            const std::function<bool()> stop = job.CancelledFunction();
            entered = true;
            while (!stop())
                std::this_thread::sleep_for(1ms);
            stopped = true;
        },
        [&] { handedBack = true; });
    ASSERT_TRUE(ProcessUntil([&] { return entered.load(); }));
    runner.CancelAndWait();
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(runner.IsRunning());
    EXPECT_FALSE(runner.WaitFor(0)) << "nothing is awaited once cancelled";

    int result = 0;
    runner.Start<int>([](CJob&) { return 7; }, [&](int r) { result = r; });
    EXPECT_TRUE(runner.WaitFor(5000));
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(runner.IsRunning());
    QCoreApplication::processEvents();
    EXPECT_FALSE(handedBack);
}
