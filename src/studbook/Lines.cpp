#include "Lines.h"

#include <span>

namespace {

// The horses of one file that a walk has met, a bit per record.
class CMetHorses {
public:
    CMetHorses(const CHorseDatabase& database, Category file)
        : m_file(file), m_bits((database.RecordCount(file) + 64) / 64, 0)
    {
    }

    // Whether horse was met before; it is met from now on. Horses of another
    // file, and records past the file's end (which read as all zeros), count
    // as never met.
    bool Meet(HorseRef horse)
    {
        const std::size_t word = horse.record / 64;
        if (horse.category != m_file || word >= m_bits.size())
            return false;
        const std::uint64_t bit = std::uint64_t{1} << (horse.record % 64);
        const bool before = (m_bits[word] & bit) != 0;
        m_bits[word] |= bit;
        return before;
    }

private:
    Category m_file;
    std::vector<std::uint64_t> m_bits;
};

// An open horse of a walk: its node, its number and the children of the
// opening file still to go.
struct OpenHorse {
    std::uint32_t node;
    std::int16_t number;
    const std::uint16_t* next;
    const std::uint16_t* end;
};

// A depth-first walk down one parent field: the horses of the opening file
// open into their children of that file, and in a female family each mare's
// stallions and active horses follow her daughters as leaves. The tree is
// written as it is walked, into one array and a stack of open horses.
CFamilyTree WalkFamily(const CHorseDatabase& database, HorseRef root, FamilyKind kind, std::uint32_t maxDepth,
                       const StopRequest& stop)
{
    const Category opening = kind == FamilyKind::femaleFamily ? Category::broodmare : Category::stallion;
    CMetHorses met(database, opening);
    CFamilyTree tree;
    tree.kind = kind;
    std::vector<FamilyNode>& nodes = tree.nodes;
    // Room for every horse a tree can hold without damaged data: the array
    // never moves, and only the part written is ever given memory.
    std::size_t room = database.RecordCount(opening) + 1;
    if (kind == FamilyKind::femaleFamily)
        room += database.RecordCount(Category::stallion) + database.RecordCount(Category::active);
    nodes.reserve(room);
    std::vector<OpenHorse> stack;

    const auto add = [&nodes](HorseRef horse, std::uint32_t depth) {
        // Field by field: a whole value built aside and copied in stalls the
        // store of every horse.
        FamilyNode& node = nodes.emplace_back();
        node.horse = horse;
        node.depth = depth;
    };
    // Opens the last node added when it is of the opening file, not too deep
    // and not met before.
    const auto open = [&]() {
        const auto index = static_cast<std::uint32_t>(nodes.size() - 1);
        FamilyNode& node = nodes.back();
        if (node.horse.category != opening)
            return;
        const std::int16_t number = database.Number(node.horse);
        const std::span<const std::uint16_t> children = database.Children(opening, number, opening);
        if (kind == FamilyKind::sireLine)
            node.offspring = static_cast<std::uint32_t>(
                children.size() + database.Children(Category::stallion, number, Category::broodmare).size() +
                database.Children(Category::stallion, number, Category::active).size());
        if (node.depth >= maxDepth)
            return;
        if (met.Meet(node.horse)) {
            node.repeated = true;
            return;
        }
        node.opened = true;
        stack.push_back({index, number, children.data(), children.data() + children.size()});
    };

    add(root, 0);
    open();
    constexpr std::size_t kStopEvery = 4096;
    for (std::size_t step = 0; !stack.empty(); ++step) {
        if (step % kStopEvery == 0)
            ThrowIfStopped(stop);
        OpenHorse& top = stack.back();
        const std::uint32_t depth = nodes[top.node].depth + 1;
        if (top.next != top.end) {
            add({opening, *top.next++}, depth);
            open();  // may grow the stack: top is not used after it
            continue;
        }
        const OpenHorse done = top;
        stack.pop_back();
        if (kind == FamilyKind::femaleFamily) {
            for (Category file : {Category::stallion, Category::active})
                for (std::uint16_t record : database.Children(Category::broodmare, done.number, file))
                    add({file, record}, depth);
        }
        nodes[done.node].descendants = static_cast<std::uint32_t>(nodes.size()) - done.node - 1;
    }
    return tree;
}

}  // namespace

std::vector<HorseRef> TailLine(const CHorseDatabase& database, HorseRef horse, LineSide side)
{
    CMetHorses met(database, side == LineSide::sire ? Category::stallion : Category::broodmare);
    std::vector<HorseRef> line{horse};
    met.Meet(horse);
    for (;;) {
        const auto [sire, dam] = database.Parents(line.back());
        const HorseRef parent = side == LineSide::sire ? sire : dam;
        if (parent.IsUnknown() || met.Meet(parent))
            return line;
        line.push_back(parent);
    }
}

std::vector<std::uint32_t> CFamilyTree::ChildrenOf(std::uint32_t node) const
{
    std::vector<std::uint32_t> children;
    const std::uint32_t end = node + 1 + nodes.at(node).descendants;
    for (std::uint32_t child = node + 1; child < end; child += nodes[child].descendants + 1)
        children.push_back(child);
    return children;
}

CFamilyTree FemaleFamily(const CHorseDatabase& database, HorseRef mare, std::uint32_t maxDepth, const StopRequest& stop)
{
    return WalkFamily(database, mare, FamilyKind::femaleFamily, maxDepth, stop);
}

CFamilyTree SireLineTree(const CHorseDatabase& database, HorseRef stallion, std::uint32_t maxDepth,
                         const StopRequest& stop)
{
    return WalkFamily(database, stallion, FamilyKind::sireLine, maxDepth, stop);
}
