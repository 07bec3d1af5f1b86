#include "Relation.h"

#include "Ancestry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// The cut that takes in every horse of the foal's ancestry: the deepest
// line of known parents above it. Also finds a horse that is its own
// ancestor anywhere above a or b.
struct FoalDepth {
    int generations = 1;
    std::optional<HorseRef> ownAncestor;
};

FoalDepth DepthOfFoal(const CHorseDatabase& database, HorseRef a, HorseRef b)
{
    const ParentReader readParents = [&database](const HorseRef& horse) { return database.Parents(horse); };
    CAncestry ancestry(std::nullopt, a, b, std::numeric_limits<int>::max(), readParents);
    FoalDepth depth;
    depth.ownAncestor = ancestry.FindOwnAncestor();
    if (!depth.ownAncestor)
        depth.generations = std::max(1, ancestry.OrderByRank().maxRank);
    return depth;
}

// 1 + F as a double.
double OnePlus(const CBinaryFraction& coefficient)
{
    return 1.0 + coefficient.ToDouble();
}

}  // namespace

Relationship ComputeRelationship(const CHorseDatabase& database, HorseRef a, HorseRef b,
                                 std::optional<int> generations)
{
    Relationship result;
    if (generations) {
        result.generations = std::clamp(*generations, 1, CInbreeding::kMaxGenerations);
        result.foalGenerations = *result.generations + 1;
    }
    else {
        const FoalDepth depth = DepthOfFoal(database, a, b);
        if (depth.ownAncestor) {
            result.ownAncestor = depth.ownAncestor;
            return result;
        }
        if (depth.generations > CInbreeding::kMaxCutGenerations)
            throw std::length_error("lines run " + std::to_string(depth.generations) +
                                    " generations deep, more than the exact sums over every generation reach (" +
                                    std::to_string(CInbreeding::kMaxCutGenerations) + ")");
        result.foalGenerations = depth.generations;
    }
    const int parentGenerations = std::max(1, result.foalGenerations - 1);

    const CInbreeding::ParentReader readParents = [&database](const HorseRef& horse) {
        return database.Parents(horse);
    };
    auto coefficientOf = [&](HorseRef horse) {
        const auto [sire, dam] = database.Parents(horse);
        return CInbreeding(horse, sire, dam, parentGenerations, readParents);
    };
    const CInbreeding ofA = coefficientOf(a);
    if (!ofA.Coefficient()) {
        result.ownAncestor = ofA.OwnAncestor();
        return result;
    }
    result.inbreedingA = *ofA.Coefficient();
    if (b == a)
        result.inbreedingB = result.inbreedingA;
    else {
        const CInbreeding ofB = coefficientOf(b);
        if (!ofB.Coefficient()) {
            result.ownAncestor = ofB.OwnAncestor();
            return result;
        }
        result.inbreedingB = *ofB.Coefficient();
    }

    if (b == a && a.category == Category::active) {
        // An active horse is no one's parent, so the foal's ancestry would
        // hold it twice as two horses; with itself its kinship is (1 + F)/2,
        // all of it its own share, as a stallion's with itself comes out.
        CoiShare self;
        self.ancestor = a;
        self.number = database.Record(a).number;
        self.share = result.inbreedingA.HalfOfOnePlus();
        self.sireLines = self.damLines = 1;
        self.nearestSire = self.nearestDam = 1;
        self.blood = CBinaryFraction({std::uint64_t{1}}, 1);
        result.kinship = self.share;
        result.ancestors.push_back(std::move(self));
    }
    else {
        CoiShares shares = ComputeCoiShares(database, std::nullopt, a, b, result.foalGenerations);
        if (shares.ownAncestor) {
            result.ownAncestor = shares.ownAncestor;
            return result;
        }
        result.kinship = shares.coefficient;
        result.ancestors = std::move(shares.ancestors);
    }
    result.relationship =
        2.0 * result.kinship.ToDouble() / std::sqrt(OnePlus(result.inbreedingA) * OnePlus(result.inbreedingB));
    return result;
}
