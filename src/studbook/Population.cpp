/*
 * Measures the genetic diversity of a group of horses: founders, main ancestors, inbreeding, depth
 * of pedigree and mean kinship. Everything works on one pedigree of parallel arrays in which a
 * parent's node number is lower than its offspring's. Walks from the last node to the first
 * therefore pass gene shares up to parents, and walks from the first to the last bring values down
 * from parents, each in one pass. Build lays out the book's horses, then the active ones, and
 * fixes the group; the summary and the kinship class then read that pedigree.
 */
#include "Population.h"

#include "DatabaseCheck.h"
#include "MatingSweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

// Stands in the order of the PopulationGroup values, since GroupName indexes it by the enumerator
// and GroupNamed casts a position back to one.
constexpr std::array kGroupNames{"stallions", "broodmares", "active", "breeding"};

bool GroupTakes(PopulationGroup group, Category category)
{
    switch (group) {
    case PopulationGroup::stallions:
        return category == Category::stallion;
    case PopulationGroup::broodmares:
        return category == Category::broodmare;
    case PopulationGroup::active:
        return category == Category::active;
    case PopulationGroup::breeding:
        return category != Category::active;
    }
    return false;
}

// The sum over the group of the gene contributions of each node, g(i, k)
// added for every i of the group, with the lines cut above the nodes marked
// in cut: one walk up. Unscaled (powers of two), so that equal sums compare equal.
void GroupShares(const CPopulationPedigree& pedigree, const std::vector<std::uint8_t>& cut, std::vector<double>& share)
{
    // Each horse of the group counts as 1 for itself, besides what it passes on as a parent: a
    // mare in the group with one foal in the group ends at 1 + 1/2 = 1.5.
    share.assign(pedigree.Size(), 0.0);
    for (const std::int32_t i : pedigree.Group())
        share[static_cast<std::size_t>(i)] = 1.0;
    // From the last node down, so that every offspring has added its half before the parent's own
    // share is read and passed on.
    for (std::size_t j = pedigree.Size(); j-- > 0;) {
        const double s = share[j];
        // A cut node keeps the share that reached it but hands nothing to its parents. An empty
        // cut means no cuts at all.
        if (s == 0 || (!cut.empty() && cut[j] != 0))
            continue;
        for (const std::int32_t parent : {pedigree.Sire(j), pedigree.Dam(j)})
            if (parent != CPopulationPedigree::kNone)
                share[static_cast<std::size_t>(parent)] += s / 2;
    }
}

// The ancestors of the group: every node above a horse of the group.
std::vector<std::uint8_t> MarkAncestors(const CPopulationPedigree& pedigree)
{
    // Kept apart from the result because the group's own horses start the walk without being
    // ancestors; one of them becomes an ancestor only when another reached horse has it as a
    // parent.
    std::vector<std::uint8_t> reached(pedigree.Size(), 0);
    for (const std::int32_t i : pedigree.Group())
        reached[static_cast<std::size_t>(i)] = 1;
    std::vector<std::uint8_t> ancestor(pedigree.Size(), 0);
    for (std::size_t j = pedigree.Size(); j-- > 0;) {
        if (reached[j] == 0)
            continue;
        for (const std::int32_t parent : {pedigree.Sire(j), pedigree.Dam(j)})
            if (parent != CPopulationPedigree::kNone) {
                reached[static_cast<std::size_t>(parent)] = 1;
                ancestor[static_cast<std::size_t>(parent)] = 1;
            }
    }
    return ancestor;
}

// Before b in the lists' order of ties: the lower category, then the lower record.
bool TieBefore(HorseRef a, HorseRef b)
{
    return a.category != b.category ? a.category < b.category : a.record < b.record;
}

