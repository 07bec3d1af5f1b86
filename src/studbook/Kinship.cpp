/*
 * Turns the parent fields of stallions and broodmares into one graph, then works out how closely
 * pairs of horses are related. The graph's ancestors-first order carries the rest: a row walks it
 * backwards to spread the fixed horse's shares over its ancestors, then forwards to build each
 * horse's kinship from its parents' finished values. The cut coefficient takes its own route,
 * gathering a few generations breadth first and ordering them itself. Horses on or below a loop
 * have no place in the order, and questions about them get no value instead of a number.
 */
#include "Kinship.h"

#include "BookInbreeding.h"
#include "CrossNames.h"
#include "Population.h"
#include "MatingSweep.h"
#include "InbreedingMethods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// NaN marks a coefficient that was not found, since 0 is a real result for a horse that is not
// inbred.
constexpr double kNotComputed = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The constructor reads both files into arrays, groups the children by parent, then takes horses
// whose known parents are all taken.
CParentGraph::CParentGraph(const CHorseDatabase& database) : m_database(&database)
{
    const auto stallions = static_cast<std::int32_t>(database.RecordCount(Category::stallion));
    const auto broodmares = static_cast<std::int32_t>(database.RecordCount(Category::broodmare));
    // Must be set before the first call of Index, which adds it to every broodmare's record. With
    // 100 stallions, broodmare record 5 gets index 105.
    m_first[1] = stallions;
    const auto size = static_cast<std::size_t>(stallions + broodmares);
    m_sire.assign(size, kNone);
    m_dam.assign(size, kNone);
    m_parentRecords.assign(size, {0, 0});
    for (const Category category : {Category::stallion, Category::broodmare}) {
        const std::uint32_t count = category == Category::stallion ? static_cast<std::uint32_t>(stallions)
                                                                   : static_cast<std::uint32_t>(broodmares);
        for (std::uint32_t record = 0; record < count; ++record) {
            const auto at = static_cast<std::size_t>(Index({category, record}));
            const auto [sire, dam] = database.Parents({category, record});
            // The raw records are kept even for record 0 and for unknown parents, while m_sire and
            // m_dam leave those at kNone.
            m_parentRecords[at] = {static_cast<std::uint16_t>(sire.record), static_cast<std::uint16_t>(dam.record)};
            // The unknown horse is no one: it has no parents and is no parent.
            if (record == 0)
                continue;
            if (sire.record != 0)
                m_sire[at] = Index(sire);
            if (dam.record != 0)
                m_dam[at] = Index(dam);
        }
    }

    // Ancestors first by taking a horse once all its known parents are
    // taken; the horses never taken are on a loop or descend from one.
    std::vector<std::int32_t> childStart(size + 1, 0);
    std::vector<std::uint8_t> parentsLeft(size, 0);
    for (std::size_t i = 0; i < size; ++i)
        for (const std::int32_t parent : {m_sire[i], m_dam[i]})
            if (parent != kNone) {
                // Counted one place to the right so that the running sum below yields starts. If
                // horse 0 has 2 children and horse 1 has 3, the counts 0, 2, 3 become the starts
                // 0, 2, 5.
                ++childStart[static_cast<std::size_t>(parent) + 1];
                ++parentsLeft[i];
            }
    for (std::size_t i = 0; i < size; ++i)
        childStart[i + 1] += childStart[i];
    std::vector<std::int32_t> children(static_cast<std::size_t>(childStart[size]));
    {
        // A copy of the starts serves as write positions, because childStart itself is still
        // needed to find each horse's children afterwards.
        std::vector<std::int32_t> next(childStart.begin(), childStart.end() - 1);
        for (std::size_t i = 0; i < size; ++i)
            for (const std::int32_t parent : {m_sire[i], m_dam[i]})
                if (parent != kNone)
                    children[static_cast<std::size_t>(next[static_cast<std::size_t>(parent)]++)] =
                        static_cast<std::int32_t>(i);
    }
    m_order.reserve(size);
    for (std::size_t i = 0; i < size; ++i)
        if (parentsLeft[i] == 0)
            m_order.push_back(static_cast<std::int32_t>(i));
    // m_order doubles as the queue: the loop appends to the array it reads, so it goes by index
    // and asks for the size at each step. It ends when no further horse has had all its parents
    // taken.
    for (std::size_t taken = 0; taken < m_order.size(); ++taken) {
        const auto horse = static_cast<std::size_t>(m_order[taken]);
        for (std::int32_t c = childStart[horse]; c < childStart[horse + 1]; ++c) {
            const auto child = static_cast<std::size_t>(children[static_cast<std::size_t>(c)]);
            // A horse with both parents known is counted down twice and joins after the second, so
            // neither parent can stand behind it.
            if (--parentsLeft[child] == 0)
                m_order.push_back(static_cast<std::int32_t>(child));
        }
    }
    // Horses that never entered the order keep kNone here, which is what InLoop tests.
    m_position.assign(size, kNone);
    for (std::size_t p = 0; p < m_order.size(); ++p)
        m_position[static_cast<std::size_t>(m_order[p])] = static_cast<std::int32_t>(p);
}

