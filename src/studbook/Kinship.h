// The kinship of one horse with many others of the stud book, taken as the
// coefficient of inbreeding of the foal the two would have: over every
// generation the files hold, for all horses at once from one pass over the
// parents, and over G generations exactly as the trial mating's coefficient
// cuts the foal's ancestry. Reads the stallions' and broodmares' files once
// into flat arrays; knows no document and no window.
#pragma once

#include "HorseDatabase.h"
#include "Inbreeding.h"
#include "StopRequest.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

class CCrossNames;

// The parents of every stallion and broodmare, by one index over both files,
// with an order that puts every ancestor before its descendants and a mark on
// the horses that are their own ancestor or have one in their ancestry.
class CParentGraph {
public:
    static constexpr std::int32_t kNone = -1;

    // Throws CFileException when b0.pro or b1.pro is not open.
    explicit CParentGraph(const CHorseDatabase& database);
    ~CParentGraph();
    CParentGraph(const CParentGraph&) = delete;
    CParentGraph& operator=(const CParentGraph&) = delete;

    const CHorseDatabase& Database() const { return *m_database; }
    std::int32_t Size() const { return static_cast<std::int32_t>(m_sire.size()); }
    // Stallions and broodmares only.
    std::int32_t Index(HorseRef horse) const
    {
        return m_first[CategoryIndex(horse.category)] + static_cast<std::int32_t>(horse.record);
    }
    HorseRef Horse(std::int32_t index) const;
    // The known parents as the coefficient sees them: kNone for the unknown
    // horse, which stands for no one.
    std::int32_t Sire(std::int32_t index) const { return m_sire[static_cast<std::size_t>(index)]; }
    std::int32_t Dam(std::int32_t index) const { return m_dam[static_cast<std::size_t>(index)]; }
    // The parents' records as a pedigree reads them, the unknown horse's
    // fields included.
    std::uint16_t SireRecord(std::int32_t index) const { return m_parentRecords[static_cast<std::size_t>(index)].sire; }
    std::uint16_t DamRecord(std::int32_t index) const { return m_parentRecords[static_cast<std::size_t>(index)].dam; }
    // A horse that is its own ancestor, or one of whose ancestors is.
    bool InLoop(std::int32_t index) const { return m_position[static_cast<std::size_t>(index)] == kNone; }
    // The horses not in a loop, every ancestor before its descendants.
    const std::vector<std::int32_t>& AncestorsFirst() const { return m_order; }
    // A horse's place in AncestorsFirst(); kNone for one in a loop.
    std::int32_t Position(std::int32_t index) const { return m_position[static_cast<std::size_t>(index)]; }

    // What every plan over this stud book reads, each found at its first
    // call by any thread and kept: the display names numbered for the
    // crosses, and the planner's candidates of b0.pro and b1.pro
    // (PlannerCandidates), in record order.
    const CCrossNames& CrossNames() const;
    const std::vector<HorseRef>& Candidates(Category file) const;

private:

    const CHorseDatabase* m_database;
    std::int32_t m_first[2] = {0, 0};
    std::vector<std::int32_t> m_sire;
    std::vector<std::int32_t> m_dam;
    // Side by side: a pedigree's walk reads both.
    struct ParentRecords {
        std::uint16_t sire, dam;
    };
    std::vector<ParentRecords> m_parentRecords;
    std::vector<std::int32_t> m_order;
    std::vector<std::int32_t> m_position;
    mutable std::once_flag m_namesMade, m_candidatesMade;
    mutable std::unique_ptr<const CCrossNames> m_crossNames;
    mutable std::array<std::vector<HorseRef>, 2> m_candidates;
};

class CBookInbreeding;

// The kinship of one fixed horse with every stallion and broodmare over all
// generations: a row of the relationship matrix A = T D T', found as T D T'
// times the fixed horse's unit vector, one walk up its ancestry and one walk
// down the book. D comes from the book's kept coefficients, or, without
// them, from the F of the fixed horse's ancestors found over its ancestry
// alone (the matings' rows, SweepMatings). Double precision.
class CKinshipRow {
public:
    // Over the fixed horse's ancestry. Throws CStopped when stop asks it to
    // (asked between the batches of rows, every few milliseconds).
    CKinshipRow(const CParentGraph& graph, HorseRef fixed, const StopRequest& stop = {});
    // From the kept D: two passes.
    CKinshipRow(const CParentGraph& graph, const CBookInbreeding& book, HorseRef fixed);

    // The coefficient of the foal of the fixed horse and other over every
    // generation; nothing when a horse of either ancestry is its own ancestor.
    std::optional<double> With(HorseRef other) const;
    // The coefficient over every generation of each ancestor of the fixed
    // horse with both parents known, and of the fixed horse itself (of every
    // horse not in a loop, from the kept D).
    std::optional<double> InbreedingOfAncestor(HorseRef ancestor) const;

private:
    // The fixed horse's ancestry numbered anew, ancestors first (the horse
    // itself last), with the parents in that numbering.
    struct Ancestry {
        std::vector<std::int32_t> members;  // graph indices
        std::vector<std::int32_t> local;    // by graph index, kNone outside
        std::vector<std::int32_t> sire, dam;
    };
    Ancestry GatherAncestry(std::int32_t self) const;
    // F of the ancestors that are a parent within the ancestry.
    void FindAncestorsInbreeding(const Ancestry& ancestry, std::vector<double>& inbreeding, const StopRequest& stop);
    // The row from D of each member of the ancestry: kinship(i, x) =
    // w(i) / 2 + (kinship(sire, x) + kinship(dam, x)) / 2, w = D T' e(x).
    void FillRow(const Ancestry& ancestry, const std::vector<double>& sampling);

    const CParentGraph& m_graph;
    bool m_inLoop = false;
    std::int32_t m_self = CParentGraph::kNone;
    // By graph index: the kinship with the fixed horse.
    std::vector<double> m_kinship;
    // By graph index: F of the fixed horse's ancestors, NaN for the others.
    std::vector<double> m_inbreeding;
    const CBookInbreeding* m_book = nullptr;
};

// The coefficient over G generations of the foal of two horses, as
// CInbreeding gives it for a trial mating's foal (the same cut, the same sum
// over the ranked ancestry), gathered from the flat parents into scratch
// space that is kept between calls, so one object serves many pairs on one
// thread.
class CCutKinship {
public:
    explicit CCutKinship(const CParentGraph& graph);

    // Nothing when a horse of the cut ancestry is its own ancestor.
    std::optional<CBinaryFraction> Of(HorseRef sire, HorseRef dam, int generations);

private:
    struct Node {
        std::int32_t index;
        int generation;
        int sire;
        int dam;
    };
    void GatherCutAncestry(HorseRef sire, HorseRef dam, int generations);
    int NodeOf(std::int32_t index, int generation);
    // Into m_ranked; false when a horse is its own ancestor.
    bool OrderAncestorsFirst();

    const CParentGraph& m_graph;
    std::vector<std::uint32_t> m_stamp;
    std::vector<std::int32_t> m_nodeOf;
    std::uint32_t m_round = 0;
    std::vector<Node> m_nodes;
    int m_sireNode = kNoParent;
    int m_damNode = kNoParent;
    std::vector<std::uint8_t> m_state;
    std::vector<int> m_positionOf;
    std::vector<std::pair<int, int>> m_path;
    RankedAncestry m_ranked;
};
