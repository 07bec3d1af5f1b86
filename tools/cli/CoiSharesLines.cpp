/*
 * Prints shares in the order they arrive, without sorting, and turns stored Shift-JIS names into
 * UTF-8 at the moment of output.
 */
#include "CoiSharesLines.h"

#include "HorseName.h"
#include "ShiftJis.h"

#include <iostream>

void PrintCoiShares(const CHorseDatabase& database, const CoiShares& shares)
{
    for (const CoiShare& share : shares.ancestors)
        std::cout << "SHARE\t" << CategoryIndex(share.ancestor.category) << '\t' << share.number << '\t'
                  << SjisToUtf8(PedigreeName(database.StoredName(share.ancestor))) << '\t' << share.share.Decimal(10)
                  << '\n';
}
