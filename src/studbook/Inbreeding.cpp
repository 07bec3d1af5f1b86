/*
 * Builds the ancestry cut at the given depth, and unless a horse in it is its own ancestor, ranks
 * it and passes it to the chosen method.
 */
#include "Inbreeding.h"

#include "InbreedingFixedPoint.h"
#include "InbreedingMethods.h"

#include <algorithm>

CInbreeding::CInbreeding(std::optional<HorseRef> self, HorseRef sire, HorseRef dam, int generations,
                         const ParentReader& readParents, Method method, const StopRequest& stop)
{
    // A depth of 0 or less becomes 1.
    CAncestry ancestry(self, sire, dam, std::clamp(generations, 1, kMaxCutGenerations), readParents);
    m_ancestryCount = ancestry.Size();
    m_ownAncestor = ancestry.FindOwnAncestor();
    // A loop has no ancestors-first order, so this return must precede the ranking; the count is
    // already set.
    if (m_ownAncestor)
        return;
    const RankedAncestry ranked = ancestry.OrderByRank();
    switch (method) {
    case Method::commonAncestors: m_coefficient = CommonAncestorCoefficient(ranked, stop); break;
    case Method::everyAncestor: m_coefficient = EveryAncestorCoefficient(ranked); break;
    case Method::pairwise: m_coefficient = PairwiseCoefficient(ranked); break;
    case Method::fixedPoint: m_coefficient = FixedPointCoefficient(ranked, stop); break;
    }
}
