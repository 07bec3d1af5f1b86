#include "InbreedingMethods.h"

#include "InbreedingFixedPoint.h"
#include "KeyTable.h"
#include "RankTeam.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using u128 = unsigned __int128;

// How many horses a single-threaded walk takes between two looks at the
// stop request: a few hundred microseconds' work.
constexpr std::size_t kStopCheckEvery = 256;

// Fixed-point numbers of N limbs, least significant first: the shares, the
// coefficients and their sums, as wide as the deepest line of one ancestry
// needs. With one or two limbs they compile to the plain 64- and 128-bit
// operations.
template <std::size_t N>
using Fixed = std::array<std::uint64_t, N>;

template <std::size_t N>
Fixed<N> PowerOfTwo(int bit)
{
    Fixed<N> value{};
    value[static_cast<std::size_t>(bit / 64)] = std::uint64_t{1} << (bit % 64);
    return value;
}

template <std::size_t N>
bool IsZero(const Fixed<N>& value)
{
    for (const std::uint64_t limb : value)
        if (limb != 0)
            return false;
    return true;
}

template <std::size_t N>
void AddTo(Fixed<N>& sum, const Fixed<N>& addend)
{
    if constexpr (N == 1) {
        sum[0] += addend[0];
    } else {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const u128 s = static_cast<u128>(sum[i]) + addend[i] + carry;
            sum[i] = static_cast<std::uint64_t>(s);
            carry = static_cast<std::uint64_t>(s >> 64);
        }
    }
}

template <std::size_t N>
Fixed<N> Difference(Fixed<N> a, const Fixed<N>& b)
{
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < N; ++i) {
        const std::uint64_t d = a[i] - b[i];
        const std::uint64_t next = (a[i] < b[i] ? 1 : 0) + (d < borrow ? 1 : 0);
        a[i] = d - borrow;
        borrow = next;
    }
    return a;
}

// value / 2^bits, into R limbs.
template <std::size_t R, std::size_t N>
Fixed<R> ShiftedRight(const Fixed<N>& value, int bits)
{
    Fixed<R> out{};
    const auto limbs = static_cast<std::size_t>(bits / 64);
    const int rest = bits % 64;
    for (std::size_t i = 0; i < R && i + limbs < N; ++i) {
        const std::uint64_t low = value[i + limbs] >> rest;
        const std::uint64_t high = rest != 0 && i + limbs + 1 < N ? value[i + limbs + 1] << (64 - rest) : 0;
        out[i] = low | high;
    }
    return out;
}

// For each of count values of W limbs: (a + b) / 2 into the row, and into
// the column, whose values stand stride limbs apart. The callers' values stay
// below 2^(64 W - 1), so a sum never carries out of the top limb. One loop
// for the whole row, which the compiler keeps in registers.
template <std::size_t W>
void HalfSumsInto(const std::uint64_t* a, const std::uint64_t* b, std::uint64_t* row, std::uint64_t* column,
                  std::size_t stride, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k, a += W, b += W, row += W, column += stride) {
        if constexpr (W == 1) {
            const std::uint64_t limb = (a[0] + b[0]) >> 1;
            row[0] = limb;
            column[0] = limb;
        } else if constexpr (W == 2) {
            const u128 sum = ((static_cast<u128>(a[1]) << 64 | a[0]) + (static_cast<u128>(b[1]) << 64 | b[0])) >> 1;
            row[0] = column[0] = static_cast<std::uint64_t>(sum);
            row[1] = column[1] = static_cast<std::uint64_t>(sum >> 64);
        } else if constexpr (W == 3) {
            const u128 aLow = static_cast<u128>(a[1]) << 64 | a[0];
            const u128 low = aLow + (static_cast<u128>(b[1]) << 64 | b[0]);
            const std::uint64_t high = a[2] + b[2] + (low < aLow ? 1 : 0);
            const u128 halfLow = low >> 1 | static_cast<u128>(high) << 127;
            row[0] = column[0] = static_cast<std::uint64_t>(halfLow);
            row[1] = column[1] = static_cast<std::uint64_t>(halfLow >> 64);
            row[2] = column[2] = high >> 1;
        } else {
            // Summed limb by limb into registers first: a copy of the whole
            // number through the stack would wait on its own stores.
            std::uint64_t sum[W];
            std::uint64_t carry = 0;
            for (std::size_t i = 0; i < W; ++i) {
                const u128 s = static_cast<u128>(a[i]) + b[i] + carry;
                sum[i] = static_cast<std::uint64_t>(s);
                carry = static_cast<std::uint64_t>(s >> 64);
            }
            for (std::size_t i = 0; i < W; ++i) {
                const std::uint64_t limb = sum[i] >> 1 | (i + 1 < W ? sum[i + 1] << 63 : 0);
                row[i] = limb;
                column[i] = limb;
            }
        }
    }
}

