/*
 * Runs jobs one after another on a single thread and hands results back through the receiver's
 * event queue. Start puts a job into a one-place slot under the mutex, where it overwrites one
 * still waiting; Run takes it out and works unlocked, so Start does not block on a long job. The
 * worker must be created on the thread that is to receive results, as the receiver belongs to it.
 */
#include "InbreedingWorker.h"

#include <QMetaObject>
#include <QObject>

#include <exception>

CThreadInbreedingWorker::CThreadInbreedingWorker() : m_receiver(std::make_unique<QObject>()) {}

CThreadInbreedingWorker::~CThreadInbreedingWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_job = nullptr;
    }
    m_wake.notify_all();
    // The thread exists just after a first Start. Joining comes before the receiver goes, since
    // Run may still be posting to it.
    if (m_thread.joinable())
        m_thread.join();
    // Results posted but not yet delivered go with their receiver.
    m_receiver.reset();
}

void CThreadInbreedingWorker::Start(std::function<Result()> job, std::function<void(Result)> done)
{
    {
        std::lock_guard lock(m_mutex);
        m_job = std::move(job);
        m_done = std::move(done);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
    }
    m_wake.notify_all();
}

void CThreadInbreedingWorker::Run()
{
    for (;;) {
        std::function<Result()> job;
        std::function<void(Result)> done;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_job; });
            if (m_stopping)
                return;
            job = std::move(m_job);
            done = std::move(m_done);
            m_job = nullptr;
        }
        std::optional<Result> result;
        try {
            result = job();
        } catch (const std::exception&) {
            // Out of memory for a giant ancestry: the pane keeps "計算中"
            // rather than the worker taking the program down.
            continue;
        }
        QMetaObject::invokeMethod(
            m_receiver.get(), [done = std::move(done), result = std::move(*result)]() mutable { done(std::move(result)); },
            Qt::QueuedConnection);
    }
}
