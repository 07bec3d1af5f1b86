// Where a horse's coefficient of inbreeding comes from: each common
// ancestor's share of F over G generations, Wright's way. Every pair of lines
// from the sire and from the dam that first meet at an ancestor A adds
// (1/2)^(n1 + n2 + 1) (1 + F_A) to A's share, so the shares add up to the
// coefficient exactly. Over the same ancestry as CInbreeding: the horses
// within G generations, those met first below G with their parents.
#pragma once

#include "HorseDatabase.h"
#include "Inbreeding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CoiShare {
    HorseRef ancestor;
    std::int16_t number = 0;  // the record's number
    CBinaryFraction share;
    // The lines from the sire's and from the dam's side within G generations,
    // and the nearest generation on each (0 for none).
    std::uint64_t sireLines = 0;
    std::uint64_t damLines = 0;
    int nearestSire = 0;
    int nearestDam = 0;
    // The sum over those lines of 2^-generation.
    CBinaryFraction blood;

    // "3S x 4D", or "3S" or "4D" for one side.
    std::string NearestText() const;
};

struct CoiShares {
    int generations = 0;
    // A horse of the ancestry that is its own ancestor: then no shares.
    std::optional<HorseRef> ownAncestor;
    // The sum of the shares: the coefficient.
    CBinaryFraction coefficient;
    // The common ancestors with a share, by share descending, then
    // category, then record number.
    std::vector<CoiShare> ancestors;
};

// The shares for the horse whose parents are sire and dam (record 0 for
// unknown) over generations (1 to 30). self is the horse's own record,
// nothing for a trial mating's foal. Throws CFileException when a record
// file is not open, std::length_error for an ancestry whose lines are too
// long for the widest sums (far beyond any stud book's).
CoiShares ComputeCoiShares(const CHorseDatabase& database, std::optional<HorseRef> self, HorseRef sire,
                           HorseRef dam, int generations);
CoiShares ComputeCoiSharesOf(const CHorseDatabase& database, HorseRef horse, int generations);
