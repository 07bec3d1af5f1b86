// F over every generation of every stallion and broodmare, and with it D,
// the Mendelian sampling variance of each (A = T D T'), found once for the
// whole stud book from the matings' rows; the kinship rows, the kinship with
// a group and the population measures stand on it. Knows no window.
#pragma once

#include "Kinship.h"
#include "StopRequest.h"

#include <cstdint>
#include <optional>
#include <vector>

class CBookInbreeding {
public:
    // Throws CStopped when stop asks it to (every few milliseconds).
    static CBookInbreeding Compute(const CParentGraph& graph, const StopRequest& stop = {});

    // Nothing for a horse with a loop in its ancestry.
    std::optional<double> Of(std::int32_t index) const;
    std::optional<double> Of(HorseRef horse) const { return Of(m_graph->Index(horse)); }
    // D by graph index; 0 for a horse in a loop, which takes part in nothing.
    double Sampling(std::int32_t index) const { return m_sampling[static_cast<std::size_t>(index)]; }
    const std::vector<double>& Samplings() const { return m_sampling; }
    const CParentGraph& Graph() const { return *m_graph; }

private:
    explicit CBookInbreeding(const CParentGraph& graph) : m_graph(&graph) {}

    const CParentGraph* m_graph;
    std::vector<double> m_inbreeding;  // by graph index, NaN in a loop
    std::vector<double> m_sampling;
};
