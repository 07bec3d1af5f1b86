// The coefficients of many foals at once over every generation, for the
// kinship engine's callers in this folder: a pedigree numbered ancestors
// first, and the foals (both parents known) whose F is wanted. F of a foal
// is kinship(sire, dam) = A(sire, dam) / 2, read off the row of A of one of
// its parents; a popular sire's row serves all its foals, and up to 32 rows
// are walked at once.
#pragma once

#include "StopRequest.h"

#include <cstdint>
#include <vector>

struct SweepPedigree {
    static constexpr std::int32_t kNone = -1;
    // By node, every parent before its child; kNone for an unknown parent.
    const std::vector<std::int32_t>& sire;
    const std::vector<std::int32_t>& dam;
};

// Fills inbreeding[j] for every j of foals. The other nodes' entries are
// read as their F where they are an ancestor of a foal (0 for a horse with a
// parent unknown is always right; a foal's entry is written before any
// descendant's row needs it). Throws CStopped when stop asks it to, between
// batches, leaving the entries of the foals partly written.
void SweepMatings(const SweepPedigree& pedigree, const std::vector<std::int32_t>& foals,
                  std::vector<double>& inbreeding, const StopRequest& stop);

// D of a node from its parents' F: 1/2 - (F(sire) + F(dam)) / 4, 3/4 -
// F(parent) / 4 with one parent known, 1 with none.
double SamplingVariance(const SweepPedigree& pedigree, const std::vector<double>& inbreeding, std::size_t node);