// The marginal contributions of Boichard, Maignel and Verrier: each round
// the ancestor of the largest share of the group's genes not yet explained
// by those chosen, the chosen ones' parents cut.
void ChooseAncestors(const CPopulationPedigree& pedigree, const std::vector<std::uint8_t>& ancestor,
                     const std::vector<double>& raw, int rounds, const StopRequest& stop, PopulationSummary& summary)
{
    // A candidate's value is the share that reaches it past the cuts, less the part its own chosen
    // ancestors already account for. For a group of one foal with two founder parents, each parent
    // is worth 1/2; both are chosen in two rounds and fa is 1 / (1/4 + 1/4) = 2.
    const std::size_t n = pedigree.Size();
    const double groupSize = static_cast<double>(summary.horses);
    std::vector<std::uint8_t> chosen(n, 0);
    std::vector<double> down, explained(n, 0.0);
    for (int round = 0; round < rounds; ++round) {
        ThrowIfStopped(stop);
        // Worked out anew each round, because the last choice cuts its parents off and so lowers
        // the shares above it.
        GroupShares(pedigree, chosen, down);
        // The share of each horse's genes that comes from the chosen ones.
        for (std::size_t j = 0; j < n; ++j) {
            if (chosen[j] != 0) {
                explained[j] = 1.0;
                continue;
            }
            // Parents come first in the arrays, so their values are already this round's. A foal
            // of one chosen parent and one unrelated to the chosen has 1/2 explained, and only
            // half its share still counts.
            double value = 0;
            for (const std::int32_t parent : {pedigree.Sire(j), pedigree.Dam(j)})
                if (parent != CPopulationPedigree::kNone)
                    value += explained[static_cast<std::size_t>(parent)] / 2;
            explained[j] = value;
        }
        std::int32_t best = CPopulationPedigree::kNone;
        double bestValue = 0;
        for (std::size_t k = 0; k < n; ++k) {
            if (ancestor[k] == 0 || chosen[k] != 0 || down[k] == 0)
                continue;
            const double value = down[k] * (1 - explained[k]);
            // An equal value above 0 can only occur once a best horse is set, so the value > 0
            // test keeps kNone from being used as an index.
            if (value > bestValue ||
                (value == bestValue && value > 0 && TieBefore(pedigree.Horse(k), pedigree.Horse(static_cast<std::size_t>(best))))) {
                best = static_cast<std::int32_t>(k);
                bestValue = value;
            }
        }
        // No ancestor has an unexplained share left, so fewer horses than rounds may be chosen.
        if (best == CPopulationPedigree::kNone)
            break;
        chosen[static_cast<std::size_t>(best)] = 1;
        // Keeps the marginal contribution first and the horse's whole share, without cuts, after
        // it; both are per horse of the group.
        summary.chosen.push_back({pedigree.Horse(static_cast<std::size_t>(best)), bestValue / groupSize,
                                  raw[static_cast<std::size_t>(best)] / groupSize});
    }
    double squares = 0;
    for (const PopulationHorse& horse : summary.chosen) {
        summary.faExplained += horse.contribution;
        squares += horse.contribution * horse.contribution;
    }
    // Only the chosen horses enter the sum. When the rounds end before all is explained, the
    // missing squares would lower the figure, so fa is then an upper bound; faExplained tells how
    // much was covered.
    summary.fa = squares > 0 ? 1 / squares : 0;
}

}  // namespace

std::string_view GroupName(PopulationGroup group)
{
    return kGroupNames[static_cast<std::size_t>(group)];
}

std::optional<PopulationGroup> GroupNamed(std::string_view name)
{
    for (std::size_t i = 0; i < kGroupNames.size(); ++i)
        if (name == kGroupNames[i])
            return static_cast<PopulationGroup>(i);
    return std::nullopt;
}

std::vector<HorseRef> PlannerCandidates(const CHorseDatabase& database, Category category)
{
    // Record 0 and the chain's end record are no candidates: a count of 5 with the end at 3 gives
    // records 1, 2 and 4.
    const std::uint32_t count = database.RecordCount(category);
    const std::uint32_t end = ChainEndRecord(database, category);
    std::vector<HorseRef> horses;
    horses.reserve(count);
    for (std::uint32_t record = 1; record < count; ++record)
        if (record != end)
            horses.push_back({category, record});
    return horses;
}

