// The threads that the coefficient's sweeps share, rank by rank.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// Threads that run the sweeps of one rank together, rank after rank: the
// sweeps of a rank are independent, each thread walking with its own
// arrays. The calling thread is thread 0 and sweeps too; no thread waits
// for another to arrive: a helper that the system runs late takes what is
// left of the rank under way, or nothing, and thread 0 sweeps whatever no
// helper has taken.
class CRankTeam {
public:
    using Job = std::function<void(unsigned thread, std::uint32_t item)>;

    explicit CRankTeam(unsigned threads)
    {
        for (unsigned t = 1; t < threads; ++t)
            m_helpers.emplace_back([this, t] { Help(t); });
    }
    ~CRankTeam()
    {
        m_round = kFinished;
        m_round.notify_all();
    }
    CRankTeam(const CRankTeam&) = delete;
    CRankTeam& operator=(const CRankTeam&) = delete;

    unsigned Size() const { return static_cast<unsigned>(m_helpers.size()) + 1; }

    // The threads for the sweeps of an ancestry of count common ancestors:
    // from 2,048 on they share the work; below, starting them costs more
    // than they save.
    static unsigned SizeFor(std::size_t count)
    {
        constexpr std::size_t kParallelFrom = 2048;
        constexpr unsigned kMostThreads = 8;
        return count < kParallelFrom ? 1 : std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    }

    // job(thread, item) once for every item; returns when all have run.
    void Run(const std::vector<std::uint32_t>& items, const Job& job)
    {
        if (items.empty())
            return;
        const std::uint32_t round = m_round.load() + 1;
        m_items = &items;
        m_job = &job;
        m_done = 0;
        m_claimed = std::uint64_t{round} << 32;
        m_round = round;
        m_round.notify_all();
        Take(round, 0);
        while (m_done.load() < items.size())
            std::this_thread::yield();
        // Closed: a helper that comes now takes nothing; then wait for those
        // still looking at the items, which the caller may change next.
        m_claimed = 0;
        while (m_active.load() != 0)
            std::this_thread::yield();
    }

private:
    static constexpr std::uint32_t kFinished = 0xFFFFFFFF;

    void Take(std::uint32_t round, unsigned thread)
    {
        std::uint64_t claim = m_claimed.load();
        while ((claim >> 32) == round && (claim & 0xFFFFFFFF) < m_items->size()) {
            if (!m_claimed.compare_exchange_weak(claim, claim + 1))
                continue;
            (*m_job)(thread, (*m_items)[claim & 0xFFFFFFFF]);
            m_done.fetch_add(1);
            claim = m_claimed.load();
        }
    }

    void Help(unsigned thread)
    {
        for (std::uint32_t seen = 0;;) {
            m_round.wait(seen);
            seen = m_round.load();
            if (seen == kFinished)
                return;
            m_active.fetch_add(1);
            Take(seen, thread);
            m_active.fetch_sub(1);
        }
    }

    const std::vector<std::uint32_t>* m_items = nullptr;
    const Job* m_job = nullptr;
    std::atomic<std::uint32_t> m_round{0};
    std::atomic<std::uint64_t> m_claimed{0};
    std::atomic<std::size_t> m_done{0};
    std::atomic<unsigned> m_active{0};
    std::vector<std::jthread> m_helpers;  // last: joined before the rest goes
};