template <std::size_t N>
Fixed<N> Half(const Fixed<N>& value)
{
    return ShiftedRight<N>(value, 1);
}

// a * b, into R limbs (the caller knows that the product fits).
template <std::size_t R, std::size_t A, std::size_t B>
Fixed<R> Product(const Fixed<A>& a, const Fixed<B>& b)
{
    Fixed<R> out{};
    if constexpr (R == 1) {
        out[0] = a[0] * b[0];
    } else if constexpr (R == 2 && A == 1 && B == 1) {
        const u128 p = static_cast<u128>(a[0]) * b[0];
        out[0] = static_cast<std::uint64_t>(p);
        out[1] = static_cast<std::uint64_t>(p >> 64);
    } else {
        for (std::size_t i = 0; i < A; ++i) {
            if (a[i] == 0)
                continue;
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < B && i + j < R; ++j) {
                const u128 p = static_cast<u128>(a[i]) * b[j] + out[i + j] + carry;
                out[i + j] = static_cast<std::uint64_t>(p);
                carry = static_cast<std::uint64_t>(p >> 64);
            }
            if (i + B < R)
                out[i + B] = carry;
        }
    }
    return out;
}

template <std::size_t N>
CBinaryFraction FractionOf(const Fixed<N>& value, int fractionBits)
{
    return CBinaryFraction(std::vector<std::uint64_t>(value.begin(), value.end()), fractionBits);
}

// The widths for an ancestry whose deepest line is maxRank: shares hold
// maxRank fraction bits (and two of the integer part), coefficients and the
// sampling terms 2 * maxRank + 2 (and two), sums of their products
// 4 * maxRank + 2 (and two). S limbs of shares, 2 S of coefficients, 4 S of
// sums hold lines up to 64 S - 2 deep.
struct Widths {
    int shareBits;
    int fractionBits;
    explicit Widths(int maxRank) : shareBits(maxRank), fractionBits(2 * maxRank + 2) {}
};

// The variance of the part of a horse's genes that its parents do not
// explain, D = 1/2 - (F(sire) + F(dam)) / 4, 3/4 - F(parent) / 4 with one
// parent known, 1 with none. F(parent) has at most 2 * maxRank bits, so the
// quarters are exact.
template <std::size_t T>
class Sampling {
public:
    explicit Sampling(int fractionBits)
        : m_one(PowerOfTwo<T>(fractionBits)), m_half(PowerOfTwo<T>(fractionBits - 1)),
          m_threeQuarters(PowerOfTwo<T>(fractionBits - 1))
    {
        AddTo(m_threeQuarters, PowerOfTwo<T>(fractionBits - 2));
    }

    const Fixed<T>& One() const { return m_one; }
    const Fixed<T>& None() const { return m_one; }
    Fixed<T> OneParent(const Fixed<T>& inbreeding) const
    {
        return Difference(m_threeQuarters, ShiftedRight<T>(inbreeding, 2));
    }
    Fixed<T> TwoParents(Fixed<T> sireInbreeding, const Fixed<T>& damInbreeding) const
    {
        AddTo(sireInbreeding, damInbreeding);
        return Difference(m_half, ShiftedRight<T>(sireInbreeding, 2));
    }

private:
    Fixed<T> m_one, m_half, m_threeQuarters;
};

// F of every horse of the cut ancestry, ancestors first, from the shares of
// its ancestors in it (the L D L' form of the relationship matrix):
// F(i) = sum over i and its ancestors j of L(i, j)^2 D(j) - 1, where L(i, j)
// is the share of j's genes in i. L holds at most rank fraction bits, F and D
// at most 2 * rank + 2.
template <std::size_t S, std::size_t T, std::size_t X>
CBinaryFraction SweepEveryAncestor(const RankedAncestry& ancestry)
{
    const std::vector<int>& sireAt = ancestry.sireAt;
    const std::vector<int>& damAt = ancestry.damAt;
    const Widths widths(ancestry.maxRank);
    const Sampling<T> sampling(widths.fractionBits);
    const auto n = static_cast<std::size_t>(ancestry.root) + 1;  // the horse stands last
    std::vector<Fixed<T>> inbreeding(n), samplingOf(n);
    std::vector<Fixed<S>> share(n);
    std::vector<std::uint64_t> waiting(n / 64 + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const int s = sireAt[i];
        const int d = damAt[i];
        if (s == kNoParent && d == kNoParent) {
            samplingOf[i] = sampling.None();
            continue;
        }
        if (s == kNoParent || d == kNoParent)
            samplingOf[i] = sampling.OneParent(inbreeding[static_cast<std::size_t>(s == kNoParent ? d : s)]);
        else
            samplingOf[i] = sampling.TwoParents(inbreeding[static_cast<std::size_t>(s)], inbreeding[static_cast<std::size_t>(d)]);

        // The shares flow from i to its ancestors, which all stand before it;
        // a bit per position marks the shares waiting, so that the walk down
        // skips the horses that are not i's ancestors 64 at a time.
        share[i] = PowerOfTwo<S>(widths.shareBits);
        waiting[i / 64] |= std::uint64_t{1} << (i % 64);
        Fixed<X> sum{};
        for (std::size_t word = i / 64 + 1; word-- > 0;) {
            while (waiting[word] != 0) {
                const auto at = word * 64 + 63 - static_cast<std::size_t>(std::countl_zero(waiting[word]));
                waiting[word] &= ~(std::uint64_t{1} << (at % 64));
                const Fixed<S> l = share[at];
                share[at] = Fixed<S>{};
                AddTo(sum, Product<X>(Product<T>(l, l), samplingOf[at]));
                const Fixed<S> half = Half(l);
                for (const int parent : {sireAt[at], damAt[at]}) {
                    if (parent == kNoParent)
                        continue;
                    const auto p = static_cast<std::size_t>(parent);
                    AddTo(share[p], half);
                    waiting[p / 64] |= std::uint64_t{1} << (p % 64);
                }
            }
        }
        inbreeding[i] = Difference(ShiftedRight<T>(sum, 2 * widths.shareBits), sampling.One());
    }
    return FractionOf(inbreeding[n - 1], widths.fractionBits);
}

