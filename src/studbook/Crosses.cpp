/*
 * Gathers the slots of a pedigree that hold the same repeated ancestor into one entry, with the
 * summed blood share and the pattern of generations. ComputeCrosses clears its own copy of the
 * repeated marks as it counts slots, so a name is listed once per parity, at its lowest marked
 * slot. BloodShareOf gives each appearance's part, and MakeCrossPattern joins the digits collected
 * for the two sides.
 */
#include "Crosses.h"

#include <algorithm>
#include <array>

CCrossEntry::CCrossEntry(std::string name, std::int16_t number, std::uint16_t percent, std::string pattern)
    : m_name(std::move(name)), m_pattern(std::move(pattern)), m_percent(percent), m_number(number)
{
}

std::uint16_t BloodShareOf(int generation)
{
    return static_cast<std::uint16_t>(10000 / (1 << generation));
}

std::string MakeCrossPattern(const std::string& sireDigits, const std::string& damDigits)
{
    std::string pattern;
    for (size_t i = 0; i < sireDigits.size(); ++i) {
        if (i > 0)
            pattern += '*';
        pattern += sireDigits[i];
    }
    if (!sireDigits.empty() && !damDigits.empty())
        pattern += 'X';
    for (size_t i = 0; i < damDigits.size(); ++i) {
        if (i > 0)
            pattern += '-';
        pattern += damDigits[i];
    }
    return pattern;
}

std::vector<CCrossEntry> ComputeCrosses(const CPedigree& pedigree)
{
    std::vector<CCrossEntry> crosses;
    const std::vector<std::string>& names = pedigree.names;
    // The shortest of the arrays sets the bound, so a pedigree with fewer entries than its
    // generations call for is not read past its end.
    const size_t n = std::min({static_cast<size_t>(SlotCountFor(pedigree.generations)), names.size(),
                               pedigree.numbers.size(), pedigree.repeated.size()});
    std::vector<std::uint8_t> pending(pedigree.repeated.begin(), pedigree.repeated.begin() + static_cast<long>(n));
    for (size_t i = 1; i < n; ++i) {
        if (pending[i] == 0)
            continue;
        std::string sireDigits;
        std::string damDigits;
        std::uint16_t percent = 0;
        // Only slots of one parity are compared, as in the marking.
        for (size_t j = i; j < n; j += 2) {
            if (j != i && names[j] != names[i])
                continue;
            pending[j] = 0;
            const int slot = static_cast<int>(j);
            const int generation = GenerationOfSlot(slot);
            // Each share loses its fraction before it is added: the pattern 3*4X5-5 gives 1250 +
            // 625 + 312 + 312 = 2499.
            percent = static_cast<std::uint16_t>(percent + BloodShareOf(generation));
            (IsSireSide(slot) ? sireDigits : damDigits) += static_cast<char>('0' + generation);
        }
        crosses.emplace_back(names[i], static_cast<std::int16_t>(pedigree.numbers[i]), percent,
                             MakeCrossPattern(sireDigits, damDigits));
    }
    return crosses;
}
