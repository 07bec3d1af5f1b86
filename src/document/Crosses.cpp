/*
 * Builds the list of inbreeding crosses from the pedigree slots: for a repeated ancestor, its
 * summed blood share and a pattern of the generations it appears in. The slot number alone gives
 * the generation and the side of the pedigree. ComputeCrosses relies on the slot names, numbers
 * and repeat marks being filled beforehand, and it appends to m_crosses without emptying it, so
 * ClearCrosses has to come before a recomputation.
 */
#include "PedigreeDoc.h"

#include <algorithm>
#include <array>

CCrossEntry::CCrossEntry(std::string name, std::int16_t number, std::uint16_t percent, std::string pattern)
    : m_name(std::move(name)), m_pattern(std::move(pattern)), m_percent(percent), m_number(number)
{
}

namespace {

// Blood share of one occurrence in generation g: 10000 / 2^g, the fraction dropped.
std::uint16_t WeightOf(int generation)
{
    return static_cast<std::uint16_t>(10000 / (1 << generation));
}

}  // namespace

int CPedigreeDoc::GenerationOfSlot(int slot)
{
    // First slots of generations 2 to 7; anything below 3 counts as generation 1. Slot 12 passes 3
    // and 7, which gives 1 + 2 = 3.
    constexpr std::array<int, 6> kFirstSlots = {3, 7, 15, 31, 63, 127};
    return 1 + static_cast<int>(std::count_if(kFirstSlots.begin(), kFirstSlots.end(),
                                              [slot](int first) { return slot >= first; }));
}

int CPedigreeDoc::IsSireSide(int slot)
{
    const int generation = GenerationOfSlot(slot);
    // Generation g starts at slot 2^g - 1, and its first half is the sire's side. In generation 3
    // that is slots 7 to 10, with 11 to 14 on the dam's side.
    const int first = (1 << generation) - 1;
    return slot < first + (1 << (generation - 1)) ? 1 : 0;
}

std::string CPedigreeDoc::MakeCrossPattern(const std::string& sireDigits, const std::string& damDigits)
{
    // Digits "34" and "5" give "3*4X5"; with one side empty there is no X, so "" and "45" give
    // "4-5".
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

void CPedigreeDoc::ComputeCrosses()
{
    const size_t n = std::min({static_cast<size_t>(SlotCountFor(m_generations)), m_slotNames.size(),
                               m_slotNumbers.size(), m_slotRepeated.size()});
    // A working copy of the marks, cleared as occurrences are counted, so that a name already
    // reported is not started again from a later slot.
    std::vector<std::uint8_t> pending(m_slotRepeated.begin(), m_slotRepeated.begin() + static_cast<long>(n));
    for (size_t i = 1; i < n; ++i) {
        if (pending[i] == 0)
            continue;
        std::string sireDigits;
        std::string damDigits;
        std::uint16_t percent = 0;
        // Only slots of one parity are compared, as in the marking.
        for (size_t j = i; j < n; j += 2) {
            if (j != i && m_slotNames[j] != m_slotNames[i])
                continue;
            // A matching name counts even where its own slot was not marked.
            pending[j] = 0;
            const int slot = static_cast<int>(j);
            const int generation = GenerationOfSlot(slot);
            // Hundredths of a per cent: slots 8 and 24 with one name lie in generations 3 and 4,
            // so 1250 + 625 = 1875, or 18.75%, with the pattern "3X4".
            percent = static_cast<std::uint16_t>(percent + WeightOf(generation));
            (IsSireSide(slot) ? sireDigits : damDigits) += static_cast<char>('0' + generation);
        }
        m_crosses.push_back(std::make_unique<CCrossEntry>(m_slotNames[i], static_cast<std::int16_t>(m_slotNumbers[i]),
                                                          percent, MakeCrossPattern(sireDigits, damDigits)));
    }
}

void CPedigreeDoc::ClearCrosses()
{
    while (!m_crosses.empty())
        m_crosses.pop_back();
}
