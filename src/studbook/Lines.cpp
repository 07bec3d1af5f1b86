#include "Lines.h"

#include <array>
#include <span>

namespace {

// The horses a walk has met, a bit per record of each file.
class CMetHorses {
public:
    explicit CMetHorses(const CHorseDatabase& database) : m_database(database) {}

    // Whether horse was met before; it is met from now on.
    bool Meet(HorseRef horse)
    {
        std::vector<bool>& met = m_met[CategoryIndex(horse.category)];
        if (met.empty())
            met.resize(m_database.RecordCount(horse.category) + 1);
        if (horse.record >= met.size())
            met.resize(horse.record + 1);
        const bool before = met[horse.record];
        met[horse.record] = true;
        return before;
    }

private:
    const CHorseDatabase& m_database;
    std::array<std::vector<bool>, 3> m_met;
};

std::uint32_t OffspringCount(const CHorseDatabase& database, Category file, std::int16_t number)
{
    if (file == Category::active)
        return 0;
    std::size_t count = 0;
    for (Category child : kCategories)
        count += database.Children(file, number, child).size();
    return static_cast<std::uint32_t>(count);
}

// A depth-first walk down one parent field: the horses of the opening file
// open into their children of that file, and in a female family each mare's
// stallions and active horses follow her daughters as leaves.
class CFamilyWalk {
public:
    CFamilyWalk(const CHorseDatabase& database, FamilyKind kind, std::uint32_t maxDepth)
        : m_database(database), m_met(database), m_maxDepth(maxDepth)
    {
        m_tree.kind = kind;
        m_opening = kind == FamilyKind::femaleFamily ? Category::broodmare : Category::stallion;
    }

    CFamilyTree Run(HorseRef root)
    {
        Open(AddNode(root, 0));
        while (!m_stack.empty()) {
            Frame& frame = m_stack.back();
            if (frame.next < frame.children.size()) {
                const HorseRef child{m_opening, frame.children[frame.next++]};
                // Open may grow the stack: frame is not used after it.
                Open(AddNode(child, m_tree.nodes[frame.node].depth + 1));
                continue;
            }
            const std::uint32_t node = frame.node;
            m_stack.pop_back();
            if (m_tree.kind == FamilyKind::femaleFamily)
                AddLeaves(node);
            m_tree.nodes[node].descendants = static_cast<std::uint32_t>(m_tree.nodes.size()) - node - 1;
        }
        return std::move(m_tree);
    }

private:
    struct Frame {
        std::uint32_t node;
        std::span<const std::uint16_t> children;
        std::size_t next;
    };

    std::uint32_t AddNode(HorseRef horse, std::uint32_t depth)
    {
        FamilyNode node;
        node.horse = horse;
        node.number = m_database.Record(horse).number;
        node.depth = depth;
        node.offspring = OffspringCount(m_database, horse.category, node.number);
        m_tree.nodes.push_back(node);
        return static_cast<std::uint32_t>(m_tree.nodes.size() - 1);
    }

    void Open(std::uint32_t index)
    {
        FamilyNode& node = m_tree.nodes[index];
        if (node.horse.category != m_opening || node.depth >= m_maxDepth)
            return;
        if (m_met.Meet(node.horse)) {
            node.repeated = true;
            return;
        }
        node.opened = true;
        m_stack.push_back({index, m_database.Children(m_opening, node.number, m_opening), 0});
    }

    void AddLeaves(std::uint32_t index)
    {
        const std::int16_t number = m_tree.nodes[index].number;
        const std::uint32_t depth = m_tree.nodes[index].depth + 1;
        for (Category file : {Category::stallion, Category::active})
            for (std::uint16_t record : m_database.Children(Category::broodmare, number, file))
                AddNode({file, record}, depth);
    }

    const CHorseDatabase& m_database;
    CMetHorses m_met;
    std::uint32_t m_maxDepth;
    Category m_opening = Category::broodmare;
    CFamilyTree m_tree;
    std::vector<Frame> m_stack;
};

}  // namespace

std::vector<HorseRef> TailLine(const CHorseDatabase& database, HorseRef horse, LineSide side)
{
    CMetHorses met(database);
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

CFamilyTree FemaleFamily(const CHorseDatabase& database, HorseRef mare, std::uint32_t maxDepth)
{
    return CFamilyWalk(database, FamilyKind::femaleFamily, maxDepth).Run(mare);
}

CFamilyTree SireLineTree(const CHorseDatabase& database, HorseRef stallion, std::uint32_t maxDepth)
{
    return CFamilyWalk(database, FamilyKind::sireLine, maxDepth).Run(stallion);
}
