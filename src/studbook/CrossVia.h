// Through whom each cross of a pedigree comes, and the full siblings standing
// in it. A cross is an ancestor standing more than once; its offspring in the
// pedigree are the horses of the next generation down on each line where it
// stands. Two different horses of the pedigree with the same known sire and
// dam are full siblings: the same blood again, though neither is repeated.
#pragma once

#include "HorseDatabase.h"
#include "Pedigree.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CrossOffspring {
    std::string name;  // as the pedigree shows it
    std::uint16_t number = 0;
    int slot = 0;  // its first slot under the cross
    // 'S' standing in a sire's place, 'D' in a dam's; '-' for the topic.
    char sex = '-';
};

struct CrossVia {
    std::string name;
    std::int16_t number = 0;
    // The distinct offspring, told apart by name, by the slot they stand in.
    std::vector<CrossOffspring> offspring;

    // The number of distinct offspring: 2 or more is "through different offspring".
    int Lines() const { return static_cast<int>(offspring.size()); }
    // A son and a daughter among them.
    bool Balanced() const;
};

struct FullSiblingHorse {
    std::string name;
    std::uint16_t number = 0;
    int firstSlot = 0;
    std::string pattern;  // as the cross list writes one: "4", "3X5"
};

struct FullSiblings {
    FullSiblingHorse first;  // the one standing first in slot order
    FullSiblingHorse second;
};

// The cross of that name (as the pedigree shows it), or nothing.
const CrossVia* FindCrossVia(const std::vector<CrossVia>& crosses, std::string_view name);
// The offspring as a list shows them, Shift-JIS: "North Ember(牡)、Ivory
// Countess(牝)", (本馬) for the horse itself.
std::string OffspringText(const CrossVia& cross);
// The pairs, Shift-JIS: "Merry Thistle と Noble Beacon、..."; empty for none.
std::string FullSiblingsText(const std::vector<FullSiblings>& pairs);

// One entry per cross of ComputeCrosses(pedigree), in its order.
std::vector<CrossVia> ComputeCrossVia(const CPedigree& pedigree);
// Every pair of different names of the pedigree (slot 0 and the unknown horse
// aside) whose records have the same sire and the same dam, both records
// there; by the first one's first slot, then the second's. Throws
// CFileException when a record file is not open.
std::vector<FullSiblings> FindFullSiblings(const CHorseDatabase& database, const CPedigree& pedigree);
