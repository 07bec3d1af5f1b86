// The coefficient of inbreeding of an ancestry whose lines run too deep for
// exact binary fractions of a sensible width: the same sum over the common
// ancestors, in 128-bit fixed point with 126 fraction bits. Memory stays
// linear in the ancestry and the time is that of one sweep per parent of a
// common ancestor, whatever the depth.
#pragma once

#include "Ancestry.h"
#include "BinaryFraction.h"
#include "StopRequest.h"

// Every halving and product is cut to 126 fraction bits, an error of at most
// 2^-126 each; over the at most 65,534 horses of an ancestry they stay tens
// of decimal places below the tenth printed. Throws CStopped when stop asks
// it to.
CBinaryFraction FixedPointCoefficient(const RankedAncestry& ancestry, const StopRequest& stop = {});
