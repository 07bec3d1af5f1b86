// The mating grid: every broodmare of a list against every stallion of a
// list, each cell the foal's row of the mating planner (F over five and over
// every generation, its crosses). One plan per stallion answers a whole
// column, so a grid of the whole broodmare file costs what the planner costs
// per stallion, the columns shared among a few threads. A function of the
// database; it changes nothing.
#pragma once

#include "MatingPlan.h"

#include <cstddef>
#include <vector>

class CMatingGrid {
public:
    // Reports the stallions done, from one thread at a time though not always
    // the caller's; returns false to stop (Complete() is then false).
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;

    // dams are broodmares, sires stallions, each in the order the grid shows
    // them. A dam the planner does not offer (the unknown horse, the chain's
    // end record) has cells without a coefficient. With book, each column's
    // F 全代 comes from its kept D, as the planner's does. Throws
    // CFileException as the record reads do.
    CMatingGrid(const CParentGraph& graph, std::vector<HorseRef> dams, std::vector<HorseRef> sires,
                const Progress& progress = {}, const CBookInbreeding* book = nullptr);

    const std::vector<HorseRef>& Dams() const { return m_dams; }
    const std::vector<HorseRef>& Sires() const { return m_sires; }
    bool Complete() const { return m_complete; }
    // The foal of dams[dam] and sires[sire], as the planner's row of that mating.
    const MatingCandidate& Cell(std::size_t dam, std::size_t sire) const
    {
        return m_cells[sire * m_dams.size() + dam];
    }

private:
    std::vector<HorseRef> m_dams;
    std::vector<HorseRef> m_sires;
    std::vector<MatingCandidate> m_cells;  // column by column: a stallion's cells together
    bool m_complete = false;
};