// Defined here because the header only declares CCrossNames, and the unique_ptr needs the complete
// type to delete it.
CParentGraph::~CParentGraph() = default;

const CCrossNames& CParentGraph::CrossNames() const
{
    // If making the names throws, the flag stays unset and the next caller tries again.
    std::call_once(m_namesMade, [this] { m_crossNames = std::make_unique<const CCrossNames>(*m_database); });
    return *m_crossNames;
}

const std::vector<HorseRef>& CParentGraph::Candidates(Category file) const
{
    // One flag covers both lists, so asking for either file fills both.
    std::call_once(m_candidatesMade, [this] {
        for (const Category category : {Category::stallion, Category::broodmare})
            m_candidates[static_cast<std::size_t>(CategoryIndex(category))] = PlannerCandidates(*m_database, category);
    });
    return m_candidates[static_cast<std::size_t>(CategoryIndex(file))];
}

// The inverse of Index; the index must lie from 0 up to Size() - 1. The first index past the
// stallions is broodmare record 0.
HorseRef CParentGraph::Horse(std::int32_t index) const
{
    if (index >= m_first[1])
        return {Category::broodmare, static_cast<std::uint32_t>(index - m_first[1])};
    return {Category::stallion, static_cast<std::uint32_t>(index)};
}

CKinshipRow::CKinshipRow(const CParentGraph& graph, HorseRef fixed, const StopRequest& stop)
    : m_graph(graph), m_self(graph.Index(fixed))
{
    // Filled before the loop test, because InbreedingOfAncestor reads this array even when the
    // constructor returns early.
    m_inbreeding.assign(static_cast<std::size_t>(graph.Size()), kNotComputed);
    if (graph.InLoop(m_self)) {
        m_inLoop = true;
        return;
    }
    // The steps depend on each other: D of a horse needs F of its parents, and the row needs D of
    // every member.
    const Ancestry ancestry = GatherAncestry(m_self);
    std::vector<double> inbreeding(ancestry.members.size(), 0.0);
    FindAncestorsInbreeding(ancestry, inbreeding, stop);
    const SweepPedigree pedigree{ancestry.sire, ancestry.dam};
    std::vector<double> sampling(ancestry.members.size());
    for (std::size_t j = 0; j < sampling.size(); ++j)
        sampling[j] = SamplingVariance(pedigree, inbreeding, j);
    FillRow(ancestry, sampling);
    // A horse's kinship with itself is (1 + F) / 2, so this solves for F: 0.625 gives 0.25. It
    // comes after FillRow, which makes m_kinship.
    m_inbreeding[static_cast<std::size_t>(m_self)] = 2 * m_kinship[static_cast<std::size_t>(m_self)] - 1;
}

// The row keeps a pointer to the book and a reference to the graph, so both must outlive it.
// m_inbreeding stays empty here.
CKinshipRow::CKinshipRow(const CParentGraph& graph, const CBookInbreeding& book, HorseRef fixed)
    : m_graph(graph), m_self(graph.Index(fixed)), m_book(&book)
{
    if (graph.InLoop(m_self)) {
        m_inLoop = true;
        return;
    }
    // The walk up: the shares of the fixed horse in its ancestors, by place
    // in ancestors-first order, weighted by D as they are met.
    const std::vector<std::int32_t>& order = graph.AncestorsFirst();
    const std::int32_t top = graph.Position(m_self);
    // Places up to the fixed horse's own are enough, since all its ancestors stand before it.
    std::vector<double> weighted(static_cast<std::size_t>(top) + 1, 0.0);
    weighted[static_cast<std::size_t>(top)] = 1.0;
    // Going backwards, every descendant has already handed on its half when a horse is reached, so
    // its share is final. An ancestor met as both grandsires collects 1/4 + 1/4 = 1/2.
    for (std::int32_t p = top; p >= 0; --p) {
        const double share = weighted[static_cast<std::size_t>(p)];
        if (share == 0)
            continue;
        const std::int32_t horse = order[static_cast<std::size_t>(p)];
        for (const std::int32_t parent : {graph.Sire(horse), graph.Dam(horse)})
            if (parent != CParentGraph::kNone)
                weighted[static_cast<std::size_t>(graph.Position(parent))] += share / 2;
        // The share is overwritten only after its halves have gone to the parents, which need it
        // without D.
        weighted[static_cast<std::size_t>(p)] = share * book.Sampling(horse);
    }
    // The walk down the whole book.
    m_kinship.assign(static_cast<std::size_t>(graph.Size()), 0.0);
    for (std::size_t p = 0; p < order.size(); ++p) {
        const std::int32_t horse = order[p];
        // Halved because kinship is half the relationship. Horses placed after the fixed one are
        // not its ancestors and take their value from their parents alone.
        double value = p <= static_cast<std::size_t>(top) ? weighted[p] / 2 : 0.0;
        for (const std::int32_t parent : {graph.Sire(horse), graph.Dam(horse)})
            if (parent != CParentGraph::kNone)
                value += m_kinship[static_cast<std::size_t>(parent)] / 2;
        m_kinship[static_cast<std::size_t>(horse)] = value;
    }
}

