#include "KinshipEngine.h"

#include <chrono>

CKinshipEngine::CKinshipEngine(const CHorseDatabase& database) : m_graph(database) {}

const CBookInbreeding* CKinshipEngine::IfReady() const
{
    const std::lock_guard lock(m_mutex);
    return m_book.get();
}

const CBookInbreeding* CKinshipEngine::Inbreeding(const CancelCheck& cancel) const
{
    // A waiter looks at its cancel check this often.
    constexpr auto kPoll = std::chrono::milliseconds(20);
    std::unique_lock lock(m_mutex);
    while (!m_book) {
        if (cancel && cancel())
            return nullptr;
        if (m_computing) {
            m_changed.wait_for(lock, kPoll);
            continue;
        }
        m_computing = true;
        lock.unlock();
        std::optional<CBookInbreeding> book;
        try {
            book = CBookInbreeding::Compute(m_graph, cancel);
        } catch (...) {
            lock.lock();
            m_computing = false;
            m_changed.notify_all();
            throw;
        }
        lock.lock();
        m_computing = false;
        if (book)
            m_book = std::make_unique<const CBookInbreeding>(std::move(*book));
        m_changed.notify_all();
        if (!book)
            return nullptr;
    }
    return m_book.get();
}
