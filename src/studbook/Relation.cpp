#include "Relation.h"

#include <algorithm>
#include <cmath>
#include <future>

namespace {

// 1 + F as a double.
double OnePlus(const CBinaryFraction& coefficient)
{
    return 1.0 + coefficient.ToDouble();
}

}  // namespace

Relationship ComputeRelationship(const CHorseDatabase& database, HorseRef a, HorseRef b,
                                 std::optional<int> generations, const StopRequest& stop)
{
    Relationship result;
    if (generations) {
        result.generations = std::clamp(*generations, 1, CInbreeding::kMaxGenerations);
        result.foalGenerations = *result.generations + 1;
    }
    else
        result.foalGenerations = CoiShares::kAllGenerations;
    const int parentGenerations = generations ? *result.generations : CoiShares::kAllGenerations;

    // The two horses' own coefficients take about as long as the shares of
    // the foal: they are found on threads of their own meanwhile. Each reads
    // the database only, which any number of threads may do at once. A
    // shallow cut is done sooner than a thread starts. They take the stop
    // request as the shares do: a stopped shares' computation leaves the
    // futures to wait for them, which then is a matter of milliseconds.
    auto coefficientOf = [&database, parentGenerations, &stop](HorseRef horse) {
        const CInbreeding::ParentReader readParents = [&database](const HorseRef& h) { return database.Parents(h); };
        const auto [sire, dam] = database.Parents(horse);
        return CInbreeding(horse, sire, dam, parentGenerations, readParents, CInbreeding::Method::commonAncestors,
                           stop);
    };
    constexpr int kThreadsFrom = 10;
    const std::launch launch = parentGenerations >= kThreadsFrom ? std::launch::async : std::launch::deferred;
    std::future<CInbreeding> ofA = std::async(launch, coefficientOf, a);
    std::future<CInbreeding> ofB;
    if (b != a)
        ofB = std::async(launch, coefficientOf, b);
    const bool selfOfActive = b == a && a.category == Category::active;
    CoiShares shares;
    if (!selfOfActive)
        shares = ComputeCoiShares(database, std::nullopt, a, b, result.foalGenerations, stop);
    const CInbreeding inbreedingA = ofA.get();
    const std::optional<CInbreeding> inbreedingB = ofB.valid() ? std::optional<CInbreeding>(ofB.get()) : std::nullopt;
    for (const CInbreeding* own : {&inbreedingA, inbreedingB ? &*inbreedingB : nullptr})
        if (own != nullptr && !own->Coefficient()) {
            result.ownAncestor = own->OwnAncestor();
            return result;
        }
    if (shares.ownAncestor) {
        result.ownAncestor = shares.ownAncestor;
        return result;
    }
    result.inbreedingA = *inbreedingA.Coefficient();
    result.inbreedingB = inbreedingB ? *inbreedingB->Coefficient() : result.inbreedingA;

    if (selfOfActive) {
        // An active horse is no one's parent, so the foal's ancestry would
        // hold it twice as two horses; with itself its kinship is (1 + F)/2,
        // all of it its own share, as a stallion's with itself comes out.
        CoiShare self;
        self.ancestor = a;
        self.number = database.Record(a).number;
        self.share = result.inbreedingA.HalfOfOnePlus();
        self.sireLines = self.damLines = 1;
        self.nearestSire = self.nearestDam = 1;
        result.kinship = self.share;
        result.ancestors.push_back(std::move(self));
    }
    else {
        result.kinship = shares.coefficient;
        result.ancestors = std::move(shares.ancestors);
    }
    result.relationship =
        2.0 * result.kinship.ToDouble() / std::sqrt(OnePlus(result.inbreedingA) * OnePlus(result.inbreedingB));
    return result;
}