// Marks the ancestors in a backward pass, then numbers them in a forward pass, which keeps
// ancestors first and puts the horse itself last.
CKinshipRow::Ancestry CKinshipRow::GatherAncestry(std::int32_t self) const
{
    const std::vector<std::int32_t>& order = m_graph.AncestorsFirst();
    Ancestry ancestry;
    std::vector<std::int32_t>& local = ancestry.local;
    local.assign(static_cast<std::size_t>(m_graph.Size()), CParentGraph::kNone);
    // The 0 is only a mark for "in the ancestry" until the second pass replaces it with the real
    // number.
    local[static_cast<std::size_t>(self)] = 0;
    for (std::int32_t p = m_graph.Position(self); p >= 0; --p) {
        const std::int32_t horse = order[static_cast<std::size_t>(p)];
        if (local[static_cast<std::size_t>(horse)] == CParentGraph::kNone)
            continue;
        for (const std::int32_t parent : {m_graph.Sire(horse), m_graph.Dam(horse)})
            if (parent != CParentGraph::kNone)
                local[static_cast<std::size_t>(parent)] = 0;
    }
    for (std::int32_t p = 0; p <= m_graph.Position(self); ++p) {
        const std::int32_t horse = order[static_cast<std::size_t>(p)];
        if (local[static_cast<std::size_t>(horse)] != CParentGraph::kNone) {
            local[static_cast<std::size_t>(horse)] = static_cast<std::int32_t>(ancestry.members.size());
            ancestry.members.push_back(horse);
        }
    }
    const std::size_t n = ancestry.members.size();
    ancestry.sire.resize(n);
    ancestry.dam.resize(n);
    for (std::size_t j = 0; j < n; ++j) {
        const std::int32_t s = m_graph.Sire(ancestry.members[j]);
        const std::int32_t d = m_graph.Dam(ancestry.members[j]);
        // A known parent of a member was marked too, so its local number is valid here.
        ancestry.sire[j] = s == CParentGraph::kNone ? CParentGraph::kNone : local[static_cast<std::size_t>(s)];
        ancestry.dam[j] = d == CParentGraph::kNone ? CParentGraph::kNone : local[static_cast<std::size_t>(d)];
    }
    return ancestry;
}

void CKinshipRow::FindAncestorsInbreeding(const Ancestry& ancestry, std::vector<double>& inbreeding,
                                          const StopRequest& stop)
{
    // F is needed for the parents within the ancestry (for their foals' D).
    const std::size_t n = ancestry.members.size();
    std::vector<std::uint8_t> needed(n, 0);
    for (std::size_t j = 0; j < n; ++j)
        for (const std::int32_t parent : {ancestry.sire[j], ancestry.dam[j]})
            if (parent != CParentGraph::kNone)
                needed[static_cast<std::size_t>(parent)] = 1;
    std::vector<std::int32_t> foals;
    // A parent lacking a known sire or dam cannot be inbred, so it is not swept and keeps the 0 it
    // started with.
    for (std::size_t j = 0; j < n; ++j)
        if (needed[j] != 0 && ancestry.sire[j] != CParentGraph::kNone && ancestry.dam[j] != CParentGraph::kNone)
            foals.push_back(static_cast<std::int32_t>(j));
    SweepMatings({ancestry.sire, ancestry.dam}, foals, inbreeding, stop);
    // Only parents within the ancestry are copied back. The fixed horse is nobody's parent there
    // and stays NaN until the constructor sets it.
    for (std::size_t j = 0; j < n; ++j)
        if (needed[j] != 0)
            m_inbreeding[static_cast<std::size_t>(ancestry.members[j])] = inbreeding[j];
}

