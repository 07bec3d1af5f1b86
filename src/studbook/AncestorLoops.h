// The horses that are their own ancestors: loops through the sire and dam
// fields of the stallion and broodmare files (an active horse is no one's
// parent, so no loop passes through one). A damaged or hand-made database may
// hold them; the builder refuses them.
#pragma once

#include "Ancestry.h"
#include "HorseDatabase.h"

#include <cstdint>
#include <vector>

// Each loop once, its horses in order from a horse to its sire or dam and on,
// the last horse's parent being the first again: over records 1 to
// stallions - 1 and 1 to broodmares - 1, whose parents come from readParents
// (record 0 for unknown), so that the database builder checks what it is
// about to write the same way.
std::vector<std::vector<HorseRef>> FindAncestorLoops(std::uint32_t stallions, std::uint32_t broodmares,
                                                     const ParentReader& readParents);

// The same over the database's files. Throws CFileException when a record
// file is not open.
std::vector<std::vector<HorseRef>> FindAncestorLoops(const CHorseDatabase& database);