// The sire's and the dam's shares of every ancestor of a horse, in one pass
// from the horse down (a horse's share reaches its parents halved), and which
// ancestors they share.
template <std::size_t S>
struct SharesOfParents {
    std::vector<Fixed<S>> ofSire, ofDam;
    std::vector<std::uint8_t> isCommon, parentOfCommon;

    SharesOfParents(const RankedAncestry& ancestry, const Widths& widths)
    {
        const auto n = static_cast<std::size_t>(ancestry.root);
        ofSire.resize(n);
        ofDam.resize(n);
        isCommon.assign(n, 0);
        parentOfCommon.assign(n, 0);
        ofSire[static_cast<std::size_t>(ancestry.sireAt[n])] = PowerOfTwo<S>(widths.shareBits);
        ofDam[static_cast<std::size_t>(ancestry.damAt[n])] = PowerOfTwo<S>(widths.shareBits);
        for (std::size_t i = n; i-- > 0;) {
            const auto common = static_cast<std::uint8_t>(!IsZero(ofSire[i]) && !IsZero(ofDam[i]));
            isCommon[i] = common;
            const Fixed<S> sireHalf = Half(ofSire[i]);
            const Fixed<S> damHalf = Half(ofDam[i]);
            for (const int parent : {ancestry.sireAt[i], ancestry.damAt[i]}) {
                if (parent == kNoParent)
                    continue;
                const auto p = static_cast<std::size_t>(parent);
                AddTo(ofSire[p], sireHalf);
                AddTo(ofDam[p], damHalf);
                parentOfCommon[p] |= common;
            }
        }
    }
};

// The ancestors that the sire and the dam share (the parents of one are
// common too), numbered anew by rank, each rank from a multiple of 64 on, so
// that a word of the sweeps' waiting bits never holds a horse and its parent.
// The number after the last rank's, none, stands for an unknown parent, so
// that the walks need no test for one: what it gathers is never read.
template <std::size_t T>
struct CommonAncestorsByRank {
    struct Common {
        std::uint32_t sire, dam;  // numbers, or none
        Fixed<T> sampling;        // D, found as the sums go
    };
    std::vector<std::uint32_t> rankStart;  // the first number of each rank, and none
    std::uint32_t none = 0;
    std::vector<Common> horses;
    std::vector<std::uint32_t> rank;
    std::vector<std::uint8_t> swept;       // a parent of a common ancestor with both parents known
    std::vector<Fixed<T>> kinshipTerm;     // T(s, j) T(d, j)
    std::vector<std::uint32_t> order;      // the numbers, ancestors first

