// Computes the topic's coefficient of inbreeding off the window's thread, so
// that the window never waits for it: the status pane shows "計算中" until the
// result is handed back on the window's thread.
#pragma once

#include "PedigreeDoc.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class QObject;

class IInbreedingWorker {
public:
    using Result = CPedigreeDoc::TopicInbreedingResult;

    virtual ~IInbreedingWorker() = default;
    // Runs job and hands its result to done on the window's thread. A job
    // that has not begun when the next one is given is dropped unrun.
    virtual void Start(std::function<Result()> job, std::function<void(Result)> done) = 0;
};

// One thread of its own, started with the first job; the destructor waits
// for the job running (if any) and drops what it would hand back.
class CThreadInbreedingWorker : public IInbreedingWorker {
public:
    CThreadInbreedingWorker();
    ~CThreadInbreedingWorker() override;

    void Start(std::function<Result()> job, std::function<void(Result)> done) override;

private:
    void Run();

    std::unique_ptr<QObject> m_receiver;  // on the window's thread: the results are posted to it
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<Result()> m_job;
    std::function<void(Result)> m_done;
    bool m_stopping = false;
    std::thread m_thread;
};
