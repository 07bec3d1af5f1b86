#include "CoiShares.h"

#include "Crosses.h"
#include "CutFixedPoint.h"
#include "RankTeam.h"
#include "WideUnsigned.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace {

constexpr int kNone = kNoParent;
using u128 = cut_fixed_point::Value;

// The cut ancestry as CAncestry orders it (ancestors before descendants, the
// horse itself last), with each position's horse.
struct SharesAncestry {
    RankedAncestry ranked;
    std::optional<HorseRef> ownAncestor;
    std::size_t Size() const { return ranked.sireAt.size(); }
    std::size_t Root() const { return static_cast<std::size_t>(ranked.root); }
    int SireOf(std::size_t i) const { return ranked.sireAt[i]; }
    int DamOf(std::size_t i) const { return ranked.damAt[i]; }
};

SharesAncestry GatherAncestry(const CHorseDatabase& database, std::optional<HorseRef> self, HorseRef sire,
                              HorseRef dam, int generations)
{
    CAncestry ancestry(self, sire, dam, generations,
                       [&database](const HorseRef& horse) { return database.Parents(horse); });
    SharesAncestry gathered;
    gathered.ownAncestor = ancestry.FindOwnAncestor();
    if (!gathered.ownAncestor)
        gathered.ranked = ancestry.OrderByRank();
    return gathered;
}

// The lines within the cut from the horse's sire (side 0) and dam (side 1)
// to every ancestor, generation by generation.
struct LinesWithin {
    std::array<std::vector<std::uint64_t>, 2> lines;
    std::array<std::vector<int>, 2> nearest;
    std::vector<std::uint64_t> bloodHundredths;
};

LinesWithin CountLines(const SharesAncestry& ancestry, int generations)
{
    const std::size_t n = ancestry.Size();
    const std::size_t root = ancestry.Root();
    LinesWithin within;
    within.bloodHundredths.assign(n, 0);
    // Line counts stop at the largest a count holds.
    auto add = [](std::uint64_t& to, std::uint64_t count) {
        to = to > UINT64_MAX - count ? UINT64_MAX : to + count;
    };
    // BloodShareOf is 0 from the 14th generation on.
    constexpr int kBloodGenerations = 14;
    std::vector<std::uint64_t> current(n, 0), next(n, 0);
    std::vector<int> level, nextLevel;
    for (int side = 0; side < 2; ++side) {
        auto& lines = within.lines[static_cast<std::size_t>(side)];
        auto& nearest = within.nearest[static_cast<std::size_t>(side)];
        lines.assign(n, 0);
        nearest.assign(n, 0);
        const int start = side == 0 ? ancestry.SireOf(root) : ancestry.DamOf(root);
        level.clear();
        if (start != kNone) {
            level.push_back(start);
            current[static_cast<std::size_t>(start)] = 1;
        }
        for (int g = 1; g <= generations && !level.empty(); ++g) {
            nextLevel.clear();
            for (const int at : level) {
                const auto i = static_cast<std::size_t>(at);
                const std::uint64_t count = current[i];
                current[i] = 0;
                add(lines[i], count);
                if (nearest[i] == 0)
                    nearest[i] = g;
                if (g < kBloodGenerations)
                    within.bloodHundredths[i] += count * BloodShareOf(g);
                if (g == generations)
                    continue;
                for (const int parent : {ancestry.SireOf(i), ancestry.DamOf(i)}) {
                    if (parent == kNone)
                        continue;
                    const auto p = static_cast<std::size_t>(parent);
                    if (next[p] == 0)
                        nextLevel.push_back(parent);
                    add(next[p], count);
                }
            }
            level.swap(nextLevel);
            current.swap(next);
        }
        for (const int at : level)
            current[static_cast<std::size_t>(at)] = 0;
    }
    return within;
}