    template <std::size_t S>
    CommonAncestorsByRank(const RankedAncestry& ancestry, const SharesOfParents<S>& shares)
    {
        const std::vector<int>& sireAt = ancestry.sireAt;
        const std::vector<int>& damAt = ancestry.damAt;
        const std::vector<int>& rankAt = ancestry.rankAt;
        const auto n = static_cast<std::size_t>(ancestry.root);
        const auto ranks = static_cast<std::size_t>(ancestry.maxRank) + 1;
        rankStart.assign(ranks + 1, 0);
        for (std::size_t i = 0; i < n; ++i)
            if (shares.isCommon[i] != 0)
                ++rankStart[static_cast<std::size_t>(rankAt[i]) + 1];
        for (std::size_t r = 0; r < ranks; ++r)
            rankStart[r + 1] = (rankStart[r] + rankStart[r + 1] + 63) / 64 * 64;
        none = rankStart[ranks];
        const std::size_t size = none + std::size_t{1};
        std::vector<std::uint32_t> renumbered(n, none);
        {
            std::vector<std::uint32_t> next(rankStart.begin(), rankStart.end() - 1);
            for (std::size_t i = 0; i < n; ++i)
                if (shares.isCommon[i] != 0)
                    renumbered[i] = next[static_cast<std::size_t>(rankAt[i])]++;
        }
        horses.assign(size, Common{none, none, {}});
        rank.assign(size, 0);
        swept.assign(size, 0);
        kinshipTerm.resize(size);
        for (std::size_t i = 0; i < n; ++i) {
            if (shares.isCommon[i] == 0)
                continue;
            const std::uint32_t c = renumbered[i];
            order.push_back(c);
            horses[c].sire = sireAt[i] == kNoParent ? none : renumbered[static_cast<std::size_t>(sireAt[i])];
            horses[c].dam = damAt[i] == kNoParent ? none : renumbered[static_cast<std::size_t>(damAt[i])];
            rank[c] = static_cast<std::uint32_t>(rankAt[i]);
            swept[c] = shares.parentOfCommon[i] != 0 && sireAt[i] != kNoParent && damAt[i] != kNoParent;  // else F is 0
            kinshipTerm[c] = Product<T>(shares.ofSire[i], shares.ofDam[i]);
        }
    }
};

// F of the horse from the ancestors that its sire s and dam d share, by the
// T D T' form of the relationship matrix: F = 1/2 sum over the common
// ancestors j of T(s, j) T(d, j) D(j), T(i, j) being i's share of j (the sum
// over the lines from i up to j of 2^-length, 1 for j = i). D(j) needs the F
// of j's parents; they are common ancestors too, and the F of each comes from
// the sweep over its own ancestors, which are all common again. So only the
// common ancestors that are a parent of one are swept, over their own
// ancestors, which leaves out the many horses near the topic and their large
// ancestries. The bits are those of the sweep over every ancestor; the sums
// of the products are kept whole and shifted once.
template <std::size_t S, std::size_t T, std::size_t X>
CBinaryFraction SweepCommonAncestors(const RankedAncestry& ancestry, const StopRequest& stop)
{
    const Widths widths(ancestry.maxRank);
    const Sampling<T> sampling(widths.fractionBits);
    const auto n = static_cast<std::size_t>(ancestry.root);  // the ancestors stand before the horse
    if (ancestry.sireAt[n] == kNoParent || ancestry.damAt[n] == kNoParent)
        return FractionOf(Fixed<T>{}, widths.fractionBits);

    using Common = typename CommonAncestorsByRank<T>::Common;
    CommonAncestorsByRank<T> common(ancestry, SharesOfParents<S>(ancestry, widths));
    const std::vector<std::uint32_t>& rankStart = common.rankStart;
    const std::uint32_t none = common.none;
    const std::size_t size = common.horses.size();
    const std::vector<std::uint32_t>& order = common.order;
    const std::vector<std::uint32_t>& rank = common.rank;
    const std::vector<std::uint8_t>& swept = common.swept;
    const std::vector<Fixed<T>>& kinshipTerm = common.kinshipTerm;
    std::vector<Common>& horses = common.horses;
    const auto ranks = static_cast<std::size_t>(ancestry.maxRank) + 1;

    // Ancestors first: D of each common ancestor, then F of those that are a
    // parent of one, by the sweep of its shares over its ancestors, walked by
    // rank from its own down, so that each is met once with its whole share.
    // A bit per number marks the shares waiting; each share is put back to 0
    // as it is taken.
    std::vector<Fixed<T>> inbreeding(size);
    Fixed<X> kinship{};
    auto sample = [&](std::uint32_t i) {
        const std::uint32_t s = horses[i].sire;
        const std::uint32_t d = horses[i].dam;
        Fixed<T>& samplingOf = horses[i].sampling;
        if (s == none && d == none)
            samplingOf = sampling.None();
        else if (s == none || d == none)
            samplingOf = sampling.OneParent(inbreeding[s == none ? d : s]);
        else
            samplingOf = sampling.TwoParents(inbreeding[s], inbreeding[d]);
        AddTo(kinship, Product<X>(kinshipTerm[i], samplingOf));
    };
    struct Walk {
        std::vector<Fixed<S>> share;
        std::vector<std::uint64_t> waiting;
    };
    auto sweep = [&](std::uint32_t i, Walk& walk) {
        std::vector<Fixed<S>>& share = walk.share;
        std::vector<std::uint64_t>& waiting = walk.waiting;
        share[i] = PowerOfTwo<S>(widths.shareBits);
        waiting[i / 64] |= std::uint64_t{1} << (i % 64);
        Fixed<X> sum{};
        for (std::size_t r = rank[i] + std::size_t{1}; r-- > 0;) {
            for (std::uint32_t word = rankStart[r] / 64; word < rankStart[r + 1] / 64; ++word) {
                std::uint64_t bits = waiting[word];
                if (bits == 0)
                    continue;
                waiting[word] = 0;
                for (; bits != 0; bits &= bits - 1) {
                    const std::uint32_t at = word * 64 + static_cast<std::uint32_t>(std::countr_zero(bits));
                    const Fixed<S> l = share[at];
                    share[at] = Fixed<S>{};
                    const Common& horse = horses[at];
                    AddTo(sum, Product<X>(Product<T>(l, l), horse.sampling));
                    const Fixed<S> half = Half(l);
                    AddTo(share[horse.sire], half);
                    AddTo(share[horse.dam], half);
                    waiting[horse.sire / 64] |= std::uint64_t{1} << (horse.sire % 64);
                    waiting[horse.dam / 64] |= std::uint64_t{1} << (horse.dam % 64);
                }
            }
        }
        inbreeding[i] = Difference(ShiftedRight<T>(sum, 2 * widths.shareBits), sampling.One());
    };
    auto newWalk = [size] { return Walk{std::vector<Fixed<S>>(size), std::vector<std::uint64_t>(size / 64 + 1, 0)}; };

    const unsigned threads = CRankTeam::SizeFor(order.size());
    if (threads == 1) {
        Walk walk = newWalk();
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (k % kStopCheckEvery == 0)
                ThrowIfStopped(stop);
            sample(order[k]);
            if (swept[order[k]] != 0)
                sweep(order[k], walk);
        }
    } else {
        // The horses of one rank are none of them an ancestor of another, so
        // their sweeps share the work of threads, each with shares of its
        // own; this thread finds the D of a rank before its sweeps begin.
        std::vector<std::vector<std::uint32_t>> sweptOfRank(ranks);
        for (const std::uint32_t i : order)
            if (swept[i] != 0)
                sweptOfRank[rank[i]].push_back(i);
        CRankTeam team(threads);
        std::vector<Walk> walks;
        for (unsigned t = 0; t < team.Size(); ++t)
            walks.push_back(newWalk());
        const CRankTeam::Job job = [&](unsigned thread, std::uint32_t i) { sweep(i, walks[thread]); };
        for (std::size_t begin = 0; begin < order.size();) {
            const std::uint32_t r = rank[order[begin]];
            ThrowIfStopped(stop);
            for (; begin < order.size() && rank[order[begin]] == r; ++begin)
                sample(order[begin]);
            team.Run(sweptOfRank[r], job);
        }
    }
    return FractionOf(ShiftedRight<T>(kinship, 2 * widths.shareBits + 1), widths.fractionBits);
}

