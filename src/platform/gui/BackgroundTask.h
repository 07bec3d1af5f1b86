// CBackgroundTask: a dialog's one piece of work on the runner, in the shape
// the dialogs that compute were first written to: the work gets a progress
// callable that says false once it should stop, a new start and a cancel
// wait for the work before (which fills the dialog's members), and onDone
// hears the end on the window's thread. New code uses CRunner itself.
#pragma once

#include "Runner.h"

#include <cstddef>
#include <functional>

class CBackgroundTask {
public:
    // progress(done, total) from the worker; false asks the work to stop.
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;
    using Work = std::function<void(const Progress& progress)>;

    // Cancels what runs and waits for it, then starts work. On the window's
    // thread, onProgress hears (done, total) while it runs and onDone its
    // end, once, unless the task is cancelled first.
    void Start(Work work, std::function<void(std::size_t, std::size_t)> onProgress, std::function<void()> onDone);
    // Waits up to milliseconds for the work to end; when it has, onDone is
    // called before this returns true.
    bool WaitFor(int milliseconds) { return m_runner.WaitFor(milliseconds); }
    // Asks the work to stop and waits for it; onDone is not called.
    void Cancel() { m_runner.CancelAndWait(); }
    bool IsRunning() const { return m_runner.IsRunning(); }

private:
    // Its end cancels the work and waits for it.
    CRunner m_runner{CRunner::AtEnd::waitForWork};
};
