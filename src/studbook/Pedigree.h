// The pedigree of a horse, or of the foal of a stallion and a broodmare, as a
// value built from the database: slot 0 the topic, the sire of slot k at
// 2k + 1 (read from b0.pro) and its dam at 2k + 2 (from b1.pro).
#pragma once

#include "HorseDatabase.h"

#include <cstdint>
#include <string>
#include <vector>

struct CPedigree {
    static constexpr int kMinGenerations = 2;
    static constexpr int kMaxGenerations = 7;
    // The deep chart's builds go further; reports and crosses stay at kMaxGenerations.
    static constexpr int kMaxDeepGenerations = 9;

    int generations = 0;
    // A trial mating's foal: slot 0 is "SIRE × DAM" with offset and number 0.
    bool foal = false;
    // Names as a pedigree shows them (PedigreeName), display numbers, record offsets.
    std::vector<std::string> names;
    std::vector<std::uint16_t> numbers;
    std::vector<std::uint32_t> offsets;
    // 1 where a sire (dam) stands again at another sire (dam) slot, by name.
    std::vector<std::uint8_t> repeated;

    bool empty() const { return names.empty(); }
    // The file of the horse at slot: the topic's category for slot 0 of a horse.
    static Category SlotCategory(int slot) { return slot % 2 == 1 ? Category::stallion : Category::broodmare; }
};

// 2^(generations + 1) - 1.
constexpr int SlotCountFor(int generations)
{
    return (1 << (generations + 1)) - 1;
}
// 1 for slots 1 and 2, 2 for 3 to 6, and so on; slot 0 counts as 1.
int GenerationOfSlot(int slot);
// 1 when slot lies in its generation's first half, the sire's side.
int IsSireSide(int slot);

// generations is clamped to kMinGenerations..kMaxGenerations. Throws
// CFileException when a record file that it must read is not open.
CPedigree BuildPedigree(const CHorseDatabase& database, HorseRef topic, int generations);
// The foal of the stallion sire and the broodmare dam (records 0 for unknown).
CPedigree BuildFoalPedigree(const CHorseDatabase& database, std::uint32_t sireRecord, std::uint32_t damRecord,
                            int generations);
// The same for the deep chart: generations clamped to kMinGenerations..kMaxDeepGenerations.
CPedigree BuildDeepPedigree(const CHorseDatabase& database, HorseRef topic, int generations);
CPedigree BuildDeepFoalPedigree(const CHorseDatabase& database, std::uint32_t sireRecord, std::uint32_t damRecord,
                                int generations);
