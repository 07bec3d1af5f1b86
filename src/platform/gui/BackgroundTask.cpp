/*
 * Runs work on a worker thread and reports on it by polling. The worker writes its counts and end
 * flag to atomics, which the timer's handler reads every 30 ms, so neither callback is called by
 * the worker. Finish and Cancel both stop the timer and join the thread, but only Finish calls
 * onDone.
 */
#include "BackgroundTask.h"

#include <QTimer>

#include <chrono>

namespace {

constexpr int kPollMilliseconds = 30;

}  // namespace

CBackgroundTask::CBackgroundTask() : m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(kPollMilliseconds);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        if (m_done.load())
            Finish();
        else if (m_onProgress)
            m_onProgress(m_doneCount.load(), m_total.load());
    });
}

CBackgroundTask::~CBackgroundTask()
{
    Cancel();
}

void CBackgroundTask::Start(Work work, std::function<void(std::size_t, std::size_t)> onProgress,
                            std::function<void()> onDone)
{
    // The old worker must be joined before the flags are reset, and assigning to a joinable
    // std::thread would end the program.
    Cancel();
    m_cancel = false;
    m_done = false;
    m_doneCount = 0;
    m_total = 0;
    m_onProgress = std::move(onProgress);
    m_onDone = std::move(onDone);
    m_worker = std::thread([this, work = std::move(work)] {
        work([this](std::size_t done, std::size_t total) {
            m_doneCount = done;
            m_total = total;
            return !m_cancel.load();
        });
        // Set last, so that the join in Finish waits only for the thread to exit.
        m_done = true;
    });
    m_timer->start();
}

bool CBackgroundTask::WaitFor(int milliseconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (IsRunning() && !m_done.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Also false when no task is running.
    if (!IsRunning() || !m_done.load())
        return false;
    Finish();
    return true;
}

void CBackgroundTask::Cancel()
{
    m_timer->stop();
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
    m_onDone = nullptr;
    m_onProgress = nullptr;
}

void CBackgroundTask::Finish()
{
    m_timer->stop();
    if (m_worker.joinable())
        m_worker.join();
    // Taken out first: the handler may start the next task.
    std::function<void()> onDone = std::move(m_onDone);
    m_onDone = nullptr;
    m_onProgress = nullptr;
    if (onDone)
        onDone();
}
