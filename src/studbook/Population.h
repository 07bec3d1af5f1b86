// The stud book as a population: a group of horses (the planner's
// candidates of some files whose sire and dam are both known), the pedigree
// of the group, and the figures a conservation breeder reads from it:
// founders and their effective number, the ancestors' marginal contributions
// and their effective number, the mean kinship and the founder genome
// equivalents, the equivalent complete generations and the effective size
// from the rise in inbreeding. Every figure is a pure function of the
// read-only database and the kept F; a horse with a loop in its ancestry
// counts in nothing.
#pragma once

#include "BookInbreeding.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

enum class PopulationGroup { stallions, broodmares, active, breeding };

// "stallions", "broodmares", "active", "breeding".
std::string_view GroupName(PopulationGroup group);
std::optional<PopulationGroup> GroupNamed(std::string_view name);
// The planner's candidates of a file in record order: its records but the
// unknown horse and the chain's end record (ChainEndRecord), wherever in
// the file that stands.
std::vector<HorseRef> PlannerCandidates(const CHorseDatabase& database, Category category);

// The stallions and broodmares in ancestors-first order followed by the
// active horses (the planner's candidates of b2.pro without a loop in their
// ancestry), which are no one's parents, with the group marked: the nodes
// every pass below walks. F and D of the group's active horses are found
// for them; the others' come from the kept F.
class CPopulationPedigree {
public:
    static constexpr std::int32_t kNone = -1;

    // Throws CStopped when stop asks it to, CFileException as the reads do.
    // F of the group's active horses is found only when asked for (the
    // kinship with the group needs only their D, from their parents' F).
    static CPopulationPedigree Build(const CBookInbreeding& book, PopulationGroup group, const StopRequest& stop = {},
                                     bool activeInbreeding = false);

    std::size_t Size() const { return m_sire.size(); }
    std::int32_t Sire(std::size_t node) const { return m_sire[node]; }
    std::int32_t Dam(std::size_t node) const { return m_dam[node]; }
    HorseRef Horse(std::size_t node) const { return m_horse[node]; }
    // kNone for a horse in a loop, or an active horse beyond the candidates.
    std::int32_t Node(HorseRef horse) const;
    const std::vector<std::int32_t>& Group() const { return m_group; }
    bool InGroup(std::size_t node) const { return m_inGroup[node] != 0; }
    // F of the stallions, the broodmares and (when asked for) the group's active horses.
    double Inbreeding(std::size_t node) const { return m_inbreeding[node]; }
    double Sampling(std::size_t node) const { return m_sampling[node]; }
    const CParentGraph& Graph() const { return *m_graph; }

private:
    explicit CPopulationPedigree(const CParentGraph& graph) : m_graph(&graph) {}

    const CParentGraph* m_graph;
    std::vector<std::int32_t> m_sire, m_dam;
    std::vector<HorseRef> m_horse;
    std::vector<std::int32_t> m_graphNode;   // by graph index
    std::vector<std::int32_t> m_activeNode;  // by active record
    std::vector<std::int32_t> m_group;
    std::vector<std::uint8_t> m_inGroup;
    std::vector<double> m_inbreeding, m_sampling;
};

// The kinship of every horse with the group, from A times the group's
// indicator vector: one walk up, one walk down, never the matrix.
class CGroupKinship {
public:
    explicit CGroupKinship(const CPopulationPedigree& pedigree);

    // MK of a horse, (1/N) sum of its kinship with each horse of the group;
    // nothing for a horse in a loop, or for an empty group.
    std::optional<double> MeanKinship(HorseRef horse) const;
    std::optional<double> MeanKinshipOfNode(std::size_t node) const;
    // (1/N^2) sum over every pair of the group, each horse with itself too.
    std::optional<double> MeanKinshipOfGroup() const;

private:
    const CPopulationPedigree& m_pedigree;
    // By node: sum over the group of A(node, j).
    std::vector<double> m_relationship;
};

struct PopulationHorse {
    HorseRef horse;
    double contribution = 0;  // the founder's, or the ancestor's marginal one
    double raw = 0;           // the ancestor's raw contribution
};

struct PopulationSummary {
    PopulationGroup group{};
    std::size_t horses = 0;
    std::size_t ancestors = 0;
    // Every founder by contribution descending, then category, then record.
    std::vector<PopulationHorse> founders;
    double meanInbreeding = 0;
    double meanKinship = 0;
    double meanEcg = 0;
    double fe = 0;
    double fa = 0;
    // The ancestors of the largest marginal contributions, in the order chosen.
    std::vector<PopulationHorse> chosen;
    double faExplained = 0;
    double fg = 0;
    std::optional<double> ne;
    // F of each horse of the group, for the picture of their spread.
    std::vector<double> inbreeding;
};

struct PopulationOptions {
    PopulationGroup group = PopulationGroup::active;
    int rounds = 1000;  // of the marginal contributions
};

// Horses 0 and no other figure for a group without a horse of both parents
// known. Throws CStopped when stop asks it to (between the rounds of fa and
// the batches of the active horses' F).
PopulationSummary SummarizePopulation(const CBookInbreeding& book, const PopulationOptions& options,
                                      const StopRequest& stop = {});

// The equivalent complete generations of every node: the sum over each line
// to a known ancestor of (1/2)^generation.
std::vector<double> EquivalentGenerations(const CPopulationPedigree& pedigree);
