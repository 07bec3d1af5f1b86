/*
 * Prints through which offspring each cross of a pedigree comes, then its pairs of full siblings,
 * all computed from the pedigree passed in.
 */
#include "CrossViaLines.h"

#include "CrossVia.h"
#include "ShiftJis.h"

#include <iostream>

void PrintCrossVia(const CHorseDatabase& database, const CPedigree& pedigree)
{
    for (const CrossVia& cross : ComputeCrossVia(pedigree))
        for (const CrossOffspring& offspring : cross.offspring)
            std::cout << "VIA\t" << SjisToUtf8(cross.name) << '\t' << cross.number << '\t' << offspring.sex << '\t'
                      << SjisToUtf8(offspring.name) << '\t' << static_cast<std::int16_t>(offspring.number) << '\n';
    // Unlike the crosses, this search also needs the database. Each pair makes one line, first
    // horse before second.
    for (const FullSiblings& pair : FindFullSiblings(database, pedigree)) {
        std::cout << "SIBLINGS";
        for (const FullSiblingHorse* horse : {&pair.first, &pair.second})
            std::cout << '\t' << SjisToUtf8(horse->name) << '\t' << static_cast<std::int16_t>(horse->number) << '\t'
                      << horse->pattern;
        std::cout << '\n';
    }
}