// The common ancestors (a line from the sire and one from the dam reach
// them), numbered anew in the ancestry's order; the ancestors of one are
// common too, so every sweep below stays among them. Found by reach alone,
// not by the sums, which in the fixed point may round a long line to 0.
struct CommonAncestors {
    std::vector<std::size_t> positionOf;
    std::vector<int> sireOf, damOf;
    std::vector<std::uint8_t> isParentOfCommon;
    std::vector<std::size_t> rankEnd;  // one past each rank's last
    std::size_t Count() const { return positionOf.size(); }
};

CommonAncestors FindCommonAncestors(const SharesAncestry& ancestry)
{
    const std::size_t n = ancestry.Size();
    const std::size_t root = ancestry.Root();
    CommonAncestors common;
    std::vector<std::uint8_t> reach(n, 0);  // bit 0: from the sire, bit 1: from the dam
    if (ancestry.SireOf(root) != kNone)
        reach[static_cast<std::size_t>(ancestry.SireOf(root))] |= 1;
    if (ancestry.DamOf(root) != kNone)
        reach[static_cast<std::size_t>(ancestry.DamOf(root))] |= 2;
    for (std::size_t i = n; i-- > 0;)
        if (i != root)
            for (const int parent : {ancestry.SireOf(i), ancestry.DamOf(i)})
                if (parent != kNone)
                    reach[static_cast<std::size_t>(parent)] |= reach[i];
    std::vector<int> numberOf(n, kNone);
    for (std::size_t i = 0; i < n; ++i)
        if (i != root && reach[i] == 3) {
            numberOf[i] = static_cast<int>(common.positionOf.size());
            common.positionOf.push_back(i);
        }
    const std::size_t count = common.Count();
    common.sireOf.resize(count);
    common.damOf.resize(count);
    common.isParentOfCommon.assign(count, 0);
    auto renumbered = [&numberOf](int position) {
        return position == kNone ? kNone : numberOf[static_cast<std::size_t>(position)];
    };
    for (std::size_t c = 0; c < count; ++c) {
        const std::size_t i = common.positionOf[c];
        common.sireOf[c] = renumbered(ancestry.SireOf(i));
        common.damOf[c] = renumbered(ancestry.DamOf(i));
        for (const int parent : {common.sireOf[c], common.damOf[c]})
            if (parent != kNone)
                common.isParentOfCommon[static_cast<std::size_t>(parent)] = 1;
        const std::vector<int>& rank = ancestry.ranked.rankAt;
        if (c + 1 == count || rank[common.positionOf[c + 1]] != rank[i])
            common.rankEnd.push_back(c + 1);
    }
    return common;
}

// Exact sums in numerators of type T, wide enough for 4 m + 5 bits with m
// the deepest rank. A share of one line is a multiple of 2^-m, so every
// quantity is exact at a fixed scale: the lines' sums over 2^m, D and F
// over 2^(2m + 2), the first meetings over 2^(2m), the shares over
// 2^(4m + 2). L holds what is kept for each horse (at most 2m + 3 bits),
// T their products and sums.
template <class T, class L>
struct ExactSums {
    using Kept = L;
    using Sum = T;
    int m = 0;

    L Line() const { return L{std::uint64_t{1}} << m; }
    L One() const { return L{std::uint64_t{1}} << (2 * m + 2); }
    L Meeting(const L& sire, const L& dam) const { return sire * dam; }
    L Square(const L& line) const { return line * line; }
    T Weighted(const L& square, const L& sampling) const { return T{square} * T{sampling}; }
    L InbreedingOf(const T& sum) const { return static_cast<L>(sum >> (2 * m)) - One(); }
    L Taken(const L& meeting, const L& square) const { return static_cast<L>((T{meeting} * T{square}) >> (2 * m)); }
    T Share(const L& meeting, const L& inbreeding) const { return T{meeting} * T{One() + inbreeding}; }
    void Settle(L&) const {}
    CBinaryFraction Fraction(const T& share) const { return CBinaryFraction(LimbsOf(share), 4 * m + 3); }
    static constexpr bool kExact = true;
};

