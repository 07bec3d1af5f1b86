/*
 * Runs jobs one at a time on a worker thread and brings their outcome back to the window's thread
 * through queued Qt calls. Starting or cancelling gives out a higher ticket and stores it as
 * wanted; a job whose ticket differs counts as cancelled. A start fills the pending slot and wakes
 * the worker, which runs the job unlocked, fills the finished slot and posts HandOver. The mutex
 * guards these slots, while the wanted ticket and the progress figures are atomics.
 */
#include "Runner.h"

#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

// What the runner on the window's thread and its worker share. The worker may
// outlive the runner (a dropped job), so it holds this, never the runner;
// it reaches the runner only by posting to the receiver, which the runner
// clears under the mutex before it goes.
struct RunnerState {
    struct Finished {
        std::uint64_t ticket = 0;
        std::function<void()> handOver;
        std::exception_ptr error;
    };

    std::mutex mutex;
    std::condition_variable changed;
    QObject* receiver = nullptr;
    CRunner* runner = nullptr;
    bool stop = false;

    CRunner::Erased pending;
    std::uint64_t pendingTicket = 0;
    // Set in the same locked step that empties pending and cleared once the job's captures are
    // destroyed, so CancelAndWait finds no gap between the two.
    bool running = false;
    std::optional<Finished> finished;

    // The ticket of the job whose results are wanted: every other job is cancelled.
    std::atomic<std::uint64_t> wanted{0};
    std::atomic<bool> progressPosted{false};
    std::atomic<std::size_t> progressDone{0};
    std::atomic<std::size_t> progressTotal{0};

    // Under the mutex.
    void Post(std::function<void(CRunner&)> call)
    {
        // The runner clears receiver under this mutex before destroying it, so it is alive during
        // the call. Qt discards the queued calls of a destroyed receiver, and with them the raw
        // runner pointer.
        if (receiver != nullptr)
            QMetaObject::invokeMethod(receiver, [runner = runner, call = std::move(call)] { call(*runner); },
                                      Qt::QueuedConnection);
    }
};

// --- CJob ---

CJob::CJob(std::shared_ptr<RunnerState> state, std::uint64_t ticket) : m_state(std::move(state)), m_ticket(ticket) {}

bool CJob::IsCancelled() const noexcept
{
    return m_state->wanted.load(std::memory_order_relaxed) != m_ticket;
}

bool CJob::Progress(std::size_t done, std::size_t total)
{
    if (IsCancelled())
        return false;
    // Stored before the flag is tested, so a report already in flight picks up these figures: 10
    // and then 20 of 100, reported before the window's thread gets round to it, give one call that
    // shows 20.
    m_state->progressDone = done;
    m_state->progressTotal = total;
    // One report in flight at a time: the window's thread reads the latest figures.
    if (!m_state->progressPosted.exchange(true)) {
        std::lock_guard lock(m_state->mutex);
        m_state->Post([ticket = m_ticket](CRunner& runner) { runner.ShowProgress(ticket); });
    }
    return !IsCancelled();
}

std::function<bool(std::size_t, std::size_t)> CJob::ProgressFunction()
{
    return [this](std::size_t done, std::size_t total) { return Progress(done, total); };
}

std::function<bool()> CJob::CancelledFunction() const
{
    return [this] { return IsCancelled(); };
}

// --- CRunner ---

CRunner::CRunner(AtEnd atEnd)
    : m_atEnd(atEnd), m_state(std::make_shared<RunnerState>()), m_receiver(std::make_unique<QObject>())
{
    m_state->receiver = m_receiver.get();
    m_state->runner = this;
}

CRunner::~CRunner()
{
    // Taken out under the lock but destroyed after it, so that destructors of captured objects do
    // not run while the mutex is held.
    Erased dropped;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->receiver = nullptr;
        m_state->stop = true;
        m_state->wanted = ++m_lastTicket;
        dropped = std::move(m_state->pending);
    }
    m_state->changed.notify_all();
    if (m_thread.joinable()) {
        if (m_atEnd == AtEnd::waitForWork)
            m_thread.join();
        else
            m_thread.detach();  // it ends on its own and posts nothing
    }
    // What was posted and not yet delivered goes with the receiver.
    m_receiver.reset();
}

