// The horses within G generations of one horse, as the coefficient of
// inbreeding needs them: gathered through a function that reads a horse's
// parents (so that nothing here depends on how records are read), checked for
// a horse that is its own ancestor, and put in order of rank.
#pragma once

#include "HorseRef.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The sire (in b0.pro) and the dam (in b1.pro) of a horse; record 0 for an unknown parent.
using ParentReader = std::function<std::pair<HorseRef, HorseRef>(const HorseRef&)>;

inline constexpr int kNoParent = -1;

// The cut ancestry put in order: ancestors before descendants, by rank (the
// longest line of known parents above a horse), the horse itself last.
// Parents are positions in that order, or kNoParent where unknown or beyond
// the cut.
struct RankedAncestry {
    std::vector<int> sireAt;
    std::vector<int> damAt;
    std::vector<int> rankAt;
    // The horse at each position; nothing for the root without a record.
    std::vector<std::optional<HorseRef>> horseAt;
    int root = 0;     // the horse's position
    int maxRank = 0;  // the deepest line: the width the exact sums need
};

class CAncestry {
public:
    // Gathers the horses within generations of a horse whose parents are sire
    // and dam (record 0 for unknown), breadth first, so that each horse is
    // met first in the lowest generation it appears in; only horses of a
    // generation below the cut have their parents read. self is the horse's
    // own identity, nothing for a horse without a record (a trial mating's
    // foal), which then can be no one's ancestor.
    CAncestry(std::optional<HorseRef> self, HorseRef sire, HorseRef dam, int generations,
              const ParentReader& readParents);

    // Distinct horses, the horse itself included.
    std::size_t Size() const { return m_horses.size(); }

    // A horse that is its own ancestor, by a depth-first walk from the horse:
    // an edge back into the path being walked. Also records the walk's order,
    // which OrderByRank needs.
    std::optional<HorseRef> FindOwnAncestor();

    // Only after FindOwnAncestor has found no one. Horses of one rank stand
    // together, in the order of the walk, which keeps the sweeps' shares
    // close in memory.
    RankedAncestry OrderByRank() const;

private:
    struct Horse {
        std::optional<HorseRef> id;
        int generation = 0;  // the lowest generation the horse appears in
        int sire = kNoParent;
        int dam = kNoParent;
    };

    std::vector<Horse> m_horses;      // the horse itself first
    std::vector<int> m_postOrder;     // horse -> position in the walk's post-order
    std::vector<int> m_rank;          // horse -> its rank
};
