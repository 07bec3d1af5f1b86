// How closely two horses of any category are related: their kinship f_ab,
// the coefficient of inbreeding that a foal of the two would have, and
// Wright's relationship R = 2 f_ab / sqrt((1 + F_a)(1 + F_b)), with each
// common ancestor's share of f_ab. The foal is taken as the coefficient and
// its shares take a trial mating's foal, over one generation more than the
// two horses are looked at, so that the figures agree with theirs exactly.
#pragma once

#include "CoiShares.h"
#include "StopRequest.h"

#include <optional>
#include <vector>

struct Relationship {
    // The generations looked at above the two horses; nothing for every
    // generation the files hold.
    std::optional<int> generations;
    // The foal's cut that answered it: generations + 1, or
    // CoiShares::kAllGenerations.
    int foalGenerations = 0;
    // A horse of either ancestry that is its own ancestor: then no figures.
    std::optional<HorseRef> ownAncestor;
    CBinaryFraction kinship;
    // The two horses' own coefficients over the same generations.
    CBinaryFraction inbreedingA;
    CBinaryFraction inbreedingB;
    double relationship = 0;
    // The common ancestors with a share of the kinship, by share descending,
    // then category, then record number; adding up to the kinship exactly.
    // The sire's side is a's, the dam's b's, each a generation further from
    // the foal than from the horse itself (see GenerationsFrom).
    std::vector<CoiShare> ancestors;
};

// Generations of a common ancestor from a and from b: 0 when it is the horse
// itself, 1 for a parent.
inline std::pair<int, int> GenerationsFrom(const CoiShare& share)
{
    return {share.nearestSire - 1, share.nearestDam - 1};
}

// generations 1 to CInbreeding::kMaxGenerations, or nothing for every
// generation (lines too deep for exact sums are summed in the coefficient's
// and the shares' fixed point). Throws CFileException when a record file is
// not open, CStopped when stop asks it to (the shares and the two horses'
// own coefficients ask it every few milliseconds).
Relationship ComputeRelationship(const CHorseDatabase& database, HorseRef a, HorseRef b,
                                 std::optional<int> generations, const StopRequest& stop = {});