void CRunner::Start(std::function<void(CJob&)> work, std::function<void()> onDone, ProgressHandler onProgress,
                    ErrorHandler onError)
{
    StartErased(
        [work = std::move(work), onDone = std::move(onDone)](CJob& job) -> std::function<void()> {
            work(job);
            return onDone;
        },
        std::move(onProgress), std::move(onError));
}

void CRunner::StartErased(Erased work, ProgressHandler onProgress, ErrorHandler onError)
{
    // Needs no lock: the handlers are used on the window's thread alone, and the ticket test in
    // HandOver keeps the old job from reaching the new ones.
    m_onProgress = std::move(onProgress);
    m_onError = std::move(onError);
    m_bBusy = true;
    Erased replaced;
    {
        std::lock_guard lock(m_state->mutex);
        const std::uint64_t ticket = ++m_lastTicket;
        m_state->wanted = ticket;  // the job before, if any, is cancelled now
        replaced = std::exchange(m_state->pending, std::move(work));
        m_state->pendingTicket = ticket;
        // The first job creates the thread; later ones reuse it while it waits between jobs.
        if (!m_thread.joinable())
            m_thread = std::thread([state = m_state] { Work(state); });
    }
    m_state->changed.notify_all();
}

void CRunner::Work(const std::shared_ptr<RunnerState>& state)
{
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->changed.wait(lock, [&] { return state->stop || state->pending; });
        if (state->stop)
            return;
        Erased work = std::move(state->pending);
        state->pending = nullptr;
        RunnerState::Finished finished{state->pendingTicket, {}, {}};
        state->running = true;
        lock.unlock();
        // A cancel or a new start may come between the unlock and this test. The job is then
        // skipped but still reported below, so that running drops and waiters wake.
        if (state->wanted == finished.ticket) {
            state->progressPosted = false;
            CJob job(state, finished.ticket);
            try {
                finished.handOver = work(job);
            } catch (...) {
                finished.error = std::current_exception();
            }
        }
        work = nullptr;  // what it captured goes here, not under the lock
        lock.lock();
        state->running = false;
        // May overwrite an outcome not yet collected. That one is unwanted by now, since this job
        // could only come from a later start.
        state->finished = std::move(finished);
        state->Post([](CRunner& runner) { runner.HandOver(); });
        state->changed.notify_all();
    }
}

void CRunner::HandOver()
{
    std::optional<RunnerState::Finished> finished;
    {
        std::lock_guard lock(m_state->mutex);
        // Emptied as it is read: after WaitFor has handed a result over, the call the worker
        // queued for it finds nothing and returns.
        finished = std::exchange(m_state->finished, std::nullopt);
    }
    if (!finished || finished->ticket != m_state->wanted)
        return;  // cancelled or replaced meanwhile
    m_bBusy = false;
    if (finished->error) {
        // Works on a copy, because the handler may start the next job and so replace m_onError
        // while it runs.
        if (ErrorHandler onError = m_onError)
            onError(finished->error);
        return;
    }
    if (finished->handOver)
        finished->handOver();
}

void CRunner::ShowProgress(std::uint64_t ticket)
{
    // Cleared before the figures are read, so a report that arrives from here on posts a call of
    // its own instead of being lost.
    m_state->progressPosted = false;
    if (ticket == m_state->wanted && m_bBusy && m_onProgress)
        m_onProgress(m_state->progressDone, m_state->progressTotal);
}

void CRunner::Cancel()
{
    m_bBusy = false;
    Erased dropped;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->wanted = ++m_lastTicket;
        dropped = std::move(m_state->pending);
        // A moved-from std::function need not be empty, and the worker's wait tests it for
        // emptiness.
        m_state->pending = nullptr;
    }
    m_state->changed.notify_all();
}

void CRunner::CancelAndWait()
{
    Cancel();
    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait(lock, [this] { return !m_state->running && !m_state->pending; });
}

bool CRunner::WaitFor(int milliseconds)
{
    if (!m_bBusy)
        return false;
    {
        std::unique_lock lock(m_state->mutex);
        // Comparing tickets keeps the end of a replaced job from counting: with 4 finished and 5
        // wanted the wait goes on.
        const bool ended = m_state->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] {
            return m_state->finished && m_state->finished->ticket == m_state->wanted;
        });
        if (!ended)
            return false;
    }
    HandOver();
    return true;
}