// The kinship of the sire and the dam carried forward through the ancestry,
// ancestors first: each horse's kinships with the horses still waiting for a
// child of theirs (the live ones) are the halved sums of its parents',
// f(i, b) = (f(sire, b) + f(dam, b)) / 2, and f(i, i) = (1 + f(sire, dam)) / 2.
// A horse leaves when its last child has come. Where generations overlap,
// every ancestor's own ancestry is large, which makes each sweep of the
// common ancestors long, while the horses alive at once stay few: the cost
// is the sum of the live counts, the memory the square of the most at once.
// The horses come by rank, but each founder just before its first child, so
// that far fewer are live at once. f(a, b) has at most rank(a) + rank(b) + 1
// fraction bits.
template <std::size_t T>
class LiveKinships {
public:
    explicit LiveKinships(const RankedAncestry& ancestry) : m_ancestry(ancestry), m_order(WalkOrder(ancestry))
    {
        const std::vector<std::uint32_t> leaving = LeavingAt();
        std::size_t live = 0;
        for (std::size_t k = 0; k < leaving.size(); ++k) {
            ++live;
            m_mostLive = std::max(m_mostLive, live);
            live -= leaving[k];
        }
    }

    // What Run takes, counted before anything is computed.
    std::size_t Bytes() const { return (m_mostLive + 1) * m_mostLive * sizeof(Fixed<T>); }

    CBinaryFraction Run(const StopRequest& stop) const
    {
        Walk walk(m_mostLive, m_order.size(), stop);
        walk.lastChildAt = LastChildAt();
        for (auto slot = static_cast<std::uint32_t>(m_mostLive); slot-- > 0;)
            walk.free.push_back(slot);
        return RunFrom<1>(walk, 0);
    }

private:
    // Where the walk stands. The kinships are numerators over 2^(64 W - 2),
    // W limbs each, the slot pairs' at W * (a * mostLive + b) in one buffer
    // sized for T limbs; slot mostLive is a row of zeros, the kinships of an
    // unknown parent.
    struct Walk {
        Walk(std::size_t mostLive, std::size_t horses, const StopRequest& stop)
            : mostLive(mostLive), zero(static_cast<std::uint32_t>(mostLive)),
              kinship((mostLive + 1) * mostLive * T, 0), slotOf(horses, static_cast<std::uint32_t>(mostLive)),
              stop(stop)
        {
        }
        std::size_t mostLive;
        std::uint32_t zero;
        std::vector<std::uint64_t> kinship;
        std::vector<std::uint32_t> slotOf;  // by position
        std::vector<std::uint32_t> free;
        std::vector<std::size_t> lastChildAt;  // by position
        // Slots are taken lowest first, so the rows need only reach the highest taken yet.
        std::uint32_t used = 0;
        const StopRequest& stop;
    };