void CKinshipRow::FillRow(const Ancestry& ancestry, const std::vector<double>& sampling)
{
    const std::size_t n = ancestry.members.size();
    std::vector<double> ofSelf(n, 0.0);
    std::vector<double> selfWeighted(n, 0.0);
    // The fixed horse is the last member, and the ancestry always holds at least that one.
    ofSelf[n - 1] = 1.0;
    for (std::size_t j = n; j-- > 0;) {
        const double l = ofSelf[j];
        selfWeighted[j] = l * sampling[j];
        for (const std::int32_t parent : {ancestry.sire[j], ancestry.dam[j]})
            if (parent != CParentGraph::kNone)
                ofSelf[static_cast<std::size_t>(parent)] += l / 2;
    }
    m_kinship.assign(static_cast<std::size_t>(m_graph.Size()), 0.0);
    for (const std::int32_t horse : m_graph.AncestorsFirst()) {
        const auto i = static_cast<std::size_t>(horse);
        const std::int32_t at = ancestry.local[i];
        // With unrelated founders as parents, D is 1 for each and 1/2 for the fixed horse. Each
        // parent gets (1/2 * 1) / 2 = 1/4, and the horse itself (1 * 1/2) / 2 + (1/4 + 1/4) / 2 =
        // 1/2, so F is 0.
        double value = at == CParentGraph::kNone ? 0.0 : selfWeighted[static_cast<std::size_t>(at)] / 2;
        for (const std::int32_t parent : {m_graph.Sire(horse), m_graph.Dam(horse)})
            if (parent != CParentGraph::kNone)
                value += m_kinship[static_cast<std::size_t>(parent)] / 2;
        m_kinship[i] = value;
    }
}

std::optional<double> CKinshipRow::With(HorseRef other) const
{
    const std::int32_t index = m_graph.Index(other);
    // m_inLoop guards the read below, as m_kinship is empty when the fixed horse is in a loop.
    // Another horse in a loop only has a meaningless 0 there.
    if (m_inLoop || m_graph.InLoop(index))
        return std::nullopt;
    return m_kinship[static_cast<std::size_t>(index)];
}

std::optional<double> CKinshipRow::InbreedingOfAncestor(HorseRef ancestor) const
{
    if (m_book)
        return m_inLoop ? std::nullopt : m_book->Of(ancestor);
    const double value = m_inbreeding[static_cast<std::size_t>(m_graph.Index(ancestor))];
    if (std::isnan(value))
        return std::nullopt;
    return value;
}

// Stamps start at 0 and the first round is 1, so no horse counts as met beforehand.
CCutKinship::CCutKinship(const CParentGraph& graph)
    : m_graph(graph),
      m_stamp(static_cast<std::size_t>(graph.Size()), 0),
      m_nodeOf(static_cast<std::size_t>(graph.Size()), 0)
{
}

std::optional<CBinaryFraction> CCutKinship::Of(HorseRef sire, HorseRef dam, int generations)
{
    // A request for 0 generations or fewer is treated as 1, which holds only the sire and the dam.
    generations = std::clamp(generations, 1, CInbreeding::kMaxGenerations);
    GatherCutAncestry(sire, dam, generations);
    if (!OrderAncestorsFirst())
        return std::nullopt;
    return CommonAncestorCoefficient(m_ranked);
}

int CCutKinship::NodeOf(std::int32_t index, int generation)
{
    if (index == CParentGraph::kNone)
        return kNoParent;
    const auto at = static_cast<std::size_t>(index);
    // A horse met again gets its existing node, with the generation of the first meeting.
    if (m_stamp[at] == m_round)
        return m_nodeOf[at];
    m_stamp[at] = m_round;
    m_nodeOf[at] = static_cast<std::int32_t>(m_nodes.size());
    m_nodes.push_back({index, generation, kNoParent, kNoParent});
    return static_cast<int>(m_nodes.size()) - 1;
}

