// CRunner: the one way the program runs work off the window's thread. It runs
// one job at a time on a thread of its own and hands the job's result, its
// progress and its failure to the window's thread. Starting a job replaces the
// one before: that one is asked to stop (the cancel flag its work reads) and
// whatever it would hand back is dropped; the new job begins once it has
// stopped. It does not queue, share threads or touch any window itself.
//
// What becomes of a job still running when the runner goes is chosen when the
// runner is made: work that borrows what it reads (a dialog's members) is
// waited for, work that owns or shares all it reads is dropped and left to end
// on its own, so that nothing waits for it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

class QObject;
struct RunnerState;

// What a running job sees of its runner.
class CJob {
public:
    // True once the job was cancelled or replaced: the work should end soon.
    bool IsCancelled() const noexcept;
    // Says how far the work is (the window's thread hears the latest figures);
    // false once the job was cancelled.
    bool Progress(std::size_t done, std::size_t total);
    // Progress as a callable, for the functions of the stud book that take
    // one; valid while the work runs.
    std::function<bool(std::size_t done, std::size_t total)> ProgressFunction();
    // IsCancelled as a callable, for the stop requests of the stud book's
    // computations; valid while the work runs.
    std::function<bool()> CancelledFunction() const;

private:
    friend class CRunner;
    CJob(std::shared_ptr<RunnerState> state, std::uint64_t ticket);
    std::shared_ptr<RunnerState> m_state;
    std::uint64_t m_ticket;
};

// How long a dialog waits for a job it has just started before it shows
// 計算中: an answer this quick is shown at once, with no flicker of the
// waiting text.
inline constexpr int kQuickAnswerMs = 250;

class CRunner {
public:
    // What the runner's end does with a job still running.
    enum class AtEnd {
        waitForWork,  // cancels it and waits for it to end
        dropWork,     // cancels it and returns at once; the job must own what it reads
    };
    using ProgressHandler = std::function<void(std::size_t done, std::size_t total)>;
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    explicit CRunner(AtEnd atEnd);
    ~CRunner();
    CRunner(const CRunner&) = delete;
    CRunner& operator=(const CRunner&) = delete;

    // Replaces what runs with work. On the window's thread, onDone hears its
    // result once, onProgress the figures it reports and onError an exception
    // it throws, unless the job is cancelled or replaced first. Handlers may
    // start the next job.
    template <class Result>
    void Start(std::function<Result(CJob&)> work, std::function<void(Result)> onDone,
               ProgressHandler onProgress = {}, ErrorHandler onError = {})
    {
        StartErased(
            [work = std::move(work), onDone = std::move(onDone)](CJob& job) mutable -> std::function<void()> {
                auto result = std::make_shared<Result>(work(job));
                return [onDone, result] {
                    if (onDone)
                        onDone(std::move(*result));
                };
            },
            std::move(onProgress), std::move(onError));
    }
    void Start(std::function<void(CJob&)> work, std::function<void()> onDone = {}, ProgressHandler onProgress = {},
               ErrorHandler onError = {});

    // Asks the job to stop and drops what it would hand back; returns at once.
    void Cancel();
    // Cancel, then waits until no work of this runner runs any more.
    void CancelAndWait();
    // A job was started and has neither handed its result over nor been cancelled.
    bool IsRunning() const { return m_bBusy; }
    // Waits up to milliseconds for the job's end; when it has ended, what it
    // hands back is handed over before this returns true.
    bool WaitFor(int milliseconds);

private:
    friend class CJob;
    friend struct RunnerState;
    // The work, returning what hands its result over on the window's thread.
    using Erased = std::function<std::function<void()>(CJob&)>;

    void StartErased(Erased work, ProgressHandler onProgress, ErrorHandler onError);
    // On the window's thread, from what the worker posted.
    void HandOver();
    void ShowProgress(std::uint64_t ticket);
    static void Work(const std::shared_ptr<RunnerState>& state);

    AtEnd m_atEnd;
    std::shared_ptr<RunnerState> m_state;
    std::thread m_thread;
    std::unique_ptr<QObject> m_receiver;  // on the window's thread: what the worker posts goes to it
    std::uint64_t m_lastTicket = 0;       // the last one given out
    bool m_bBusy = false;
    ProgressHandler m_onProgress;
    ErrorHandler m_onError;
};
