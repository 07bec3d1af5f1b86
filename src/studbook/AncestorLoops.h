// The horses that are their own ancestors: loops through the sire and dam
// fields of the stallion and broodmare files (an active horse is no one's
// parent, so no loop passes through one). A damaged or hand-made database may
// hold them; the builder refuses them.
#pragma once

#include "HorseDatabase.h"

#include <vector>

// Each loop once, its horses in order from a horse to its sire or dam and on,
// the last horse's parent being the first again. Throws CFileException when a
// record file is not open.
std::vector<std::vector<HorseRef>> FindAncestorLoops(const CHorseDatabase& database);

