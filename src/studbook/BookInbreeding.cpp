#include "BookInbreeding.h"

#include <cmath>
#include <limits>

std::optional<CBookInbreeding> CBookInbreeding::Compute(const CParentGraph& graph, const CancelCheck& cancel)
{
    // The sweep numbers the horses by their place in ancestors-first order.
    const std::vector<std::int32_t>& order = graph.AncestorsFirst();
    const std::size_t n = order.size();
    std::vector<std::int32_t> sire(n, SweepPedigree::kNone), dam(n, SweepPedigree::kNone);
    std::vector<std::int32_t> foals;
    for (std::size_t p = 0; p < n; ++p) {
        const std::int32_t s = graph.Sire(order[p]);
        const std::int32_t d = graph.Dam(order[p]);
        if (s != CParentGraph::kNone)
            sire[p] = graph.Position(s);
        if (d != CParentGraph::kNone)
            dam[p] = graph.Position(d);
        if (s != CParentGraph::kNone && d != CParentGraph::kNone)
            foals.push_back(static_cast<std::int32_t>(p));
    }
    const SweepPedigree pedigree{sire, dam};
    std::vector<double> inbreeding(n, 0.0);
    if (!SweepMatings(pedigree, foals, inbreeding, cancel))
        return std::nullopt;

    CBookInbreeding book(graph);
    const auto size = static_cast<std::size_t>(graph.Size());
    book.m_inbreeding.assign(size, std::numeric_limits<double>::quiet_NaN());
    book.m_sampling.assign(size, 0.0);
    for (std::size_t p = 0; p < n; ++p) {
        const auto index = static_cast<std::size_t>(order[p]);
        book.m_inbreeding[index] = inbreeding[p];
        book.m_sampling[index] = SamplingVariance(pedigree, inbreeding, p);
    }
    return book;
}

std::optional<double> CBookInbreeding::Of(std::int32_t index) const
{
    const double value = m_inbreeding[static_cast<std::size_t>(index)];
    if (std::isnan(value))
        return std::nullopt;
    return value;
}