void CCutKinship::GatherCutAncestry(HorseRef sire, HorseRef dam, int generations)
{
    // When the round counter wraps to 0, stamps from old rounds could match new ones, so all are
    // cleared and counting restarts at 1.
    if (++m_round == 0) {
        std::fill(m_stamp.begin(), m_stamp.end(), 0);
        m_round = 1;
    }
    // Breadth first, so that each horse is met first in the lowest generation
    // it stands in; only those below the cut have parents. The graph's index
    // of a horse marks it as met in this round, which no hash table matches
    // for the planner's thousands of foals.
    m_nodes.clear();
    m_sireNode = sire.IsUnknown() ? kNoParent : NodeOf(m_graph.Index(sire), 1);
    m_damNode = dam.IsUnknown() ? kNoParent : NodeOf(m_graph.Index(dam), 1);
    for (std::size_t k = 0; k < m_nodes.size(); ++k) {
        const int generation = m_nodes[k].generation;
        // Nodes at the cut keep kNoParent for both parents. With 2 generations, the grandparents
        // are gathered but not their parents.
        if (generation >= generations)
            continue;
        const std::int32_t index = m_nodes[k].index;
        // Both calls may grow m_nodes and move it, so the results are held in locals and the node
        // is looked up again by index.
        const int s = NodeOf(m_graph.Sire(index), generation + 1);
        const int d = NodeOf(m_graph.Dam(index), generation + 1);
        m_nodes[k].sire = s;
        m_nodes[k].dam = d;
    }
}

// Numbers the gathered nodes into m_ranked so that parents always stand before their children, as
// the rank of each place is worked out from theirs.
bool CCutKinship::OrderAncestorsFirst()
{
    // A depth-first post-order from the sire and from the dam, which meets a
    // loop as an edge back into the path; the foal stands last.
    enum : std::uint8_t { kNew, kOnPath, kDone };
    const std::size_t n = m_nodes.size();
    m_state.assign(n, kNew);
    m_positionOf.assign(n, kNoParent);
    // Every node (each is reached from the sire or the dam) and the foal
    // take a place: the arrays are sized once and filled in place.
    RankedAncestry& ranked = m_ranked;
    // resize leaves values from an earlier call in place, so place() writes every field of each
    // slot.
    ranked.sireAt.resize(n + 1);
    ranked.damAt.resize(n + 1);
    ranked.rankAt.resize(n + 1);
    ranked.horseAt.resize(n + 1);
    ranked.maxRank = 0;
    int placed = 0;
    auto positionOf = [this](int node) { return node == kNoParent ? kNoParent : m_positionOf[static_cast<std::size_t>(node)]; };
    auto place = [&](int sire, int dam, std::optional<HorseRef> horse) {
        // No parents gives rank 0; otherwise it is one above the higher parent, so parents of rank
        // 0 and 2 give 3.
        int rank = 0;
        for (const int p : {sire, dam})
            if (p != kNoParent)
                rank = std::max(rank, ranked.rankAt[static_cast<std::size_t>(p)] + 1);
        const auto at = static_cast<std::size_t>(placed);
        ranked.sireAt[at] = sire;
        ranked.damAt[at] = dam;
        ranked.rankAt[at] = rank;
        ranked.horseAt[at] = horse;
        ranked.maxRank = std::max(ranked.maxRank, rank);
        return placed++;
    };
    std::vector<std::pair<int, int>>& path = m_path;  // node, parents visited so far
    // A call that met a loop returns with horses still on the path, so it is emptied here.
    path.clear();
    for (const int root : {m_sireNode, m_damNode}) {
        // The dam may already be placed as an ancestor of the sire, and must not be placed twice.
        if (root == kNoParent || m_state[static_cast<std::size_t>(root)] != kNew)
            continue;
        m_state[static_cast<std::size_t>(root)] = kOnPath;
        path.emplace_back(root, 0);
        while (!path.empty()) {
            // These references point into the path, so nothing may use them after emplace_back or
            // pop_back.
            auto& [node, visited] = path.back();
            const Node& horse = m_nodes[static_cast<std::size_t>(node)];
            if (visited < 2) {
                const int parent = visited++ == 0 ? horse.sire : horse.dam;
                // A finished parent is a shared ancestor reached by another way, not a loop; it
                // keeps its one place.
                if (parent == kNoParent || m_state[static_cast<std::size_t>(parent)] == kDone)
                    continue;
                if (m_state[static_cast<std::size_t>(parent)] == kOnPath)
                    return false;
                m_state[static_cast<std::size_t>(parent)] = kOnPath;
                path.emplace_back(parent, 0);
                continue;
            }
            // Both parents are finished or unknown by now, so their places are final.
            m_positionOf[static_cast<std::size_t>(node)] =
                place(positionOf(horse.sire), positionOf(horse.dam), m_graph.Horse(horse.index));
            m_state[static_cast<std::size_t>(node)] = kDone;
            path.pop_back();
        }
    }
    // The foal is no horse of the book, hence the empty reference. It takes the last slot, number
    // n.
    ranked.root = place(positionOf(m_sireNode), positionOf(m_damNode), std::nullopt);
    return true;
}
