#include "MatingGrid.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

CMatingGrid::CMatingGrid(const CParentGraph& graph, std::vector<HorseRef> dams, std::vector<HorseRef> sires,
                         const Progress& progress, const CBookInbreeding* book)
    : m_dams(std::move(dams)), m_sires(std::move(sires))
{
    m_cells.resize(m_dams.size() * m_sires.size());
    // The columns are independent plans over the same read-only graph and
    // book: a few threads take them in turn. Progress is told, and a stop
    // heard, under one lock, so the caller's function runs on one thread
    // at a time.
    std::mutex reporting;
    std::atomic<std::size_t> nextColumn{0};
    std::size_t columnsDone = 0;
    std::atomic<bool> stopped{false};
    std::exception_ptr failure;
    const auto report = [&](std::size_t finished) {
        std::lock_guard lock(reporting);
        columnsDone += finished;
        if (!stopped && progress && !progress(columnsDone, m_sires.size()))
            stopped = true;
        return !stopped;
    };
    const auto work = [&] {
        try {
            for (std::size_t column = nextColumn++; column < m_sires.size() && !stopped; column = nextColumn++) {
                // A stop asked for in the middle of a column takes effect there.
                const CMatingPlan::Progress inColumn = [&](std::size_t, std::size_t) { return report(0); };
                const CMatingPlan plan(graph, m_sires[column], inColumn, book);
                if (!plan.Complete())
                    return;
                // The plan of a stallion holds the broodmares in record order,
                // the chain's end left out wherever it stands.
                const std::vector<MatingCandidate>& rows = plan.Candidates();
                for (std::size_t d = 0; d < m_dams.size(); ++d) {
                    const HorseRef dam = m_dams[d];
                    MatingCandidate& cell = m_cells[column * m_dams.size() + d];
                    const auto row = std::lower_bound(rows.begin(), rows.end(), dam.record,
                                                      [](const MatingCandidate& c, std::uint32_t record) {
                                                          return c.horse.record < record;
                                                      });
                    if (row != rows.end() && row->horse == dam) {
                        cell = *row;
                    } else {
                        cell.horse = dam;
                        cell.number = graph.Database().Number(dam);
                    }
                }
                if (!report(1))
                    return;
            }
        } catch (...) {
            std::lock_guard lock(reporting);
            if (!failure)
                failure = std::current_exception();
            stopped = true;
        }
    };
    if (!report(0))
        return;
    constexpr unsigned kMostThreads = 8;
    const std::size_t helpers =
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), kMostThreads, m_sires.size()});
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < helpers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
    m_complete = !stopped;
}

