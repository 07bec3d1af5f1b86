#include "Kinship.h"

#include "InbreedingMethods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr double kNotComputed = std::numeric_limits<double>::quiet_NaN();

}  // namespace

CParentGraph::CParentGraph(const CHorseDatabase& database) : m_database(&database)
{
    const auto stallions = static_cast<std::int32_t>(database.RecordCount(Category::stallion));
    const auto broodmares = static_cast<std::int32_t>(database.RecordCount(Category::broodmare));
    m_first[1] = stallions;
    const auto size = static_cast<std::size_t>(stallions + broodmares);
    m_sire.assign(size, kNone);
    m_dam.assign(size, kNone);
    m_sireRecord.assign(size, 0);
    m_damRecord.assign(size, 0);
    for (const Category category : {Category::stallion, Category::broodmare}) {
        const std::uint32_t count = category == Category::stallion ? static_cast<std::uint32_t>(stallions)
                                                                   : static_cast<std::uint32_t>(broodmares);
        for (std::uint32_t record = 0; record < count; ++record) {
            const auto at = static_cast<std::size_t>(Index({category, record}));
            const auto [sire, dam] = database.Parents({category, record});
            m_sireRecord[at] = static_cast<std::uint16_t>(sire.record);
            m_damRecord[at] = static_cast<std::uint16_t>(dam.record);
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
                ++childStart[static_cast<std::size_t>(parent) + 1];
                ++parentsLeft[i];
            }
    for (std::size_t i = 0; i < size; ++i)
        childStart[i + 1] += childStart[i];
    std::vector<std::int32_t> children(static_cast<std::size_t>(childStart[size]));
    {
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
    for (std::size_t taken = 0; taken < m_order.size(); ++taken) {
        const auto horse = static_cast<std::size_t>(m_order[taken]);
        for (std::int32_t c = childStart[horse]; c < childStart[horse + 1]; ++c) {
            const auto child = static_cast<std::size_t>(children[static_cast<std::size_t>(c)]);
            if (--parentsLeft[child] == 0)
                m_order.push_back(static_cast<std::int32_t>(child));
        }
    }
    m_position.assign(size, kNone);
    for (std::size_t p = 0; p < m_order.size(); ++p)
        m_position[static_cast<std::size_t>(m_order[p])] = static_cast<std::int32_t>(p);
}

HorseRef CParentGraph::Horse(std::int32_t index) const
{
    if (index >= m_first[1])
        return {Category::broodmare, static_cast<std::uint32_t>(index - m_first[1])};
    return {Category::stallion, static_cast<std::uint32_t>(index)};
}

CKinshipRow::CKinshipRow(const CParentGraph& graph, HorseRef fixed, const StopRequest& stop) : m_graph(graph)
{
    const auto size = static_cast<std::size_t>(graph.Size());
    m_inbreeding.assign(size, kNotComputed);
    const std::int32_t self = graph.Index(fixed);
    if (graph.InLoop(self)) {
        m_inLoop = true;
        return;
    }

    // The fixed horse's ancestry, numbered anew ancestors first: the horse
    // itself is the last, and every parent stands before its child.
    const std::vector<std::int32_t>& order = graph.AncestorsFirst();
    std::vector<std::int32_t> local(size, CParentGraph::kNone);
    local[static_cast<std::size_t>(self)] = 0;
    for (std::int32_t p = graph.Position(self); p >= 0; --p) {
        const std::int32_t horse = order[static_cast<std::size_t>(p)];
        if (local[static_cast<std::size_t>(horse)] == CParentGraph::kNone)
            continue;
        for (const std::int32_t parent : {graph.Sire(horse), graph.Dam(horse)})
            if (parent != CParentGraph::kNone)
                local[static_cast<std::size_t>(parent)] = 0;
    }
    std::vector<std::int32_t> members;
    for (std::int32_t p = 0; p <= graph.Position(self); ++p) {
        const std::int32_t horse = order[static_cast<std::size_t>(p)];
        if (local[static_cast<std::size_t>(horse)] != CParentGraph::kNone) {
            local[static_cast<std::size_t>(horse)] = static_cast<std::int32_t>(members.size());
            members.push_back(horse);
        }
    }
    const std::size_t n = members.size();
    std::vector<std::int32_t> sire(n), dam(n);
    for (std::size_t j = 0; j < n; ++j) {
        const std::int32_t s = graph.Sire(members[j]);
        const std::int32_t d = graph.Dam(members[j]);
        sire[j] = s == CParentGraph::kNone ? CParentGraph::kNone : local[static_cast<std::size_t>(s)];
        dam[j] = d == CParentGraph::kNone ? CParentGraph::kNone : local[static_cast<std::size_t>(d)];
    }

    // F is needed for the parents among the ancestry (for their foals' D);
    // with both its parents known F(j) = kinship(sire, dam) = A(p, q) / 2,
    // read off the row of A of one parent p. The rows are the costly part,
    // so the matings are covered by few parents: greedily, the parent with
    // the most matings not yet covered first (a popular sire's one row
    // serves all its foals).
    std::vector<std::uint8_t> needed(n, 0);
    for (std::size_t j = 0; j < n; ++j)
        for (const std::int32_t parent : {sire[j], dam[j]})
            if (parent != CParentGraph::kNone)
                needed[static_cast<std::size_t>(parent)] = 1;
    std::vector<std::int32_t> matingFoals;  // the foals whose F is needed
    for (std::size_t j = 0; j < n; ++j)
        if (needed[j] != 0 && sire[j] != CParentGraph::kNone && dam[j] != CParentGraph::kNone)
            matingFoals.push_back(static_cast<std::int32_t>(j));
    std::vector<std::int32_t> uncovered(n, 0);
    for (const std::int32_t j : matingFoals) {
        ++uncovered[static_cast<std::size_t>(sire[static_cast<std::size_t>(j)])];
        ++uncovered[static_cast<std::size_t>(dam[static_cast<std::size_t>(j)])];
    }
    std::vector<std::int32_t> foalStart(n + 1, 0);
    for (std::size_t v = 0; v < n; ++v)
        foalStart[v + 1] = foalStart[v] + uncovered[v];
    std::vector<std::int32_t> foalsOf(static_cast<std::size_t>(foalStart[n]));
    {
        std::vector<std::int32_t> next(foalStart.begin(), foalStart.end() - 1);
        for (const std::int32_t j : matingFoals)
            for (const std::int32_t parent : {sire[static_cast<std::size_t>(j)], dam[static_cast<std::size_t>(j)]})
                foalsOf[static_cast<std::size_t>(next[static_cast<std::size_t>(parent)]++)] = j;
    }
    std::int32_t most = 0;
    for (const std::int32_t count : uncovered)
        most = std::max(most, count);
    // Parents by their count of matings not covered, each entry checked
    // against the count when taken.
    std::vector<std::vector<std::int32_t>> byCount(static_cast<std::size_t>(most) + 1);
    for (std::size_t v = 0; v < n; ++v)
        if (uncovered[v] > 0)
            byCount[static_cast<std::size_t>(uncovered[v])].push_back(static_cast<std::int32_t>(v));
    std::vector<std::uint8_t> covered(n, 0);  // by foal
    struct Target {
        std::int32_t pivot, foal, mate;
    };
    std::vector<Target> targets;
    targets.reserve(matingFoals.size());
    for (std::int32_t count = most; count > 0;) {
        std::vector<std::int32_t>& bucket = byCount[static_cast<std::size_t>(count)];
        if (bucket.empty()) {
            --count;
            continue;
        }
        const std::int32_t pivot = bucket.back();
        bucket.pop_back();
        if (uncovered[static_cast<std::size_t>(pivot)] != count)
            continue;
        uncovered[static_cast<std::size_t>(pivot)] = 0;
        for (std::int32_t f = foalStart[static_cast<std::size_t>(pivot)]; f < foalStart[static_cast<std::size_t>(pivot) + 1]; ++f) {
            const std::int32_t foal = foalsOf[static_cast<std::size_t>(f)];
            if (covered[static_cast<std::size_t>(foal)] != 0)
                continue;
            covered[static_cast<std::size_t>(foal)] = 1;
            const std::int32_t s = sire[static_cast<std::size_t>(foal)];
            const std::int32_t mate = s == pivot ? dam[static_cast<std::size_t>(foal)] : s;
            targets.push_back({pivot, foal, mate});
            std::int32_t& left = uncovered[static_cast<std::size_t>(mate)];
            if (left > 0 && --left > 0)
                byCount[static_cast<std::size_t>(left)].push_back(mate);
        }
    }
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) { return a.pivot < b.pivot; });

    std::vector<double> inbreeding(n, 0.0);
    std::vector<double> sampling(n, kNotComputed);
    // D(j) = 1/2 - (F(sire) + F(dam)) / 4, 3/4 - F(parent) / 4 with one
    // parent known, 1 with none; the parents' F is known by the time a row
    // meets j, as those rows are of j's ancestors, which come first.
    auto samplingOf = [&](std::size_t j) {
        double& d = sampling[j];
        if (std::isnan(d)) {
            const std::int32_t s = sire[j];
            const std::int32_t m = dam[j];
            if (s == CParentGraph::kNone && m == CParentGraph::kNone)
                d = 1.0;
            else if (s == CParentGraph::kNone || m == CParentGraph::kNone)
                d = 0.75 - inbreeding[static_cast<std::size_t>(s == CParentGraph::kNone ? m : s)] / 4;
            else
                d = 0.5 - (inbreeding[static_cast<std::size_t>(s)] + inbreeding[static_cast<std::size_t>(m)]) / 4;
        }
        return d;
    };
    // Rows of A for up to kLanes parents at once, one lane each: the walks
    // over the ancestry are shared, and the lanes' sums vectorize. A parent
    // joins a batch only while none of the batch's foals is its ancestor
    // (each of its ancestors' D must be known), which in ancestors-first
    // order is: its place comes before every foal of the batch.
    constexpr std::size_t kLanes = 16;
    // A vector of the compiler's, whose sums it issues lane by lane in SIMD.
    using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));
    // One array serves the three steps of a batch, so that it stays in the
    // cache: the shares of the lanes' parents in each ancestor, which the
    // walk up turns into w = D T' e(p), which the walk down turns into the
    // rows A(., p) = T w, a horse's parents' rows being done before its own.
    std::vector<Lanes> lanes(n, Lanes{});  // all 0
    std::vector<std::uint8_t> reached(n, 0);
    std::vector<std::uint8_t> wanted(n, 0);
    std::vector<std::size_t> batch;  // the first target of each pivot in the batch
    auto runBatch = [&](std::size_t endOfTargets) {
        std::size_t top = 0;
        for (std::size_t lane = 0; lane < batch.size(); ++lane) {
            const auto pivot = static_cast<std::size_t>(targets[batch[lane]].pivot);
            lanes[pivot][lane] = 1.0;
            reached[pivot] = 1;
            top = std::max(top, pivot);
        }
        std::size_t lowest = top;
        for (std::size_t j = top + 1; j-- > 0;) {
            if (reached[j] == 0)
                continue;
            reached[j] = 0;
            lowest = j;
            const Lanes half = lanes[j] * 0.5;
            for (const std::int32_t parent : {sire[j], dam[j]})
                if (parent != CParentGraph::kNone) {
                    lanes[static_cast<std::size_t>(parent)] += half;
                    reached[static_cast<std::size_t>(parent)] = 1;
                }
            lanes[j] *= samplingOf(j);
        }
        // A mate older than all the lanes' ancestors has a row of 0; below
        // the lowest weighted horse every row is 0.
        std::size_t highest = top;
        for (std::size_t t = batch.front(); t < endOfTargets; ++t)
            highest = std::max(highest, static_cast<std::size_t>(targets[t].mate));
        // Only the mates' rows are read: the walk down takes the mates'
        // ancestors alone, marked by a walk up from the mates.
        for (std::size_t t = batch.front(); t < endOfTargets; ++t)
            wanted[static_cast<std::size_t>(targets[t].mate)] = 1;
        for (std::size_t j = highest + 1; j-- > 0;)
            if (wanted[j] != 0)
                for (const std::int32_t parent : {sire[j], dam[j]})
                    if (parent != CParentGraph::kNone)
                        wanted[static_cast<std::size_t>(parent)] = 1;
        for (std::size_t j = 0; j <= highest; ++j) {
            if (wanted[j] == 0)
                continue;
            wanted[j] = 0;
            if (j < lowest)
                continue;
            Lanes value = lanes[j];
            for (const std::int32_t parent : {sire[j], dam[j]})
                if (parent != CParentGraph::kNone && static_cast<std::size_t>(parent) >= lowest)
                    value += lanes[static_cast<std::size_t>(parent)] * 0.5;
            lanes[j] = value;
        }
        for (std::size_t lane = 0; lane < batch.size(); ++lane) {
            const std::size_t end = lane + 1 < batch.size() ? batch[lane + 1] : endOfTargets;
            for (std::size_t t = batch[lane]; t < end; ++t)
                inbreeding[static_cast<std::size_t>(targets[t].foal)] =
                    lanes[static_cast<std::size_t>(targets[t].mate)][lane] / 2;
        }
        std::fill(lanes.begin() + static_cast<long>(lowest), lanes.begin() + static_cast<long>(highest) + 1, Lanes{});
        batch.clear();
    };
    std::size_t firstFoal = n;
    for (std::size_t t = 0; t < targets.size();) {
        const auto pivot = static_cast<std::size_t>(targets[t].pivot);
        if (!batch.empty() && (batch.size() == kLanes || pivot >= firstFoal)) {
            ThrowIfStopped(stop);
            runBatch(t);
            firstFoal = n;
        }
        batch.push_back(t);
        for (; t < targets.size() && static_cast<std::size_t>(targets[t].pivot) == pivot; ++t)
            firstFoal = std::min(firstFoal, static_cast<std::size_t>(targets[t].foal));
    }
    if (!batch.empty())
        runBatch(targets.size());
    for (std::size_t j = 0; j < n; ++j)
        if (needed[j] != 0)
            m_inbreeding[static_cast<std::size_t>(members[j])] = inbreeding[j];

    // The fixed horse's row over the whole stud book: kinship(i, x) =
    // A(i, x) / 2 = w(i) / 2 + (kinship(sire, x) + kinship(dam, x)) / 2,
    // w = D T' e(x) from the shares of x in its ancestry.
    std::vector<double> ofSelf(n, 0.0);
    std::vector<double> selfWeighted(n, 0.0);
    ofSelf[n - 1] = 1.0;
    for (std::size_t j = n; j-- > 0;) {
        const double l = ofSelf[j];
        selfWeighted[j] = l * samplingOf(j);
        for (const std::int32_t parent : {sire[j], dam[j]})
            if (parent != CParentGraph::kNone)
                ofSelf[static_cast<std::size_t>(parent)] += l / 2;
    }
    m_kinship.assign(size, 0.0);
    for (const std::int32_t horse : order) {
        const auto i = static_cast<std::size_t>(horse);
        double value = local[i] == CParentGraph::kNone ? 0.0 : selfWeighted[static_cast<std::size_t>(local[i])] / 2;
        for (const std::int32_t parent : {graph.Sire(horse), graph.Dam(horse)})
            if (parent != CParentGraph::kNone)
                value += m_kinship[static_cast<std::size_t>(parent)] / 2;
        m_kinship[i] = value;
    }
    m_inbreeding[static_cast<std::size_t>(self)] = 2 * m_kinship[static_cast<std::size_t>(self)] - 1;
}