// The same sums in the cut fixed point (every quantity is at most 4). The
// cuts leave an error of some units of 2^-126 for each term summed, so a
// first meeting whose exact value is 0 may come out a few thousand units
// either side: Settle makes anything below 2^-86 zero.
struct FixedSums {
    using Kept = u128;
    using Sum = u128;
    static constexpr int kPoint = cut_fixed_point::kFractionBits;
    static constexpr u128 kNegligible = u128{1} << (kPoint - 86);

    static u128 Times(u128 a, u128 b) { return cut_fixed_point::Times(a, b); }
    u128 Line() const { return u128{1} << kPoint; }
    u128 One() const { return u128{1} << kPoint; }
    u128 Meeting(u128 sire, u128 dam) const { return Times(sire, dam); }
    u128 Square(u128 line) const { return Times(line, line); }
    u128 Weighted(u128 square, u128 sampling) const { return Times(square, sampling); }
    // A coefficient is never below 0; the cuts may take one a few units
    // under, which as a sign would wrap, and the shifts of D are unsigned.
    u128 InbreedingOf(u128 sum) const { return sum < One() ? 0 : sum - One(); }
    u128 Taken(u128 meeting, u128 square) const { return Times(meeting, square); }
    u128 Share(u128 meeting, u128 inbreeding) const { return Times(meeting, One() + inbreeding); }
    // Values are below 4, so the top bit is a sign.
    void Settle(u128& value) const
    {
        if (static_cast<__int128>(value) < static_cast<__int128>(kNegligible))
            value = 0;
    }
    CBinaryFraction Fraction(u128 share) const { return cut_fixed_point::FractionOf(share, 1); }
    static constexpr bool kExact = false;
};

// With Q(c, j) the sum over the lines from c up to j of 2^-length:
//   P_s(j), P_d(j): Q from the sire and from the dam;
//   D(j): the part of j's own variance its parents do not give,
//     1 - (F(sire) + F(dam)) / 4 - 1/4 for each unknown parent;
//   F(c) = sum over c's ancestry (c included) of Q(c, j)^2 D(j) - 1;
//   S(j): the sum over the pairs of lines from the sire and the dam that
//     meet first at j of 2^-(n1 + n2).
// All pairs of lines to j are those meeting first at j and those meeting
// first at a younger common ancestor c and going on to j by any two lines:
// S(j) = P_s(j) P_d(j) - sum over c of S(c) Q(c, j)^2, taken from the
// youngest common ancestor on. The share of j is S(j) (1 + F(j)) / 2.
template <class Sums>
class CSharesSweeps {
public:
    using L = typename Sums::Kept;
    using T = typename Sums::Sum;

    CSharesSweeps(const SharesAncestry& ancestry, const CommonAncestors& common, Sums sums, const StopRequest& stop)
        : m_ancestry(ancestry), m_common(common), m_sums(sums), m_stop(stop),
          m_team(CRankTeam::SizeFor(common.Count()))
    {
        for (unsigned t = 0; t < m_team.Size(); ++t)
            m_walks.push_back(NewWalk());
    }

    // The first meetings S and the inbreeding F of every common ancestor.
    void Run()
    {
        FirstMeetingsOfAllLines();
        InbreedingOfParents();
        TakeYoungerMeetings();
    }

    const std::vector<L>& FirstMeeting() const { return m_firstMeeting; }
    const std::vector<L>& Inbreeding() const { return m_inbreeding; }
    const Sums& Numbers() const { return m_sums; }

private:
    // Walks c's ancestry from c up, each horse met once with its whole Q:
    // a horse's parents stand before it, so taking the highest waiting
    // number first meets every descendant of a horse before the horse.
    struct Walk {
        std::vector<L> q;
        std::vector<std::uint64_t> waiting;
        // What the meeting sweeps take from the ancestors' S, and where.
        std::vector<L> taken;
        std::vector<std::uint8_t> isTouched;
        std::vector<std::uint32_t> touched;
    };