CPopulationPedigree CPopulationPedigree::Build(const CBookInbreeding& book, PopulationGroup group,
                                               const StopRequest& stop, bool activeInbreeding)
{
    const CParentGraph& graph = book.Graph();
    const CHorseDatabase& database = graph.Database();
    CPopulationPedigree pedigree(graph);
    const std::vector<std::int32_t>& order = graph.AncestorsFirst();
    // Maps a graph index to its place in the ancestors-first order. It must be full before the
    // first add, as nodeOf looks parents up in it; a horse that is not in the order keeps kNone.
    pedigree.m_graphNode.assign(static_cast<std::size_t>(graph.Size()), kNone);
    for (std::size_t p = 0; p < order.size(); ++p)
        pedigree.m_graphNode[static_cast<std::size_t>(order[p])] = static_cast<std::int32_t>(p);
    auto add = [&pedigree](HorseRef horse, std::int32_t sire, std::int32_t dam, double inbreeding, double sampling) {
        pedigree.m_horse.push_back(horse);
        pedigree.m_sire.push_back(sire);
        pedigree.m_dam.push_back(dam);
        pedigree.m_inbreeding.push_back(inbreeding);
        pedigree.m_sampling.push_back(sampling);
    };
    auto nodeOf = [&](std::int32_t index) {
        return index == CParentGraph::kNone ? kNone : pedigree.m_graphNode[static_cast<std::size_t>(index)];
    };
    for (const std::int32_t index : order)
        add(graph.Horse(index), nodeOf(graph.Sire(index)), nodeOf(graph.Dam(index)), *book.Of(index), book.Sampling(index));

    // The active horses after them, unless b2.pro is not open.
    std::vector<std::int32_t> activeFoals;
    // When the file is not open m_activeNode stays empty, and Node answers kNone for every active
    // horse by its size test.
    if (database.IsOpen(Category::active)) {
        pedigree.m_activeNode.assign(database.RecordCount(Category::active), kNone);
        for (const HorseRef horse : PlannerCandidates(database, Category::active)) {
            const auto [sire, dam] = database.Parents(horse);
            const std::int32_t s = sire.IsUnknown() ? kNone : graph.Index(sire);
            const std::int32_t d = dam.IsUnknown() ? kNone : graph.Index(dam);
            // A horse with a parent in a loop gets no node, so its record keeps kNone.
            if ((s != kNone && graph.InLoop(s)) || (d != kNone && graph.InLoop(d)))
                continue;
            // The size before add is the number the new node will get, so this and the push to
            // activeFoals must come before add.
            pedigree.m_activeNode[horse.record] = static_cast<std::int32_t>(pedigree.Size());
            if (s != kNone && d != kNone && GroupTakes(group, Category::active))
                activeFoals.push_back(static_cast<std::int32_t>(pedigree.Size()));
            // F and D start at 0 and are filled in below for the group's foals only. A horse
            // outside the group can keep a D of 0: active horses are nobody's parent here, so no
            // share of the group reaches it.
            add(horse, nodeOf(s), nodeOf(d), 0.0, 0.0);
        }
    }
    // F of the active horses of the group; the D that each horse of the
    // group needs of itself.
    const SweepPedigree sweep{pedigree.m_sire, pedigree.m_dam};
    // Runs once the parent arrays are complete and before the sampling variances, which read the
    // inbreeding array. Without the flag the active horses keep an F of 0.
    if (activeInbreeding)
        SweepMatings(sweep, activeFoals, pedigree.m_inbreeding, stop);
    for (const std::int32_t node : activeFoals)
        pedigree.m_sampling[static_cast<std::size_t>(node)] =
            SamplingVariance(sweep, pedigree.m_inbreeding, static_cast<std::size_t>(node));

    pedigree.m_inGroup.assign(pedigree.Size(), 0);
    for (const Category category : {Category::stallion, Category::broodmare}) {
        if (!GroupTakes(group, category))
            continue;
        for (const HorseRef horse : graph.Candidates(category)) {
            const std::int32_t index = graph.Index(horse);
            // Only horses with both parents known count as the group; the others remain in the
            // pedigree as ancestors. The loop test also guards the index, since nodeOf has to give
            // a real node here.
            if (!graph.InLoop(index) && graph.Sire(index) != CParentGraph::kNone && graph.Dam(index) != CParentGraph::kNone)
                pedigree.m_inGroup[static_cast<std::size_t>(nodeOf(index))] = 1;
        }
    }
    for (const std::int32_t node : activeFoals)
        pedigree.m_inGroup[static_cast<std::size_t>(node)] = 1;
    // The group in the files' order, as the lists show it.
    for (std::size_t node = 0; node < pedigree.Size(); ++node)
        if (pedigree.m_inGroup[node] != 0)
            pedigree.m_group.push_back(static_cast<std::int32_t>(node));
    std::sort(pedigree.m_group.begin(), pedigree.m_group.end(), [&pedigree](std::int32_t a, std::int32_t b) {
        return TieBefore(pedigree.m_horse[static_cast<std::size_t>(a)], pedigree.m_horse[static_cast<std::size_t>(b)]);
    });
    return pedigree;
}

