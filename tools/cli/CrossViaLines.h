// The lines of --via under the cross lines of crosses and mating --crosses.
#pragma once

#include "HorseDatabase.h"
#include "Pedigree.h"

// VIA<TAB>NAME<TAB>NUMBER<TAB>SEX<TAB>OFFSPRING NAME<TAB>OFFSPRING NUMBER for
// each cross and offspring, then
// SIBLINGS<TAB>NAME1<TAB>NUMBER1<TAB>PATTERN1<TAB>NAME2<TAB>NUMBER2<TAB>PATTERN2
// for each pair of full siblings.
void PrintCrossVia(const CHorseDatabase& database, const CPedigree& pedigree);
