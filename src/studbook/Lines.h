// Where a horse comes from and what a family produced: the tail-male and
// tail-female lines of a horse (父系, 牝系), the female family of a broodmare
// (牝系図) and the sire line of a stallion (父系図), all read from the
// database's parents and children tables. Pure functions of the read-only
// database; they know no topic and no window.
#pragma once

#include "HorseDatabase.h"
#include "StopRequest.h"

#include <cstdint>
#include <limits>
#include <vector>

enum class LineSide { sire, dam };

// Generation 0 the horse, then its sire (dam), the sire's sire (dam's dam)
// and so on while the file names a parent that a record bears. A horse met a
// second time, which only damaged data can hold, ends the line before it.
std::vector<HorseRef> TailLine(const CHorseDatabase& database, HorseRef horse, LineSide side);

// One horse of a family tree, in depth-first order.
struct FamilyNode {
    HorseRef horse;
    std::uint32_t depth = 0;
    // The nodes under this one: the horses of its family as the tree shows them.
    std::uint32_t descendants = 0;
    // In a sire line, the stallion's offspring in the three files; 0 in a
    // female family.
    std::uint32_t offspring = 0;
    // Opened already higher up or earlier (damaged data): shown, not opened again.
    bool repeated = false;
    // Whether the tree opened it: it is of the kind that opens, met for the
    // first time and above the depth limit.
    bool opened = false;
};

enum class FamilyKind { femaleFamily, sireLine };

struct CFamilyTree {
    static constexpr std::uint32_t kWholeTree = std::numeric_limits<std::uint32_t>::max();

    FamilyKind kind = FamilyKind::femaleFamily;
    // Depth first: node 0 the root; a node's subtree follows it, its
    // children in the order the family lists them.
    std::vector<FamilyNode> nodes;

    // The indexes of a node's children, in order.
    std::vector<std::uint32_t> ChildrenOf(std::uint32_t node) const;
};

// The female family of a broodmare: her offspring in all three files (the
// records whose dam field holds her number), broodmares first, then
// stallions, then active horses, each group in file order; every broodmare
// among them opens into her own offspring the same way. Nodes at maxDepth are
// listed but not opened. Another horse than a broodmare is a tree of one.
// Both throw CStopped when stop asks them to (every few thousand horses).
CFamilyTree FemaleFamily(const CHorseDatabase& database, HorseRef mare,
                         std::uint32_t maxDepth = CFamilyTree::kWholeTree, const StopRequest& stop = {});
// The sire line of a stallion: his sons that are stallions, each opening into
// his own stallion sons, in file order.
CFamilyTree SireLineTree(const CHorseDatabase& database, HorseRef stallion,
                         std::uint32_t maxDepth = CFamilyTree::kWholeTree, const StopRequest& stop = {});
