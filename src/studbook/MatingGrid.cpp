#include "MatingGrid.h"

CMatingGrid::CMatingGrid(const CParentGraph& graph, std::vector<HorseRef> dams, std::vector<HorseRef> sires,
                         const Progress& progress, const CBookInbreeding* book)
    : m_dams(std::move(dams)), m_sires(std::move(sires))
{
    m_cells.reserve(m_dams.size() * m_sires.size());
    for (std::size_t column = 0; column < m_sires.size(); ++column) {
        if (progress && !progress(column, m_sires.size()))
            return;
        // The plan of a stallion holds broodmare r at index r - 1.
        // A stop asked for in the middle of a column takes effect there.
        const CMatingPlan::Progress inColumn = [&](std::size_t, std::size_t) {
            return !progress || progress(column, m_sires.size());
        };
        const CMatingPlan plan(graph, m_sires[column], inColumn, book);
        if (!plan.Complete())
            return;
        const std::vector<MatingCandidate>& rows = plan.Candidates();
        for (const HorseRef dam : m_dams) {
            if (dam.record >= 1 && dam.record <= rows.size()) {
                m_cells.push_back(rows[dam.record - 1]);
            } else {
                MatingCandidate none;
                none.horse = dam;
                none.number = graph.Database().Number(dam);
                m_cells.push_back(std::move(none));
            }
        }
    }
    if (progress)
        progress(m_sires.size(), m_sires.size());
    m_complete = true;
}

std::vector<HorseRef> PlannerCandidates(const CHorseDatabase& database, Category category)
{
    const std::uint32_t count = database.RecordCount(category);
    std::vector<HorseRef> horses;
    for (std::uint32_t record = 1; record + 1 < count; ++record)
        horses.push_back({category, record});
    return horses;
}
