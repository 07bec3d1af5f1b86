/*
 * Builds a pedigree by reading one record per slot, breadth first. BuildHorse and BuildFoal seed
 * slot 0 and both parents' offsets, ReadSlots fills the other slots while queueing further
 * offsets, and MarkRepeatedAncestors runs last because it compares finished names. The public
 * builders differ only in the topic and in the cap on generations. The slot functions work from
 * the slot number alone.
 */
#include "Pedigree.h"

#include "HorseName.h"
#include "ShiftJis.h"

#include <algorithm>
#include <bit>

using namespace record_layout;

namespace {

constexpr std::string_view kMatingSign = " × ";

void MarkRepeatedAncestors(CPedigree& pedigree)
{
    const std::size_t n = pedigree.names.size();
    pedigree.repeated.assign(n, 0);
    // Sires are compared with sires and dams with dams: slots of one parity.
    for (std::size_t i = 1; i < n; ++i) {
        // An earlier slot with this name has already marked the later ones, so another scan would
        // add nothing.
        if (pedigree.repeated[i] != 0)
            continue;
        const std::string& name = pedigree.names[i];
        // Unknown ancestors share one name without being one horse, so they never count as
        // repeats.
        if (name == kUnknownHorse)
            continue;
        for (std::size_t j = i + 2; j < n; j += 2) {
            if (pedigree.names[j] == name)
                pedigree.repeated[i] = pedigree.repeated[j] = 1;
        }
    }
}

// Fills the slots from firstSlot on, whose offsets are already there, each
// appending its parents' offsets until the last generation.
void ReadSlots(const CHorseDatabase& database, CPedigree& pedigree, int firstSlot)
{
    const int count = SlotCountFor(pedigree.generations);
    const int firstOfLast = SlotCountFor(pedigree.generations - 1);
    // offsets must hold 2 * slot + 1 entries whenever slot is reached, so that the appended pair
    // lands at 2 * slot + 1 and 2 * slot + 2. With 3 generations, slots 1 to 6 append the offsets
    // of slots 3 to 14, and slots 7 to 14 append none.
    for (int slot = firstSlot; slot < count; ++slot) {
        const Category category = CPedigree::SlotCategory(slot);
        const HorseRecord record = database.Record(HorseRef::AtOffset(category, pedigree.offsets[slot]));
        pedigree.names.push_back(PedigreeName(record.name));
        pedigree.numbers.push_back(static_cast<std::uint16_t>(record.displayNumber));
        if (slot < firstOfLast) {
            pedigree.offsets.push_back(record.sire.Offset());
            pedigree.offsets.push_back(record.dam.Offset());
        }
    }
}

CPedigree BuildHorse(const CHorseDatabase& database, HorseRef topic, int generations, int maxGenerations)
{
    CPedigree pedigree;
    pedigree.generations = std::clamp(generations, CPedigree::kMinGenerations, maxGenerations);
    const HorseRecord record = database.Record(topic);
    pedigree.names.push_back(PedigreeName(record.name));
    pedigree.numbers.push_back(static_cast<std::uint16_t>(record.displayNumber));
    pedigree.offsets = {topic.Offset(), record.sire.Offset(), record.dam.Offset()};
    ReadSlots(database, pedigree, 1);
    MarkRepeatedAncestors(pedigree);
    return pedigree;
}

CPedigree BuildFoal(const CHorseDatabase& database, std::uint32_t sireRecord, std::uint32_t damRecord, int generations,
                    int maxGenerations)
{
    CPedigree pedigree;
    pedigree.generations = std::clamp(generations, CPedigree::kMinGenerations, maxGenerations);
    pedigree.foal = true;
    // The foal has no record: its name follows from its parents'.
    pedigree.names.emplace_back();
    // Blank entries for slot 0 keep names and numbers indexed by slot while ReadSlots appends.
    pedigree.numbers.push_back(0);
    pedigree.offsets = {0, sireRecord * kRecordSize, damRecord * kRecordSize};
    ReadSlots(database, pedigree, 1);
    // Must follow ReadSlots, which supplies names[1] and names[2].
    pedigree.names[0] = pedigree.names[1] + FixedSjis(kMatingSign) + pedigree.names[2];
    MarkRepeatedAncestors(pedigree);
    return pedigree;
}

}  // namespace

int GenerationOfSlot(int slot)
{
    // Slot 6 gives bit_width(7) - 1 = 2; slot 0 would give 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::bit_width(static_cast<unsigned>(slot) + 1u)) - 1);
}

int IsSireSide(int slot)
{
    const int generation = GenerationOfSlot(slot);
    const int first = (1 << generation) - 1;
    // Generation 2 starts at slot 3, so slots 3 and 4 give 1, and 5 and 6 give 0. Slot 0 also
    // gives 1.
    return slot < first + (1 << (generation - 1)) ? 1 : 0;
}

CPedigree BuildPedigree(const CHorseDatabase& database, HorseRef topic, int generations)
{
    return BuildHorse(database, topic, generations, CPedigree::kMaxGenerations);
}

CPedigree BuildFoalPedigree(const CHorseDatabase& database, std::uint32_t sireRecord, std::uint32_t damRecord,
                            int generations)
{
    return BuildFoal(database, sireRecord, damRecord, generations, CPedigree::kMaxGenerations);
}

CPedigree BuildDeepPedigree(const CHorseDatabase& database, HorseRef topic, int generations)
{
    return BuildHorse(database, topic, generations, CPedigree::kMaxDeepGenerations);
}

CPedigree BuildDeepFoalPedigree(const CHorseDatabase& database, std::uint32_t sireRecord, std::uint32_t damRecord,
                                int generations)
{
    return BuildFoal(database, sireRecord, damRecord, generations, CPedigree::kMaxDeepGenerations);
}