    Walk NewWalk() const
    {
        const std::size_t count = m_common.Count();
        return Walk{std::vector<L>(count, L{}), std::vector<std::uint64_t>(count / 64 + 1, 0),
                    std::vector<L>(count, L{}), std::vector<std::uint8_t>(count, 0), {}};
    }

    template <class Visit>
    void Sweep(Walk& walk, std::size_t from, Visit&& visit) const
    {
        std::vector<L>& q = walk.q;
        std::vector<std::uint64_t>& waiting = walk.waiting;
        q[from] = m_sums.Line();
        waiting[from / 64] |= std::uint64_t{1} << (from % 64);
        for (std::size_t word = from / 64 + 1; word-- > 0;) {
            while (waiting[word] != 0) {
                const std::size_t at = word * 64 + 63 - static_cast<std::size_t>(std::countl_zero(waiting[word]));
                waiting[word] &= ~(std::uint64_t{1} << (at % 64));
                const L line = q[at];
                q[at] = L{};
                visit(at, line);
                for (const int parent : {m_common.sireOf[at], m_common.damOf[at]}) {
                    if (parent == kNone)
                        continue;
                    const auto p = static_cast<std::size_t>(parent);
                    q[p] += line >> 1;
                    waiting[p / 64] |= std::uint64_t{1} << (p % 64);
                }
            }
        }
    }

    // P_s(j) P_d(j): every pair of lines from the sire and the dam to j.
    void FirstMeetingsOfAllLines()
    {
        const std::size_t n = m_ancestry.Size();
        const std::size_t root = m_ancestry.Root();
        std::vector<L> ofSire(n, L{}), ofDam(n, L{});
        ofSire[static_cast<std::size_t>(m_ancestry.SireOf(root))] = m_sums.Line();
        ofDam[static_cast<std::size_t>(m_ancestry.DamOf(root))] = m_sums.Line();
        for (std::size_t i = n; i-- > 0;)
            if (i != root)
                for (const int parent : {m_ancestry.SireOf(i), m_ancestry.DamOf(i)})
                    if (parent != kNone) {
                        ofSire[static_cast<std::size_t>(parent)] += ofSire[i] >> 1;
                        ofDam[static_cast<std::size_t>(parent)] += ofDam[i] >> 1;
                    }
        const std::size_t count = m_common.Count();
        m_firstMeeting.resize(count);
        for (std::size_t c = 0; c < count; ++c) {
            const std::size_t i = m_common.positionOf[c];
            m_firstMeeting[c] = m_sums.Meeting(ofSire[i], ofDam[i]);
        }
    }

    void Sample(std::size_t c)
    {
        const L one = m_sums.One();
        const int s = m_common.sireOf[c];
        const int d = m_common.damOf[c];
        if (s == kNone && d == kNone)
            m_sampling[c] = one;
        else if (s == kNone || d == kNone)
            m_sampling[c] = (one >> 2) + (one >> 1) - (m_inbreeding[static_cast<std::size_t>(s == kNone ? d : s)] >> 2);
        else
            m_sampling[c] = (one >> 1) - ((m_inbreeding[static_cast<std::size_t>(s)] + m_inbreeding[static_cast<std::size_t>(d)]) >> 2);
        if (s == kNone || d == kNone)
            m_inbreedingKnown[c] = 1;
    }

