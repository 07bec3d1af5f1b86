// The three ways of finding the coefficient of inbreeding of the last horse
// of a ranked ancestry; all give the same exact value where lines run up to
// kExactMaxRank deep, and the other two stay exact beyond.
#pragma once

#include "Ancestry.h"
#include "BinaryFraction.h"
#include "StopRequest.h"

// The deepest line that the common ancestors' method sums exactly; deeper
// ancestries are summed in 128-bit fixed point (InbreedingFixedPoint.h).
inline constexpr int kExactMaxRank = 126;

// Sums over the ancestors that the sire and the dam share, and needs the
// coefficients only of the parents among those (with several threads for a
// large ancestry). Where lines run deeper than 30 (overlapping generations),
// carries the kinships of the horses alive at once forward instead, when they
// fit in 48 MB. Exact up to lines kExactMaxRank deep. Throws CStopped when
// stop asks it to.
CBinaryFraction CommonAncestorCoefficient(const RankedAncestry& ancestry, const StopRequest& stop = {});

// Sweeps the shares of each horse of the ancestry over all its ancestors.
CBinaryFraction EveryAncestorCoefficient(const RankedAncestry& ancestry);

// The kinship of the sire and the dam by the pairwise recursion, memoised
// per pair: holds any depth, but its cost grows with the pairs of horses that
// meet.
CBinaryFraction PairwiseCoefficient(const RankedAncestry& ancestry);
