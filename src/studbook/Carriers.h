// The carriers of an ancestor: every horse of the chosen files whose pedigree
// G generations deep holds a given stallion or broodmare (the same record),
// with where it stands, written as the cross panel writes a cross.
#pragma once

#include "HorseDatabase.h"
#include "StopRequest.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct CarrierQuery {
    HorseRef ancestor;  // a stallion or a broodmare, record 1 on
    int generations = 5;  // clamped to CPedigree's 2..7
    std::array<bool, 3> files{true, true, true};  // by CategoryIndex
    // Only horses where the ancestor stands at least twice.
    bool crossOnly = false;
};

struct CarrierHorse {
    HorseRef horse;
    // "3", "3*4X5-5": the generations on the sire's side, then the dam's.
    std::string pattern;
    // The sum of BloodShareOf over the appearances, in hundredths of a per cent.
    std::uint32_t percent = 0;
    int appearances = 0;
    friend bool operator==(const CarrierHorse&, const CarrierHorse&) = default;
};

// By file (stallions, broodmares, active horses), each in record order. One
// pass down the children table from the ancestor, counting the lines of
// each length to every descendant; a loop in damaged files ends at the
// depth. Throws CFileException when a record file is not open, CStopped when
// stop asks it to (asked at each generation and every few thousand horses).
std::vector<CarrierHorse> FindCarriers(const CHorseDatabase& database, const CarrierQuery& query,
                                       const StopRequest& stop = {});

// The same answer from one pedigree built for every horse of the files: the
// reference the pass is checked and measured against.
std::vector<CarrierHorse> FindCarriersByPedigrees(const CHorseDatabase& database, const CarrierQuery& query);
