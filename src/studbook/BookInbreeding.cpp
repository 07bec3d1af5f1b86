/*
 * Computes F and the sampling variance of the horses that the graph lists ancestors first, and
 * answers by graph index. Compute renumbers them by rank, gives the sweep their parents as places
 * in that numbering, and carries the results back to graph indices. The result points to the graph
 * and doesn't own it, so the graph must outlive it.
 */
#include "BookInbreeding.h"

#include "MatingSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

CBookInbreeding CBookInbreeding::Compute(const CParentGraph& graph, const StopRequest& stop)
{
    // The sweep numbers the horses by rank (the longest line up to a horse
    // without parents), which is ancestors first too: the horses of one rank
    // are none the other's ancestor, so their rows batch together.
    const std::vector<std::int32_t>& ancestorsFirst = graph.AncestorsFirst();
    const std::size_t n = ancestorsFirst.size();
    // One pass is enough, since a parent's rank is final before its foals are reached.
    std::vector<std::int32_t> rank(static_cast<std::size_t>(graph.Size()), 0);
    for (const std::int32_t horse : ancestorsFirst)
        for (const std::int32_t parent : {graph.Sire(horse), graph.Dam(horse)})
            if (parent != CParentGraph::kNone)
                rank[static_cast<std::size_t>(horse)] =
                    std::max(rank[static_cast<std::size_t>(horse)], rank[static_cast<std::size_t>(parent)] + 1);
    std::vector<std::int32_t> order(ancestorsFirst);
    std::stable_sort(order.begin(), order.end(), [&rank](std::int32_t a, std::int32_t b) {
        return rank[static_cast<std::size_t>(a)] < rank[static_cast<std::size_t>(b)];
    });
    // The inverse of order, from graph index to place; a horse outside the list stays at kNone.
    std::vector<std::int32_t> place(static_cast<std::size_t>(graph.Size()), SweepPedigree::kNone);
    for (std::size_t p = 0; p < n; ++p)
        place[static_cast<std::size_t>(order[p])] = static_cast<std::int32_t>(p);
    std::vector<std::int32_t> sire(n, SweepPedigree::kNone), dam(n, SweepPedigree::kNone);
    std::vector<std::int32_t> foals;
    for (std::size_t p = 0; p < n; ++p) {
        const std::int32_t s = graph.Sire(order[p]);
        const std::int32_t d = graph.Dam(order[p]);
        if (s != CParentGraph::kNone)
            sire[p] = place[static_cast<std::size_t>(s)];
        if (d != CParentGraph::kNone)
            dam[p] = place[static_cast<std::size_t>(d)];
        // Only a horse with both parents known is handed over as a mating; for the others F starts
        // at 0.
        if (s != CParentGraph::kNone && d != CParentGraph::kNone)
            foals.push_back(static_cast<std::int32_t>(p));
    }
    const SweepPedigree pedigree{sire, dam};
    std::vector<double> inbreeding(n, 0.0);
    SweepMatings(pedigree, foals, inbreeding, stop);

    CBookInbreeding book(graph);
    const auto size = static_cast<std::size_t>(graph.Size());
    // NaN marks a horse that was not computed, because 0 is a valid F and could not tell the two
    // apart.
    book.m_inbreeding.assign(size, std::numeric_limits<double>::quiet_NaN());
    book.m_sampling.assign(size, 0.0);
    for (std::size_t p = 0; p < n; ++p) {
        const auto index = static_cast<std::size_t>(order[p]);
        book.m_inbreeding[index] = inbreeding[p];
        book.m_sampling[index] = SamplingVariance(pedigree, inbreeding, p);
    }
    return book;
}

// The index is not checked: it must lie from 0 to the graph's size less one.
std::optional<double> CBookInbreeding::Of(std::int32_t index) const
{
    const double value = m_inbreeding[static_cast<std::size_t>(index)];
    if (std::isnan(value))
        return std::nullopt;
    return value;
}