    // The fewest limbs that hold the kinships of horses up to rank exactly:
    // 2 rank + 1 fraction bits, and two of integer part so that a sum of
    // two never carries out of the top limb.
    static constexpr std::size_t LimbsForRank(int rank) { return static_cast<std::size_t>(2 * rank + 4 + 63) / 64; }

    // The walk from place k on, W limbs wide while the horses met so far are
    // of low enough rank: the order is by rank, so most of the walk runs in
    // fewer limbs than its deepest horse needs.
    template <std::size_t W>
    CBinaryFraction RunFrom(Walk& walk, std::size_t k) const
    {
        const std::size_t mostLive = walk.mostLive;
        std::uint64_t* const kinship = walk.kinship.data();
        auto at = [kinship, mostLive](std::uint32_t a, std::uint32_t b) {
            return kinship + (std::size_t{a} * mostLive + b) * W;
        };
        // f(s, d), read from the row of zeros when either parent is unknown
        // (the rows have no column for it, the row of zeros none for itself:
        // a founder's parents read its first value).
        auto parentsKinship = [&at, zero = walk.zero](std::uint32_t s, std::uint32_t d) {
            if (s == zero || d == zero)
                return at(zero, 0);
            return at(s, d);
        };
        auto fraction = [](const std::uint64_t* value) {
            return CBinaryFraction(std::vector<std::uint64_t>(value, value + W), 64 * static_cast<int>(W) - 2);
        };
        std::uint64_t one[W] = {};
        one[W - 1] = std::uint64_t{1} << 62;

        for (; k < m_order.size(); ++k) {
            if (k % kStopCheckEvery == 0)
                ThrowIfStopped(walk.stop);
            const auto i = static_cast<std::size_t>(m_order[k]);
            if constexpr (W < T) {
                if (LimbsForRank(m_ancestry.rankAt[i]) > W) {
                    Widen<W>(walk);
                    return RunFrom<W + 1>(walk, k);
                }
            }
            const int sire = m_ancestry.sireAt[i];
            const int dam = m_ancestry.damAt[i];
            const std::uint32_t s = sire == kNoParent ? walk.zero : walk.slotOf[static_cast<std::size_t>(sire)];
            const std::uint32_t d = dam == kNoParent ? walk.zero : walk.slotOf[static_cast<std::size_t>(dam)];
            if (k + 1 == m_order.size())
                return fraction(parentsKinship(s, d));

            const std::uint32_t slot = walk.free.back();
            walk.free.pop_back();
            walk.used = std::max(walk.used, slot + 1);
            walk.slotOf[i] = slot;
            const std::uint64_t* sireRow = at(s, 0);
            const std::uint64_t* damRow = at(d, 0);
            std::uint64_t* row = at(slot, 0);
            // Over every slot in use, the free ones too (what they get is
            // never read): the parents' rows and the new one are then walked
            // in order, which the memory streams, and only the copies into
            // the other rows' columns jump.
            HalfSumsInto<W>(sireRow, damRow, row, at(0, slot), mostLive * W, walk.used);
            // f(i, i) = (f(s, d) + 1) / 2.
            std::uint64_t* self = row + std::size_t{slot} * W;
            HalfSumsInto<W>(parentsKinship(s, d), one, self, self, 0, 1);
            for (const int parent : {sire, dam})
                if (parent != kNoParent && walk.lastChildAt[static_cast<std::size_t>(parent)] == k)
                    walk.free.push_back(walk.slotOf[static_cast<std::size_t>(parent)]);
        }
        std::uint64_t none[W] = {};
        return fraction(none);
    }

    // From W limbs to W + 1 in place, each value shifted up by one limb (the
    // fraction bits grow by 64, so the value stays the same), from the last
    // value down, so that each one moves into room already left. Only the
    // slots in use and the row of zeros are read later.
    template <std::size_t W>
    static void Widen(Walk& walk)
    {
        const std::size_t mostLive = walk.mostLive;
        std::uint64_t* const kinship = walk.kinship.data();
        std::fill_n(kinship + mostLive * mostLive * (W + 1), mostLive * (W + 1), 0);
        for (std::size_t a = walk.used; a-- > 0;) {
            for (std::size_t b = walk.used; b-- > 0;) {
                const std::size_t index = a * mostLive + b;
                std::uint64_t* to = kinship + index * (W + 1);
                const std::uint64_t* from = kinship + index * W;
                for (std::size_t limb = W; limb-- > 0;)
                    to[limb + 1] = from[limb];
                to[0] = 0;
            }
        }
    }

