/*
 * Gathers a horse's ancestors into one list, each once, walks the list for a loop and lays it out
 * again with ancestors before descendants. Parents are held as indices into that list, so
 * everything after the gathering works on integers alone. FindOwnAncestor leaves a post-order and
 * the ranks behind, and OrderByRank turns the two into positions, so it must be called second.
 */
#include "Ancestry.h"

#include "KeyTable.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The category index fills the upper 32 bits: record 5 of the category with index 1 becomes 2^32 +
// 5, so equal record numbers in two files stay two horses.
std::uint64_t KeyOf(const HorseRef& horse)
{
    return static_cast<std::uint64_t>(CategoryIndex(horse.category)) << 32 | horse.record;
}

}  // namespace

CAncestry::CAncestry(std::optional<HorseRef> self, HorseRef sire, HorseRef dam, int generations,
                     const ParentReader& readParents)
{
    KeyTable indexOf;  // identity -> horse
    m_horses.push_back({self, 0, kNoParent, kNoParent});
    if (self)
        indexOf.Insert(KeyOf(*self), 0);
    // Looks a horse up before appending it, so an ancestor met again shares its entry and keeps
    // the generation of the first meeting.
    auto horseOf = [&](HorseRef id, int generation) {
        if (id.IsUnknown())
            return kNoParent;
        const std::uint32_t known = indexOf.Find(KeyOf(id));
        if (known != KeyTable::kAbsent)
            return static_cast<int>(known);
        indexOf.Insert(KeyOf(id), static_cast<std::uint32_t>(m_horses.size()));
        m_horses.push_back({id, generation, kNoParent, kNoParent});
        return static_cast<int>(m_horses.size()) - 1;
    };
    // The list is its own queue: horseOf appends while the loop runs, so the size must be read
    // afresh on each pass.
    for (std::size_t i = 0; i < m_horses.size(); ++i) {
        const int generation = m_horses[i].generation;
        if (generation >= generations)
            continue;
        // The first horse may have no identity to read by, so its parents come from the arguments.
        const auto [s, d] = i == 0 ? std::pair{sire, dam} : readParents(*m_horses[i].id);
        // Both calls come before the entry is written to, because appending may move the list and
        // leave a reference into it dangling.
        const int sireHorse = horseOf(s, generation + 1);
        const int damHorse = horseOf(d, generation + 1);
        m_horses[i].sire = sireHorse;
        m_horses[i].dam = damHorse;
    }
}

std::optional<HorseRef> CAncestry::FindOwnAncestor()
{
    enum : std::uint8_t { kNew, kOnPath, kDone };
    const std::size_t n = m_horses.size();
    std::vector<std::uint8_t> state(n, kNew);
    m_postOrder.assign(n, kNoParent);
    m_rank.assign(n, 0);
    int next = 0;
    std::vector<std::pair<int, int>> path{{0, 0}};  // horse, parents visited so far
    state[0] = kOnPath;
    while (!path.empty()) {
        // These references die when path grows, hence the continue straight after emplace_back
        // below.
        auto& [horse, visited] = path.back();
        const Horse& h = m_horses[static_cast<std::size_t>(horse)];
        if (visited < 2) {
            const int parent = visited++ == 0 ? h.sire : h.dam;
            if (parent == kNoParent || state[static_cast<std::size_t>(parent)] == kDone)
                continue;
            // The parent is still on the path, so the path from it leads back to it. Emptying the
            // post-order makes OrderByRank throw after such a walk.
            if (state[static_cast<std::size_t>(parent)] == kOnPath) {
                m_postOrder.clear();
                return m_horses[static_cast<std::size_t>(parent)].id;
            }
            state[static_cast<std::size_t>(parent)] = kOnPath;
            path.emplace_back(parent, 0);
            continue;
        }
        // Both parents are done here, so their ranks are final: a sire of rank 2 and a dam of rank
        // 0 give rank 3, no known parents rank 0.
        int& rank = m_rank[static_cast<std::size_t>(horse)];
        for (const int p : {h.sire, h.dam})
            if (p != kNoParent)
                rank = std::max(rank, m_rank[static_cast<std::size_t>(p)] + 1);
        state[static_cast<std::size_t>(horse)] = kDone;
        m_postOrder[static_cast<std::size_t>(horse)] = next++;
        path.pop_back();
    }
    return std::nullopt;
}

RankedAncestry CAncestry::OrderByRank() const
{
    const std::size_t n = m_horses.size();
    if (m_postOrder.size() != n)
        throw std::logic_error("CAncestry::OrderByRank: no walk without an own ancestor");

    // A parent's rank is below its child's, so a horse stands after all its
    // ancestors and the horse itself last.
    RankedAncestry ranked;
    ranked.maxRank = *std::max_element(m_rank.begin(), m_rank.end());
    std::vector<int> inPostOrder(n);
    for (std::size_t i = 0; i < n; ++i)
        inPostOrder[static_cast<std::size_t>(m_postOrder[i])] = static_cast<int>(i);
    // A counting sort: ranks 0, 0, 1, 2 are counted one place up as 0, 2, 1, 1 and summed to 0, 2,
    // 3, 4, so rank 1 starts at position 2.
    std::vector<int> rankStart(static_cast<std::size_t>(ranked.maxRank) + 2, 0);
    for (const int r : m_rank)
        ++rankStart[static_cast<std::size_t>(r) + 1];
    for (std::size_t r = 1; r < rankStart.size(); ++r)
        rankStart[r] += rankStart[r - 1];
    std::vector<int> position(n);
    for (const int horse : inPostOrder)
        position[static_cast<std::size_t>(horse)] = rankStart[static_cast<std::size_t>(m_rank[static_cast<std::size_t>(horse)])]++;

    ranked.sireAt.assign(n, kNoParent);
    ranked.damAt.assign(n, kNoParent);
    ranked.rankAt.assign(n, 0);
    ranked.horseAt.resize(n);
    auto positionOf = [&position](int horse) { return horse == kNoParent ? kNoParent : position[static_cast<std::size_t>(horse)]; };
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(position[i]);
        ranked.sireAt[at] = positionOf(m_horses[i].sire);
        ranked.damAt[at] = positionOf(m_horses[i].dam);
        ranked.rankAt[at] = m_rank[i];
        ranked.horseAt[at] = m_horses[i].id;
    }
    ranked.root = position[0];
    return ranked;
}
