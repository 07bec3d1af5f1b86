/*
 * Groups the pedigree's slots by the record standing in each, then turns every group of two or
 * more into a repeated ancestor. Groups keep the order of first appearance, so an ancestor's index
 * follows its first slot, and the map serves only to find a group. Slot 0, the topic, is left out
 * of the grouping.
 */
#include "RepeatedAncestors.h"

#include "Crosses.h"

#include <unordered_map>

RepeatedAncestors FindRepeatedAncestors(const CPedigree& pedigree)
{
    const std::size_t n = pedigree.offsets.size();
    // The slots of each record, a sire's and a dam's record apart, in the
    // order the records first stand.
    std::unordered_map<std::uint64_t, std::size_t> groupOfKey;
    std::vector<std::vector<int>> groups;
    for (std::size_t slot = 1; slot < n; ++slot) {
        const std::uint32_t offset = pedigree.offsets[slot];
        if (offset == 0)
            continue;
        // The parity of the slot fills the lowest bit, because equal offsets may belong to
        // different record files: offset 40 gives 81 in slot 1 but 80 in slot 2.
        const std::uint64_t key = (std::uint64_t{offset} << 1) | (slot % 2);
        const auto [it, added] = groupOfKey.try_emplace(key, groups.size());
        if (added)
            groups.emplace_back();
        groups[it->second].push_back(static_cast<int>(slot));
    }

    RepeatedAncestors result;
    result.indexOfSlot.assign(n, -1);
    for (const std::vector<int>& slots : groups) {
        if (slots.size() < 2)
            continue;
        const int first = slots.front();
        std::string sireDigits;
        std::string damDigits;
        // Generations 3 and 4 on the sire side and 5 on the other give "34" and "5".
        for (int slot : slots)
            (IsSireSide(slot) ? sireDigits : damDigits) += static_cast<char>('0' + GenerationOfSlot(slot));
        const int index = static_cast<int>(result.ancestors.size());
        for (int slot : slots)
            result.indexOfSlot[static_cast<std::size_t>(slot)] = index;
        const auto at = static_cast<std::size_t>(first);
        result.ancestors.push_back({HorseRef::AtOffset(CPedigree::SlotCategory(first), pedigree.offsets[at]),
                                    at < pedigree.names.size() ? pedigree.names[at] : std::string(),
                                    at < pedigree.numbers.size() ? pedigree.numbers[at] : std::uint16_t{0},
                                    MakeCrossPattern(sireDigits, damDigits), slots});
    }
    return result;
}