    // The positions in order of rank, but each founder (a horse without
    // known parents) just before its first child: the founders all stand at
    // the start of the order of rank, and would all be live at once.
    static std::vector<int> WalkOrder(const RankedAncestry& ancestry)
    {
        const auto n = static_cast<std::size_t>(ancestry.root) + 1;
        std::vector<int> order;
        order.reserve(n);
        std::vector<std::uint8_t> placed(n, 0);
        auto isFounder = [&ancestry](int i) {
            return ancestry.sireAt[static_cast<std::size_t>(i)] == kNoParent &&
                   ancestry.damAt[static_cast<std::size_t>(i)] == kNoParent;
        };
        for (std::size_t i = 0; i < n; ++i) {
            if (isFounder(static_cast<int>(i)) && i + 1 != n)
                continue;
            for (const int parent : {ancestry.sireAt[i], ancestry.damAt[i]})
                if (parent != kNoParent && isFounder(parent) && placed[static_cast<std::size_t>(parent)] == 0) {
                    placed[static_cast<std::size_t>(parent)] = 1;
                    order.push_back(parent);
                }
            order.push_back(static_cast<int>(i));
        }
        return order;
    }

    // By position, the place in the walk of each horse's last child (its own
    // place for the horse itself).
    std::vector<std::size_t> LastChildAt() const
    {
        std::vector<std::size_t> last(m_ancestry.sireAt.size(), 0);
        for (std::size_t k = 0; k < m_order.size(); ++k) {
            const auto i = static_cast<std::size_t>(m_order[k]);
            last[i] = k;
            for (const int parent : {m_ancestry.sireAt[i], m_ancestry.damAt[i]})
                if (parent != kNoParent)
                    last[static_cast<std::size_t>(parent)] = k;
        }
        return last;
    }

    // How many horses leave at each place of the walk.
    std::vector<std::uint32_t> LeavingAt() const
    {
        const std::vector<std::size_t> last = LastChildAt();
        std::vector<std::uint32_t> leaving(m_order.size(), 0);
        for (const int i : m_order)
            ++leaving[last[static_cast<std::size_t>(i)]];
        return leaving;
    }

    const RankedAncestry& m_ancestry;
    std::vector<int> m_order;
    std::size_t m_mostLive = 0;
};

// Calls sweep with the widths that the ancestry's deepest line needs: lines up
// to 30 deep in the plain 64- and 128-bit numbers, deeper ones in S limbs of
// shares for lines up to 64 S - 2 deep.
template <template <std::size_t, std::size_t, std::size_t> class Sweep>
CBinaryFraction InWidthFor(const RankedAncestry& ancestry, const StopRequest& stop)
{
    const int depth = ancestry.maxRank;
    if (depth <= 30)
        return Sweep<1, 1, 2>::Run(ancestry, stop);
    if (depth <= 62)
        return Sweep<1, 2, 4>::Run(ancestry, stop);
    if (depth <= 126)
        return Sweep<2, 4, 8>::Run(ancestry, stop);
    if (depth <= 254)
        return Sweep<4, 8, 16>::Run(ancestry, stop);
    if (depth <= 510)
        return Sweep<8, 16, 32>::Run(ancestry, stop);
    if (depth <= 1022)
        return Sweep<16, 32, 64>::Run(ancestry, stop);
    return PairwiseCoefficient(ancestry);
}

// The most memory the live kinships may take; beyond it the sweep of the
// common ancestors runs, slower there but in memory linear in the ancestry.
constexpr std::size_t kLiveKinshipBytes = std::size_t{48} << 20;

// Lines deeper than 30 mean overlapping generations (see LiveKinships), where
// carrying the live kinships forward is far cheaper than the sweeps.
template <std::size_t S, std::size_t T, std::size_t X>
struct CommonAncestorSweep {
    static CBinaryFraction Run(const RankedAncestry& ancestry, const StopRequest& stop)
    {
        if constexpr (T > 1) {
            if (std::optional<CBinaryFraction> carried = CarriedInLimbs<T / 2 + 1, T>(ancestry, stop))
                return *carried;
        }
        return SweepCommonAncestors<S, T, X>(ancestry, stop);
    }

private:
    // The live kinships in the fewest limbs that hold them (E of First to
    // Last), nothing when they would take more than their share of memory.
    template <std::size_t E, std::size_t Last>
    static std::optional<CBinaryFraction> CarriedInLimbs(const RankedAncestry& ancestry, const StopRequest& stop)
    {
        if constexpr (E < Last) {
            if (64 * static_cast<int>(E) < 2 * ancestry.maxRank + 4)
                return CarriedInLimbs<E + 1, Last>(ancestry, stop);
        }
        const LiveKinships<E> live(ancestry);
        if (live.Bytes() > kLiveKinshipBytes)
            return std::nullopt;
        return live.Run(stop);
    }
};