    // Ancestors first: D of each, and F of those that are a parent of a
    // common ancestor, which the D of their children needs. Which need a
    // sweep follows from the parents alone, so each rank's are listed at once.
    void InbreedingOfParents()
    {
        const std::size_t count = m_common.Count();
        m_sampling.assign(count, L{});
        m_inbreeding.assign(count, L{});
        m_inbreedingKnown.assign(count, 0);
        const CRankTeam::Job job = [this](unsigned thread, std::uint32_t c) {
            T sum{};
            Sweep(m_walks[thread], c, [&](std::size_t at, const L& line) {
                sum += m_sums.Weighted(m_sums.Square(line), m_sampling[at]);
            });
            m_inbreeding[c] = m_sums.InbreedingOf(sum);
            m_inbreedingKnown[c] = 1;
        };
        std::vector<std::uint32_t> swept;
        for (std::size_t r = 0, begin = 0; r < m_common.rankEnd.size(); ++r) {
            ThrowIfStopped(m_stop);
            swept.clear();
            // This thread finds the D of a rank before its sweeps begin.
            for (; begin < m_common.rankEnd[r]; ++begin) {
                Sample(begin);
                if (m_common.sireOf[begin] != kNone && m_common.damOf[begin] != kNone &&
                    m_common.isParentOfCommon[begin] != 0)
                    swept.push_back(static_cast<std::uint32_t>(begin));
            }
            m_team.Run(swept, job);
        }
    }

    // Youngest first, rank by rank: S of each is whole once its younger
    // common ancestors have taken theirs from it. Each thread keeps what
    // its sweeps take apart until the rank is done; the F not yet known
    // comes from the same sweep.
    void TakeYoungerMeetings()
    {
        const CRankTeam::Job job = [this](unsigned thread, std::uint32_t c) {
            Walk& walk = m_walks[thread];
            const L meeting = m_firstMeeting[c];
            const bool needInbreeding = m_inbreedingKnown[c] == 0;
            T sum{};
            Sweep(walk, c, [&](std::size_t at, const L& line) {
                const L square = m_sums.Square(line);
                if (at != c) {
                    if (walk.isTouched[at] == 0) {
                        walk.isTouched[at] = 1;
                        walk.touched.push_back(static_cast<std::uint32_t>(at));
                    }
                    walk.taken[at] += m_sums.Taken(meeting, square);
                }
                if (needInbreeding)
                    sum += m_sums.Weighted(square, m_sampling[at]);
            });
            if (needInbreeding) {
                m_inbreeding[c] = m_sums.InbreedingOf(sum);
                m_inbreedingKnown[c] = 1;
            }
        };
        std::vector<std::uint32_t> sweeps;
        for (std::size_t r = m_common.rankEnd.size(); r-- > 0;) {
            ThrowIfStopped(m_stop);
            sweeps.clear();
            for (std::size_t c = r == 0 ? 0 : m_common.rankEnd[r - 1]; c < m_common.rankEnd[r]; ++c) {
                m_sums.Settle(m_firstMeeting[c]);
                if (m_firstMeeting[c] != L{} &&
                    (m_inbreedingKnown[c] == 0 || m_common.sireOf[c] != kNone || m_common.damOf[c] != kNone))
                    sweeps.push_back(static_cast<std::uint32_t>(c));
            }
            m_team.Run(sweeps, job);
            for (Walk& walk : m_walks) {
                for (const std::uint32_t at : walk.touched) {
                    m_firstMeeting[at] -= walk.taken[at];
                    walk.taken[at] = L{};
                    walk.isTouched[at] = 0;
                }
                walk.touched.clear();
            }
        }
    }

    const SharesAncestry& m_ancestry;
    const CommonAncestors& m_common;
    Sums m_sums;
    const StopRequest& m_stop;
    CRankTeam m_team;
    std::vector<Walk> m_walks;  // one for each thread of the team
    std::vector<L> m_firstMeeting, m_sampling, m_inbreeding;
    std::vector<std::uint8_t> m_inbreedingKnown;
};

