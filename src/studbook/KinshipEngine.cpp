#include "KinshipEngine.h"

#include <chrono>

CKinshipEngine::CKinshipEngine(const CHorseDatabase& database) : m_graph(database) {}

const CBookInbreeding* CKinshipEngine::IfReady() const
{
    const std::lock_guard lock(m_mutex);
    return m_book.get();
}

const CBookInbreeding& CKinshipEngine::Inbreeding(const StopRequest& stop) const
{
    // A waiter looks at its cancel check this often.
    constexpr auto kPoll = std::chrono::milliseconds(20);
    std::unique_lock lock(m_mutex);
    while (!m_book) {
        ThrowIfStopped(stop);
        if (m_computing) {
            m_changed.wait_for(lock, kPoll);
            continue;
        }
        m_computing = true;
        lock.unlock();
        // A stop or a failed read leaves the work to the next who asks.
        std::unique_ptr<const CBookInbreeding> book;
        try {
            book = std::make_unique<const CBookInbreeding>(CBookInbreeding::Compute(m_graph, stop));
        } catch (...) {
            lock.lock();
            m_computing = false;
            m_changed.notify_all();
            throw;
        }
        lock.lock();
        m_computing = false;
        m_book = std::move(book);
        m_changed.notify_all();
    }
    return *m_book;
}
