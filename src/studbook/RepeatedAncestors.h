// The ancestors that stand more than once in a pedigree, told apart by their
// records: a sire and a dam are never the same horse, even of one name. Each
// gets an index of its own, in the order of the slot where it first stands,
// which the deep chart turns into its colour.
#pragma once

#include "HorseRef.h"
#include "Pedigree.h"

#include <cstdint>
#include <string>
#include <vector>

struct RepeatedAncestor {
    HorseRef horse;  // in the stallion file for a sire, the broodmare file for a dam
    std::string name;  // as the pedigree shows it (Shift-JIS)
    std::uint16_t number = 0;
    // Where it stands, as the cross panel writes it: "3*4X5-5".
    std::string pattern;
    std::vector<int> slotsStanding;  // ascending
};

struct RepeatedAncestors {
    std::vector<RepeatedAncestor> ancestors;
    // For every slot of the pedigree the index in ancestors of the horse
    // standing there, or -1: the topic, an unknown horse, a horse standing once.
    std::vector<int> indexOfSlot;
};

RepeatedAncestors FindRepeatedAncestors(const CPedigree& pedigree);