// The shares with a value, by share descending, then category, then
// record number, and their sum.
template <class Sums>
void CollectShares(const CHorseDatabase& database, const SharesAncestry& ancestry, const CommonAncestors& common,
                   const CSharesSweeps<Sums>& sweeps, CoiShares& result)
{
    using T = typename Sums::Sum;
    const Sums& sums = sweeps.Numbers();
    const LinesWithin within = CountLines(ancestry, result.generations);
    struct Ranked {
        T share;
        CoiShare entry;
    };
    std::vector<Ranked> shares;
    T total{};
    for (std::size_t c = 0; c < common.Count(); ++c) {
        if (sweeps.FirstMeeting()[c] == typename Sums::Kept{})
            continue;
        const T share = sums.Share(sweeps.FirstMeeting()[c], sweeps.Inbreeding()[c]);
        total += share;
        const std::size_t i = common.positionOf[c];
        CoiShare entry;
        entry.ancestor = ancestry.ranked.horseAt[i].value_or(HorseRef{});
        entry.number = database.Record(entry.ancestor).number;
        entry.share = sums.Fraction(share);
        entry.sireLines = within.lines[0][i];
        entry.damLines = within.lines[1][i];
        entry.nearestSire = within.nearest[0][i];
        entry.nearestDam = within.nearest[1][i];
        entry.bloodHundredths = within.bloodHundredths[i];
        shares.push_back({share, std::move(entry)});
    }
    std::sort(shares.begin(), shares.end(), [](const Ranked& a, const Ranked& b) {
        if (a.share != b.share)
            return a.share > b.share;
        if (a.entry.ancestor.category != b.entry.ancestor.category)
            return a.entry.ancestor.category < b.entry.ancestor.category;
        return a.entry.number < b.entry.number;
    });
    result.coefficient = sums.Fraction(total);
    result.exact = Sums::kExact;
    result.ancestors.reserve(shares.size());
    for (Ranked& ranked : shares)
        result.ancestors.push_back(std::move(ranked.entry));
}

template <class Sums>
void ComputeShares(const CHorseDatabase& database, const SharesAncestry& ancestry, Sums sums, const StopRequest& stop,
                   CoiShares& result)
{
    result.coefficient = sums.Fraction(typename Sums::Sum{});
    result.exact = Sums::kExact;
    const std::size_t root = ancestry.Root();
    if (ancestry.SireOf(root) == kNone || ancestry.DamOf(root) == kNone)
        return;
    const CommonAncestors common = FindCommonAncestors(ancestry);
    if (common.Count() == 0)
        return;
    CSharesSweeps<Sums> sweeps(ancestry, common, sums, stop);
    sweeps.Run();
    CollectShares(database, ancestry, common, sweeps, result);
}

}  // namespace

std::string CoiShare::NearestText() const
{
    std::string text;
    if (nearestSire != 0)
        text = std::to_string(nearestSire) + "S";
    if (nearestDam != 0)
        text += (text.empty() ? "" : " x ") + std::to_string(nearestDam) + "D";
    return text;
}

CoiShares ComputeCoiShares(const CHorseDatabase& database, std::optional<HorseRef> self, HorseRef sire,
                           HorseRef dam, int generations, const StopRequest& stop, CoiSharesWidth width)
{
    CoiShares result;
    result.generations = generations == CoiShares::kAllGenerations
                             ? generations
                             : std::clamp(generations, 1, CInbreeding::kMaxCutGenerations);
    const SharesAncestry ancestry = GatherAncestry(database, self, sire, dam, result.generations);
    if (ancestry.ownAncestor) {
        result.ownAncestor = ancestry.ownAncestor;
        return result;
    }
    ThrowIfStopped(stop);
    const int m = ancestry.ranked.maxRank;
    const int bits = 4 * m + 5;
    if (width == CoiSharesWidth::fixedPoint || bits > 256)
        ComputeShares(database, ancestry, FixedSums{}, stop, result);
    else if (bits <= 128)
        ComputeShares(database, ancestry, ExactSums<u128, std::uint64_t>{m}, stop, result);
    else
        ComputeShares(database, ancestry, ExactSums<CWideUnsigned<4>, u128>{m}, stop, result);
    return result;
}

CoiShares ComputeCoiSharesOf(const CHorseDatabase& database, HorseRef horse, int generations, const StopRequest& stop)
{
    const auto [sire, dam] = database.Parents(horse);
    return ComputeCoiShares(database, horse, sire, dam, generations, stop);
}
