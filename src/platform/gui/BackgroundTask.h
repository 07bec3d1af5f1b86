// CBackgroundTask: one piece of work run on a worker thread while the
// window's event loop goes on. The work reports how far it is and is asked
// to stop when the task is cancelled or destroyed; the window thread hears
// the progress and the end from a timer of its own, never from the worker.
// The work must touch nothing of the window.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QTimer;

class CBackgroundTask {
public:
    // progress(done, total) from the worker; false asks the work to stop.
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;
    using Work = std::function<void(const Progress& progress)>;

    CBackgroundTask();
    // Cancels the work and waits for the worker.
    ~CBackgroundTask();
    CBackgroundTask(const CBackgroundTask&) = delete;
    CBackgroundTask& operator=(const CBackgroundTask&) = delete;

    // Cancels what runs, then starts work. On the window thread, onProgress
    // hears (done, total) while it runs and onDone its end, once, unless the
    // task is cancelled first.
    void Start(Work work, std::function<void(std::size_t, std::size_t)> onProgress, std::function<void()> onDone);
    // Waits up to milliseconds for the work to end; when it has, onDone is
    // called before this returns true.
    bool WaitFor(int milliseconds);
    // Asks the work to stop and waits for it; onDone is not called.
    void Cancel();
    bool IsRunning() const { return m_worker.joinable(); }

private:
    void Finish();

    std::thread m_worker;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_done{false};
    std::atomic<std::size_t> m_doneCount{0};
    std::atomic<std::size_t> m_total{0};
    std::function<void(std::size_t, std::size_t)> m_onProgress;
    std::function<void()> m_onDone;
    std::unique_ptr<QTimer> m_timer;
};