std::int32_t CPopulationPedigree::Node(HorseRef horse) const
{
    if (horse.category == Category::active)
        return horse.record < m_activeNode.size() ? m_activeNode[horse.record] : kNone;
    return m_graphNode[static_cast<std::size_t>(m_graph->Index(horse))];
}

CGroupKinship::CGroupKinship(const CPopulationPedigree& pedigree) : m_pedigree(pedigree)
{
    // A v = T D T' v: the group's shares in every node (T' v), weighted by
    // D, then every node's relationship from its parents' (T w).
    std::vector<double> weighted;
    GroupShares(pedigree, {}, weighted);
    // For one foal of two unrelated founders the shares are 1, 1/2 and 1/2. With D of 1/2 for the
    // foal and 1 for each founder, all three weigh 1/2; the walk down then gives the founders 1/2
    // and the foal 1/2 + 1/4 + 1/4 = 1.
    for (std::size_t j = 0; j < pedigree.Size(); ++j)
        weighted[j] *= pedigree.Sampling(j);
    m_relationship.assign(pedigree.Size(), 0.0);
    for (std::size_t j = 0; j < pedigree.Size(); ++j) {
        double value = weighted[j];
        for (const std::int32_t parent : {pedigree.Sire(j), pedigree.Dam(j)})
            if (parent != CPopulationPedigree::kNone)
                value += m_relationship[static_cast<std::size_t>(parent)] / 2;
        m_relationship[j] = value;
    }
}

std::optional<double> CGroupKinship::MeanKinshipOfNode(std::size_t node) const
{
    // The mean takes in the horse itself when it belongs to the group. An empty group has no mean,
    // and the test avoids a division by 0.
    if (m_pedigree.Group().empty())
        return std::nullopt;
    // Kinship is half the relationship.
    return m_relationship[node] / (2 * static_cast<double>(m_pedigree.Group().size()));
}

std::optional<double> CGroupKinship::MeanKinship(HorseRef horse) const
{
    const std::int32_t node = m_pedigree.Node(horse);
    if (node == CPopulationPedigree::kNone)
        return std::nullopt;
    return MeanKinshipOfNode(static_cast<std::size_t>(node));
}

std::optional<double> CGroupKinship::MeanKinshipOfGroup() const
{
    const std::vector<std::int32_t>& group = m_pedigree.Group();
    if (group.empty())
        return std::nullopt;
    double sum = 0;
    for (const std::int32_t i : group)
        sum += m_relationship[static_cast<std::size_t>(i)];
    const auto n = static_cast<double>(group.size());
    // The sum runs over all n * n ordered pairs, each horse with itself included; the 2 turns
    // relationship into kinship.
    return sum / (2 * n * n);
}