std::optional<double> CKinshipRow::With(HorseRef other) const
{
    const std::int32_t index = m_graph.Index(other);
    if (m_inLoop || m_graph.InLoop(index))
        return std::nullopt;
    return m_kinship[static_cast<std::size_t>(index)];
}

std::optional<double> CKinshipRow::InbreedingOfAncestor(HorseRef ancestor) const
{
    const double value = m_inbreeding[static_cast<std::size_t>(m_graph.Index(ancestor))];
    if (std::isnan(value))
        return std::nullopt;
    return value;
}

CCutKinship::CCutKinship(const CParentGraph& graph)
    : m_graph(graph),
      m_stamp(static_cast<std::size_t>(graph.Size()), 0),
      m_nodeOf(static_cast<std::size_t>(graph.Size()), 0)
{
}

std::optional<CBinaryFraction> CCutKinship::Of(HorseRef sire, HorseRef dam, int generations)
{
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
    if (m_stamp[at] == m_round)
        return m_nodeOf[at];
    m_stamp[at] = m_round;
    m_nodeOf[at] = static_cast<std::int32_t>(m_nodes.size());
    m_nodes.push_back({index, generation, kNoParent, kNoParent});
    return static_cast<int>(m_nodes.size()) - 1;
}

void CCutKinship::GatherCutAncestry(HorseRef sire, HorseRef dam, int generations)
{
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
        if (generation >= generations)
            continue;
        const std::int32_t index = m_nodes[k].index;
        const int s = NodeOf(m_graph.Sire(index), generation + 1);
        const int d = NodeOf(m_graph.Dam(index), generation + 1);
        m_nodes[k].sire = s;
        m_nodes[k].dam = d;
    }
}

