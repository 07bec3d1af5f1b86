// The display names of the stallions' and the broodmares' records numbered,
// the same number for the same name within a file, as the crosses compare
// them: the planner finds a foal's crosses by these numbers without forming
// a name. Built once per open stud book (it reads every name); read-only
// afterwards.
#pragma once

#include "HorseDatabase.h"

#include <array>
#include <cstdint>
#include <vector>

class CCrossNames {
public:
    // Throws CFileException when b0.pro or b1.pro is not open.
    explicit CCrossNames(const CHorseDatabase& database);

    // The number of the horse's display name in its file (a stallion or a broodmare).
    std::uint32_t Of(HorseRef horse) const { return m_numbers[CategoryIndex(horse.category)][horse.record]; }
    // How many distinct names the file holds: the numbers run from 0 to this.
    std::uint32_t Count(Category file) const { return m_count[CategoryIndex(file)]; }
    // The unknown horse's name, which is never a cross.
    bool IsUnknownHorse(Category file, std::uint32_t name) const { return m_unknown[CategoryIndex(file)] == name; }

private:
    static constexpr std::uint32_t kNoName = 0xFFFFFFFF;
    std::array<std::vector<std::uint32_t>, 2> m_numbers;  // by record
    std::array<std::uint32_t, 2> m_count{};
    std::array<std::uint32_t, 2> m_unknown{kNoName, kNoName};  // the unknown horse's name number
};