std::vector<double> EquivalentGenerations(const CPopulationPedigree& pedigree)
{
    std::vector<double> ecg(pedigree.Size(), 0.0);
    // Each known parent adds half of one generation plus half its own depth: both parents known
    // and nothing beyond gives 1, all four grandparents as well gives 2, a single known parent
    // 0.5.
    for (std::size_t j = 0; j < pedigree.Size(); ++j)
        for (const std::int32_t parent : {pedigree.Sire(j), pedigree.Dam(j)})
            if (parent != CPopulationPedigree::kNone)
                ecg[j] += (1 + ecg[static_cast<std::size_t>(parent)]) / 2;
    return ecg;
}

PopulationSummary SummarizePopulation(const CBookInbreeding& book, const PopulationOptions& options,
                                      const StopRequest& stop)
{
    const CPopulationPedigree pedigree = CPopulationPedigree::Build(book, options.group, stop, true);
    PopulationSummary summary;
    summary.group = options.group;
    summary.horses = pedigree.Group().size();
    // An empty group returns here with the other figures untouched, since everything below divides
    // by the group's size.
    if (summary.horses == 0)
        return summary;
    const double groupSize = static_cast<double>(summary.horses);

    const std::vector<std::uint8_t> ancestor = MarkAncestors(pedigree);
    summary.ancestors = static_cast<std::size_t>(std::count(ancestor.begin(), ancestor.end(), std::uint8_t{1}));
    std::vector<double> raw;
    GroupShares(pedigree, {}, raw);

    // Founders: the horses of the pedigree with a parent unknown, each
    // bringing half its genes into the book for each.
    double squares = 0;
    for (std::size_t h = 0; h < pedigree.Size(); ++h) {
        const int unknown = (pedigree.Sire(h) == CPopulationPedigree::kNone ? 1 : 0) +
                            (pedigree.Dam(h) == CPopulationPedigree::kNone ? 1 : 0);
        if (unknown == 0 || raw[h] == 0)
            continue;
        // With one foal in the group, a parent that has no known parents has a raw share of 1/2
        // and contributes 2 * 1/2 / 2 = 1/2; with one parent known it contributes only 1/4, the
        // rest being credited further up.
        const double contribution = unknown * raw[h] / (2 * groupSize);
        summary.founders.push_back({pedigree.Horse(h), contribution, raw[h] / groupSize});
        squares += contribution * contribution;
    }
    std::sort(summary.founders.begin(), summary.founders.end(), [](const PopulationHorse& a, const PopulationHorse& b) {
        return a.contribution != b.contribution ? a.contribution > b.contribution : TieBefore(a.horse, b.horse);
    });
    // Never divides by 0: the lines of a group that is not empty must end at some horse with an
    // unknown parent.
    summary.fe = 1 / squares;

    const std::vector<double> ecg = EquivalentGenerations(pedigree);
    double rises = 0;
    std::size_t risen = 0;
    for (const std::int32_t i : pedigree.Group()) {
        const auto at = static_cast<std::size_t>(i);
        const double f = pedigree.Inbreeding(at);
        summary.inbreeding.push_back(f);
        summary.meanInbreeding += f;
        summary.meanEcg += ecg[at];
        // The exponent needs a depth above 1, so a horse whose grandparents are all unknown is
        // left out of the mean rise. An F of 0.19 at depth 3 gives 1 - sqrt(0.81) = 0.1, and that
        // rise alone would make ne 1 / 0.2 = 5.
        if (ecg[at] > 1) {
            rises += 1 - std::pow(1 - f, 1 / (ecg[at] - 1));
            ++risen;
        }
    }
    summary.meanInbreeding /= groupSize;
    summary.meanEcg /= groupSize;
    // Without any rise in inbreeding ne has no finite value and is left as it was.
    if (risen > 0 && rises > 0)
        summary.ne = 1 / (2 * (rises / static_cast<double>(risen)));

    // The group is known not to be empty here, so the optional holds a value.
    summary.meanKinship = *CGroupKinship(pedigree).MeanKinshipOfGroup();
    summary.fg = 1 / (2 * summary.meanKinship);
    ChooseAncestors(pedigree, ancestor, raw, options.rounds, stop, summary);
    return summary;
}
