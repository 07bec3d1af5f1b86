// The lines of --ancestors under the COI line of coi and mating.
#pragma once

#include "CoiShares.h"

// One line per common ancestor with a share,
// SHARE<TAB>CATEGORY<TAB>NUMBER<TAB>NAME<TAB>F, F with ten decimals.
void PrintCoiShares(const CHorseDatabase& database, const CoiShares& shares);