template <std::size_t S, std::size_t T, std::size_t X>
struct EveryAncestorSweep {
    // The baseline method runs to its end.
    static CBinaryFraction Run(const RankedAncestry& ancestry, const StopRequest&)
    {
        return SweepEveryAncestor<S, T, X>(ancestry);
    }
};

// Numerators of width limbs, least significant limb first, all sharing one
// number of fraction bits.
class FixedPool {
public:
    explicit FixedPool(std::size_t width) : m_width(width) {}

    std::size_t Add()
    {
        m_limbs.resize(m_limbs.size() + m_width, 0);
        return m_limbs.size() / m_width - 1;
    }
    std::uint64_t* At(std::size_t index) { return m_limbs.data() + index * m_width; }
    std::size_t Width() const { return m_width; }

private:
    std::size_t m_width;
    std::vector<std::uint64_t> m_limbs;
};

void AddInto(std::uint64_t* sum, const std::uint64_t* addend, std::size_t width)
{
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::uint64_t a = sum[i];
        const std::uint64_t s = a + addend[i];
        const std::uint64_t t = s + carry;
        carry = (s < a ? 1 : 0) + (t < s ? 1 : 0);
        sum[i] = t;
    }
}

void Halve(std::uint64_t* value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) {
        const std::uint64_t high = i + 1 < width ? value[i + 1] << 63 : 0;
        value[i] = value[i] >> 1 | high;
    }
}

// kinship(a, b) for a at or after b, so that a is never an ancestor of b,
// memoised per pair. Each step halves once and lowers the rank sum of the
// pair, so 2 * rank + 2 fraction bits hold every value exactly; two more bits
// hold the integer part of 1 + F. Works for any depth; its cost grows with the
// pairs of horses that meet, which the ancestral sweep avoids.
CBinaryFraction Pairwise(const std::vector<int>& sireAt, const std::vector<int>& damAt, int root, int maxRank)
{
    const std::size_t width = static_cast<std::size_t>((2 * maxRank + 4) / 64 + 1);
    const int fractionBits = static_cast<int>(width) * 64 - 2;
    FixedPool values(width);
    KeyTable kinship;
    auto keyOf = [](int a, int b) { return static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint32_t>(b); };
    // The memo key of a pair, or nothing when either horse is unknown (kinship 0).
    auto pairOf = [&](int a, int b) -> std::optional<std::uint64_t> {
        if (a == kNoParent || b == kNoParent)
            return std::nullopt;
        return keyOf(std::max(a, b), std::min(a, b));
    };

    std::vector<std::uint64_t> result(width, 0);
    if (const std::optional<std::uint64_t> top = pairOf(sireAt[root], damAt[root])) {
        std::vector<std::uint64_t> pending{*top};
        while (!pending.empty()) {
            const std::uint64_t key = pending.back();
            if (kinship.Find(key) != KeyTable::kAbsent) {
                pending.pop_back();
                continue;
            }
            const int a = static_cast<int>(key >> 32);
            const int b = static_cast<int>(key & 0xFFFFFFFF);
            std::optional<std::uint64_t> terms[2];
            if (a == b)
                terms[0] = pairOf(sireAt[a], damAt[a]);
            else {
                terms[0] = pairOf(sireAt[a], b);
                terms[1] = pairOf(damAt[a], b);
            }
            bool ready = true;
            for (const auto& term : terms)
                if (term && kinship.Find(*term) == KeyTable::kAbsent) {
                    pending.push_back(*term);
                    ready = false;
                }
            if (!ready)
                continue;

            const std::size_t slot = values.Add();
            std::uint64_t* value = values.At(slot);
            if (a == b)
                value[fractionBits / 64] |= std::uint64_t{1} << (fractionBits % 64);
            for (const auto& term : terms)
                if (term)
                    AddInto(value, values.At(kinship.Find(*term)), width);
            Halve(value, width);
            kinship.Insert(key, static_cast<std::uint32_t>(slot));
            pending.pop_back();
        }
        const std::uint64_t* value = values.At(kinship.Find(*top));
        result.assign(value, value + width);
    }
    return CBinaryFraction(std::move(result), fractionBits);
}

}  // namespace

CBinaryFraction CommonAncestorCoefficient(const RankedAncestry& ancestry, const StopRequest& stop)
{
    // Deeper, exact sums would cost with their width as well as with the
    // ancestry; the fixed point's memory and time do not grow with the depth.
    if (ancestry.maxRank > kExactMaxRank)
        return FixedPointCoefficient(ancestry, stop);
    return InWidthFor<CommonAncestorSweep>(ancestry, stop);
}

CBinaryFraction EveryAncestorCoefficient(const RankedAncestry& ancestry)
{
    return InWidthFor<EveryAncestorSweep>(ancestry, {});
}

CBinaryFraction PairwiseCoefficient(const RankedAncestry& ancestry)
{
    return Pairwise(ancestry.sireAt, ancestry.damAt, ancestry.root, ancestry.maxRank);
}
