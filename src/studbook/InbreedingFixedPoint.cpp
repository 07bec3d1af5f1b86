#include "InbreedingFixedPoint.h"

#include "CutFixedPoint.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace {

using u128 = cut_fixed_point::Value;
using cut_fixed_point::kFractionBits;
using cut_fixed_point::kOne;
using cut_fixed_point::Times;

// The variance of the part of a horse's genes that its parents do not
// explain: 1/2 - (F(sire) + F(dam)) / 4, 3/4 - F(parent) / 4 with one parent
// known, 1 with none.
u128 SamplingOf(const std::vector<u128>& inbreeding, int sire, int dam)
{
    if (sire == kNoParent && dam == kNoParent)
        return kOne;
    if (sire == kNoParent || dam == kNoParent)
        return kOne / 4 * 3 - inbreeding[static_cast<std::size_t>(sire == kNoParent ? dam : sire)] / 4;
    return kOne / 2 - (inbreeding[static_cast<std::size_t>(sire)] + inbreeding[static_cast<std::size_t>(dam)]) / 4;
}

// The ancestors that the sire and the dam share, numbered anew in the order
// of the ancestry (ancestors first), with T(s, j) T(d, j) for each.
struct CommonAncestors {
    std::vector<int> sire, dam;     // numbers among the common ancestors, or kNoParent
    std::vector<u128> kinshipTerm;  // T(s, j) T(d, j)
    std::vector<std::uint8_t> swept;  // a parent of a common ancestor, with both parents known

    std::size_t Size() const { return sire.size(); }
};

// Which horses are common is read from the lines themselves, not from the
// shares: a share cut to 0 after more than 126 halvings still leaves its horse
// common, so that every ancestor of a common ancestor is common too and the
// sweeps below find each D they need.
CommonAncestors GatherCommonAncestors(const RankedAncestry& ancestry)
{
    const auto n = static_cast<std::size_t>(ancestry.root);
    const int sire = ancestry.sireAt[n];
    const int dam = ancestry.damAt[n];
    std::vector<u128> ofSire(n, 0), ofDam(n, 0);
    std::vector<std::uint8_t> reached(n, 0);  // bit 0 from the sire, bit 1 from the dam
    ofSire[static_cast<std::size_t>(sire)] = kOne;
    ofDam[static_cast<std::size_t>(dam)] = kOne;
    reached[static_cast<std::size_t>(sire)] |= 1;
    reached[static_cast<std::size_t>(dam)] |= 2;
    std::vector<std::uint8_t> parentOfCommon(n, 0);
    for (std::size_t i = n; i-- > 0;) {
        const bool common = reached[i] == 3;
        for (const int parent : {ancestry.sireAt[i], ancestry.damAt[i]}) {
            if (parent == kNoParent)
                continue;
            const auto p = static_cast<std::size_t>(parent);
            ofSire[p] += ofSire[i] / 2;
            ofDam[p] += ofDam[i] / 2;
            reached[p] |= reached[i];
            parentOfCommon[p] |= static_cast<std::uint8_t>(common);
        }
    }

    CommonAncestors common;
    std::vector<int> numberOf(n, kNoParent);
    auto numbered = [&numberOf](int position) {
        return position == kNoParent ? kNoParent : numberOf[static_cast<std::size_t>(position)];
    };
    for (std::size_t i = 0; i < n; ++i) {
        if (reached[i] != 3)
            continue;
        numberOf[i] = static_cast<int>(common.Size());
        common.sire.push_back(numbered(ancestry.sireAt[i]));
        common.dam.push_back(numbered(ancestry.damAt[i]));
        common.kinshipTerm.push_back(Times(ofSire[i], ofDam[i]));
        common.swept.push_back(parentOfCommon[i] != 0 && ancestry.sireAt[i] != kNoParent &&
                               ancestry.damAt[i] != kNoParent);
    }
    return common;
}

// F of one common ancestor from its shares over its own ancestors, all of
// them common and numbered before it: F = sum of L^2 D - 1. A bit per number
// marks the shares waiting; the highest is taken first, so a horse is met
// after all its descendants with its whole share, and its parents, numbered
// lower, are met later even within the same word.
class ShareSweep {
public:
    explicit ShareSweep(std::size_t size) : m_share(size, 0), m_waiting(size / 64 + 1, 0) {}

    u128 InbreedingOf(std::size_t horse, const CommonAncestors& common, const std::vector<u128>& sampling)
    {
        m_share[horse] = kOne;
        Mark(horse);
        u128 sum = 0;
        for (std::size_t word = horse / 64 + 1; word-- > 0;) {
            while (m_waiting[word] != 0) {
                const std::size_t at = word * 64 + 63 - static_cast<std::size_t>(std::countl_zero(m_waiting[word]));
                m_waiting[word] &= ~(std::uint64_t{1} << (at % 64));
                const u128 l = m_share[at];
                m_share[at] = 0;
                sum += Times(Times(l, l), sampling[at]);
                for (const int parent : {common.sire[at], common.dam[at]}) {
                    if (parent == kNoParent)
                        continue;
                    m_share[static_cast<std::size_t>(parent)] += l / 2;
                    Mark(static_cast<std::size_t>(parent));
                }
            }
        }
        // The cut products may leave the sum of a horse that is not inbred just below 1.
        return sum > kOne ? sum - kOne : 0;
    }

private:
    void Mark(std::size_t at) { m_waiting[at / 64] |= std::uint64_t{1} << (at % 64); }

    std::vector<u128> m_share;
    std::vector<std::uint64_t> m_waiting;
};

}  // namespace

CBinaryFraction FixedPointCoefficient(const RankedAncestry& ancestry, const StopRequest& stop)
{
    const auto root = static_cast<std::size_t>(ancestry.root);
    if (ancestry.sireAt[root] == kNoParent || ancestry.damAt[root] == kNoParent)
        return cut_fixed_point::FractionOf(0);

    // F = 1/2 sum over the common ancestors j of T(s, j) T(d, j) D(j),
    // ancestors first, so that the F of a parent is there before its child's D.
    const CommonAncestors common = GatherCommonAncestors(ancestry);
    std::vector<u128> inbreeding(common.Size(), 0), sampling(common.Size(), 0);
    ShareSweep sweep(common.Size());
    u128 kinship = 0;
    for (std::size_t j = 0; j < common.Size(); ++j) {
        // A look at the stop request every 256 horses: a few hundred
        // microseconds of sweeps.
        if (j % 256 == 0)
            ThrowIfStopped(stop);
        sampling[j] = SamplingOf(inbreeding, common.sire[j], common.dam[j]);
        kinship += Times(common.kinshipTerm[j], sampling[j]);
        if (common.swept[j] != 0)
            inbreeding[j] = sweep.InbreedingOf(j, common, sampling);
    }
    return cut_fixed_point::FractionOf(kinship, 1);
}