bool CCutKinship::OrderAncestorsFirst()
{
    // A depth-first post-order from the sire and from the dam, which meets a
    // loop as an edge back into the path; the foal stands last.
    enum : std::uint8_t { kNew, kOnPath, kDone };
    const std::size_t n = m_nodes.size();
    m_state.assign(n, kNew);
    m_positionOf.assign(n, kNoParent);
    RankedAncestry& ranked = m_ranked;
    ranked.sireAt.clear();
    ranked.damAt.clear();
    ranked.rankAt.clear();
    ranked.horseAt.clear();
    ranked.maxRank = 0;
    auto positionOf = [this](int node) { return node == kNoParent ? kNoParent : m_positionOf[static_cast<std::size_t>(node)]; };
    auto place = [&](int sire, int dam, std::optional<HorseRef> horse) {
        int rank = 0;
        for (const int p : {sire, dam})
            if (p != kNoParent)
                rank = std::max(rank, ranked.rankAt[static_cast<std::size_t>(p)] + 1);
        ranked.sireAt.push_back(sire);
        ranked.damAt.push_back(dam);
        ranked.rankAt.push_back(rank);
        ranked.horseAt.push_back(horse);
        ranked.maxRank = std::max(ranked.maxRank, rank);
        return static_cast<int>(ranked.sireAt.size()) - 1;
    };
    std::vector<std::pair<int, int>>& path = m_path;  // node, parents visited so far
    path.clear();
    for (const int root : {m_sireNode, m_damNode}) {
        if (root == kNoParent || m_state[static_cast<std::size_t>(root)] != kNew)
            continue;
        m_state[static_cast<std::size_t>(root)] = kOnPath;
        path.emplace_back(root, 0);
        while (!path.empty()) {
            auto& [node, visited] = path.back();
            const Node& horse = m_nodes[static_cast<std::size_t>(node)];
            if (visited < 2) {
                const int parent = visited++ == 0 ? horse.sire : horse.dam;
                if (parent == kNoParent || m_state[static_cast<std::size_t>(parent)] == kDone)
                    continue;
                if (m_state[static_cast<std::size_t>(parent)] == kOnPath)
                    return false;
                m_state[static_cast<std::size_t>(parent)] = kOnPath;
                path.emplace_back(parent, 0);
                continue;
            }
            m_positionOf[static_cast<std::size_t>(node)] =
                place(positionOf(horse.sire), positionOf(horse.dam), m_graph.Horse(horse.index));
            m_state[static_cast<std::size_t>(node)] = kDone;
            path.pop_back();
        }
    }
    ranked.root = place(positionOf(m_sireNode), positionOf(m_damNode), std::nullopt);
    return true;
}
