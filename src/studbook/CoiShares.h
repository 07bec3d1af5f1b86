// Where a horse's coefficient of inbreeding comes from: each common
// ancestor's share of F over G generations, Wright's way. Every pair of lines
// from the sire and from the dam that first meet at an ancestor A adds
// (1/2)^(n1 + n2 + 1) (1 + F_A) to A's share, so the shares add up to the
// coefficient exactly. Over the same ancestry as CInbreeding: the horses
// within G generations, those met first below G with their parents.
#pragma once

#include "HorseDatabase.h"
#include "Inbreeding.h"
#include "StopRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CoiShare {
    HorseRef ancestor;
    std::int16_t number = 0;  // the record's number
    CBinaryFraction share;
    // The lines from the sire's and from the dam's side within G generations
    // (at most 2^64 - 1: over every generation of a deep book they run
    // further), and the nearest generation on each (0 for none).
    std::uint64_t sireLines = 0;
    std::uint64_t damLines = 0;
    int nearestSire = 0;
    int nearestDam = 0;
    // The blood of the lines as the cross panel and the carrier search add
    // it up: each line's BloodShareOf, in hundredths of a per cent (624 for
    // 5X5).
    std::uint64_t bloodHundredths = 0;

    // "3S x 4D", or "3S" or "4D" for one side.
    std::string NearestText() const;
};

struct CoiShares {
    // As generations: the whole ancestry, without a cut.
    static constexpr int kAllGenerations = 1 << 30;

    int generations = 0;
    // A horse of the ancestry that is its own ancestor: then no shares.
    std::optional<HorseRef> ownAncestor;
    // The sum of the shares: the coefficient.
    CBinaryFraction coefficient;
    // Whether the sums were exact, or kept in the wide fixed point that
    // lines too deep for exact sums use (see CoiSharesWidth).
    bool exact = true;
    // The common ancestors with a share, by share descending, then
    // category, then record number.
    std::vector<CoiShare> ancestors;
};

// How the shares are summed. Exact binary fractions need 4 d + 5 bits for
// lines d generations deep, which a stud book of overlapping generations
// (a sire from any of the thirty years before) runs into within 30
// generations; past 256 bits the sums are kept in a fixed point of 126
// fraction bits instead, whose error on a share is far below the ten
// decimals printed. There an ancestor whose share is below 2^-86 is not
// listed. fixedPoint forces the fixed point, so that it can be checked
// against the exact sums where both run.
enum class CoiSharesWidth { byDepth, fixedPoint };

// The shares for the horse whose parents are sire and dam (record 0 for
// unknown) over generations (1 to 30, or kAllGenerations). self is the horse's own record,
// nothing for a trial mating's foal. Throws CFileException when a record
// file is not open, CStopped when stop asks it to.
CoiShares ComputeCoiShares(const CHorseDatabase& database, std::optional<HorseRef> self, HorseRef sire,
                           HorseRef dam, int generations, const StopRequest& stop = {},
                           CoiSharesWidth width = CoiSharesWidth::byDepth);
CoiShares ComputeCoiSharesOf(const CHorseDatabase& database, HorseRef horse, int generations,
                             const StopRequest& stop = {});
