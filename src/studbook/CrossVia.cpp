/*
 * Works out through which offspring each repeated ancestor of a pedigree comes, and which of its
 * horses are full siblings, and turns both into Shift-JIS text. Both searches go by slot
 * arithmetic on the pedigree's parallel arrays: slot 0 is the horse itself, odd slots are sires,
 * even ones dams, and the child of slot j is (j - 1) / 2. The crosses need the pedigree alone,
 * while the siblings also need the database for each horse's parents. The text functions take the
 * finished lists and look nothing up.
 */
#include "CrossVia.h"

#include "Crosses.h"
#include "ShiftJis.h"

#include <algorithm>
#include <map>
#include <utility>

bool CrossVia::Balanced() const
{
    const auto has = [this](char sex) {
        return std::any_of(offspring.begin(), offspring.end(), [sex](const CrossOffspring& o) { return o.sex == sex; });
    };
    return has('S') && has('D');
}

const CrossVia* FindCrossVia(const std::vector<CrossVia>& crosses, std::string_view name)
{
    const auto at = std::find_if(crosses.begin(), crosses.end(), [name](const CrossVia& c) { return c.name == name; });
    // The pointer leads into the caller's vector and holds until that vector is changed or
    // destroyed.
    return at == crosses.end() ? nullptr : &*at;
}

std::string OffspringText(const CrossVia& cross)
{
    std::string text;
    for (const CrossOffspring& offspring : cross.offspring)
        text += (text.empty() ? std::string() : FixedSjis("、")) + offspring.name +
                FixedSjis(offspring.sex == 'S' ? "(牡)" : offspring.sex == 'D' ? "(牝)" : "(本馬)");
    return text;
}

std::string FullSiblingsText(const std::vector<FullSiblings>& pairs)
{
    std::string text;
    for (const FullSiblings& pair : pairs)
        text += (text.empty() ? std::string() : FixedSjis("、")) + pair.first.name + FixedSjis(" と ") + pair.second.name;
    return text;
}

namespace {

std::size_t SlotsOf(const CPedigree& pedigree)
{
    // The shortest of the arrays sets the limit, so that a slot below it can be used as an index
    // into each of them.
    return std::min({static_cast<std::size_t>(SlotCountFor(pedigree.generations)), pedigree.names.size(),
                     pedigree.numbers.size(), pedigree.offsets.size(), pedigree.repeated.size()});
}

char SexOfSlot(int slot)
{
    if (slot == 0)
        return '-';
    return slot % 2 == 1 ? 'S' : 'D';
}

}  // namespace

std::vector<CrossVia> ComputeCrossVia(const CPedigree& pedigree)
{
    // The same walk as the crosses: a marked slot and the slots of its
    // parity that hold the same name.
    std::vector<CrossVia> result;
    const std::size_t n = SlotsOf(pedigree);
    const std::vector<std::string>& names = pedigree.names;
    // A copy of the marks, since each slot put into a cross is cleared below; a name marked in
    // slots 7 and 11 would otherwise give a second entry at 11.
    std::vector<std::uint8_t> pending(pedigree.repeated.begin(), pedigree.repeated.begin() + static_cast<long>(n));
    for (std::size_t i = 1; i < n; ++i) {
        if (pending[i] == 0)
            continue;
        CrossVia via;
        via.name = names[i];
        via.number = static_cast<std::int16_t>(pedigree.numbers[i]);
        // Steps of two keep the parity, so a sire is compared with sires and a dam with dams.
        for (std::size_t j = i; j < n; j += 2) {
            if (j != i && names[j] != names[i])
                continue;
            pending[j] = 0;
            // Slots 7 and 8 both give child 3, and slots 11 and 12 give child 5.
            const int child = (static_cast<int>(j) - 1) / 2;
            const std::string& childName = names[static_cast<std::size_t>(child)];
            // An offspring that is itself repeated counts once, at its first slot, so a cross may
            // end with a single line.
            const bool known = std::any_of(via.offspring.begin(), via.offspring.end(),
                                           [&](const CrossOffspring& o) { return o.name == childName; });
            if (!known)
                via.offspring.push_back(
                    {childName, pedigree.numbers[static_cast<std::size_t>(child)], child, SexOfSlot(child)});
        }
        result.push_back(std::move(via));
    }
    return result;
}

std::vector<FullSiblings> FindFullSiblings(const CHorseDatabase& database, const CPedigree& pedigree)
{
    struct Horse {
        FullSiblingHorse shown;
        std::string sireDigits, damDigits;
        std::pair<HorseRef, HorseRef> parents;
    };
    // Each name once, at its first slot, with every generation it stands in.
    std::vector<Horse> horses;
    std::map<std::string, std::size_t> byName;
    const std::size_t n = SlotsOf(pedigree);
    for (std::size_t slot = 1; slot < n; ++slot) {
        const HorseRef horse = HorseRef::AtOffset(CPedigree::SlotCategory(static_cast<int>(slot)), pedigree.offsets[slot]);
        if (horse.IsUnknown())
            continue;
        // The map holds an index and not a pointer, because horses may move its entries as it
        // grows.
        auto [at, added] = byName.emplace(pedigree.names[slot], horses.size());
        if (added) {
            Horse entry;
            entry.shown = {pedigree.names[slot], pedigree.numbers[slot], static_cast<int>(slot), {}};
            entry.parents = database.Parents(horse);
            horses.push_back(std::move(entry));
        }
        Horse& entry = horses[at->second];
        // Each appearance adds one digit to its side: generation 3 on the sire's side and 5 on the
        // dam's give "3" and "5", which become "3X5".
        const int generation = GenerationOfSlot(static_cast<int>(slot));
        (IsSireSide(static_cast<int>(slot)) ? entry.sireDigits : entry.damDigits) +=
            static_cast<char>('0' + generation);
    }
    for (Horse& horse : horses)
        horse.shown.pattern = MakeCrossPattern(horse.sireDigits, horse.damDigits);

    std::vector<FullSiblings> pairs;
    for (std::size_t i = 0; i < horses.size(); ++i) {
        const auto& [sire, dam] = horses[i].parents;
        if (sire.IsUnknown() || dam.IsUnknown())
            continue;
        // Starting after i gives each pair once, the earlier slot first: three full siblings A, B
        // and C give AB, AC and BC.
        for (std::size_t j = i + 1; j < horses.size(); ++j)
            if (horses[j].parents == horses[i].parents)
                pairs.push_back({horses[i].shown, horses[j].shown});
    }
    return pairs;
}
