#include "AncestorLoops.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

enum class Mark : std::uint8_t { unseen, onPath, done };

}  // namespace

std::vector<std::vector<HorseRef>> FindAncestorLoops(const CHorseDatabase& database)
{
    return FindAncestorLoops(database.RecordCount(Category::stallion), database.RecordCount(Category::broodmare),
                             [&database](const HorseRef& horse) { return database.Parents(horse); });
}

std::vector<std::vector<HorseRef>> FindAncestorLoops(std::uint32_t stallions, std::uint32_t broodmares,
                                                     const ParentReader& readParents)
{
    // A depth-first walk with its own stack: a line of ancestors may be as
    // long as a file. A parent met while it is still on the path closes a loop.
    struct Step {
        HorseRef horse;
        std::pair<HorseRef, HorseRef> parents;
        int side = 0;  // the next parent to look at: 0 sire, 1 dam, 2 none left
    };
    std::array<std::vector<Mark>, 2> marks;
    marks[CategoryIndex(Category::stallion)].assign(stallions, Mark::unseen);
    marks[CategoryIndex(Category::broodmare)].assign(broodmares, Mark::unseen);
    auto markOf = [&](HorseRef horse) -> Mark& { return marks[CategoryIndex(horse.category)][horse.record]; };

    std::vector<std::vector<HorseRef>> loops;
    std::vector<Step> path;
    for (Category file : {Category::stallion, Category::broodmare}) {
        for (std::uint32_t root = 1; root < marks[CategoryIndex(file)].size(); ++root) {
            if (markOf({file, root}) != Mark::unseen)
                continue;
            markOf({file, root}) = Mark::onPath;
            path.push_back({{file, root}, readParents({file, root})});
            while (!path.empty()) {
                Step& top = path.back();
                if (top.side == 2) {
                    markOf(top.horse) = Mark::done;
                    path.pop_back();
                    continue;
                }
                const HorseRef parent = top.side++ == 0 ? top.parents.first : top.parents.second;
                // A parent beyond its file is none, as the readers take it.
                if (parent.IsUnknown() || parent.record >= marks[CategoryIndex(parent.category)].size())
                    continue;
                Mark& mark = markOf(parent);
                if (mark == Mark::unseen) {
                    mark = Mark::onPath;
                    path.push_back({parent, readParents(parent)});
                } else if (mark == Mark::onPath) {
                    const auto first = std::find_if(path.begin(), path.end(),
                                                    [&](const Step& step) { return step.horse == parent; });
                    std::vector<HorseRef>& loop = loops.emplace_back();
                    for (auto step = first; step != path.end(); ++step)
                        loop.push_back(step->horse);
                }
            }
        }
    }
    return loops;
}
