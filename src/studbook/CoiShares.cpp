#include "CoiShares.h"

#include "RankTeam.h"
#include "WideUnsigned.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

constexpr int kNone = -1;

// The cut ancestry in order of rank (the longest line of known parents
// above a horse): ancestors before descendants, the horse itself last.
struct CutAncestry {
    std::vector<HorseRef> horse;
    std::vector<int> sire, dam;  // positions, or kNone
    std::vector<int> rank;
    int maxRank = 0;
    std::optional<HorseRef> ownAncestor;
};

CutAncestry GatherAncestry(const CHorseDatabase& database, std::optional<HorseRef> self, HorseRef sire,
                              HorseRef dam, int generations)
{
    struct Node {
        HorseRef horse;
        int generation = 0;  // the lowest it appears in
        int sire = kNone;
        int dam = kNone;
    };
    // Breadth first, so that each horse is met first in its lowest
    // generation; only horses met below the cut have their parents read.
    std::array<std::vector<int>, 2> nodeOf;
    for (int file = 0; file < 2; ++file)
        nodeOf[static_cast<std::size_t>(file)].assign(database.RecordCount(kCategories[static_cast<std::size_t>(file)]),
                                                      kNone);
    std::vector<Node> nodes{{self.value_or(HorseRef{}), 0, kNone, kNone}};
    auto indexOf = [&](HorseRef horse) -> int* {
        if (horse.category == Category::active)
            return nullptr;
        std::vector<int>& table = nodeOf[static_cast<std::size_t>(CategoryIndex(horse.category))];
        return horse.record < table.size() ? &table[horse.record] : nullptr;
    };
    if (self)
        if (int* at = indexOf(*self))
            *at = 0;
    auto nodeAt = [&](HorseRef horse, int generation) {
        if (horse.IsUnknown())
            return kNone;
        int* at = indexOf(horse);
        if (at != nullptr && *at != kNone)
            return *at;
        nodes.push_back({horse, generation, kNone, kNone});
        const int node = static_cast<int>(nodes.size()) - 1;
        if (at != nullptr)
            *at = node;
        return node;
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int generation = nodes[i].generation;
        if (generation >= generations)
            continue;
        const auto [s, d] = i == 0 ? std::pair{sire, dam} : database.Parents(nodes[i].horse);
        const int sireNode = nodeAt(s, generation + 1);
        const int damNode = nodeAt(d, generation + 1);
        nodes[i].sire = sireNode;
        nodes[i].dam = damNode;
    }

    // Depth first from the horse, parents before children; an edge back
    // into the path walked is a horse that is its own ancestor.
    CutAncestry ranked;
    enum : std::uint8_t { kNew, kOnPath, kDone };
    const std::size_t n = nodes.size();
    std::vector<std::uint8_t> state(n, kNew);
    std::vector<int> postOrder;
    std::vector<int> rank(n, 0);
    postOrder.reserve(n);
    std::vector<std::pair<int, int>> path{{0, 0}};
    state[0] = kOnPath;
    while (!path.empty()) {
        auto& [node, visited] = path.back();
        if (visited < 2) {
            const int parent = visited++ == 0 ? nodes[static_cast<std::size_t>(node)].sire
                                              : nodes[static_cast<std::size_t>(node)].dam;
            if (parent == kNone || state[static_cast<std::size_t>(parent)] == kDone)
                continue;
            if (state[static_cast<std::size_t>(parent)] == kOnPath) {
                ranked.ownAncestor = nodes[static_cast<std::size_t>(parent)].horse;
                return ranked;
            }
            state[static_cast<std::size_t>(parent)] = kOnPath;
            path.emplace_back(parent, 0);
            continue;
        }
        const Node& at = nodes[static_cast<std::size_t>(node)];
        for (const int p : {at.sire, at.dam})
            if (p != kNone)
                rank[static_cast<std::size_t>(node)] = std::max(rank[static_cast<std::size_t>(node)],
                                                                rank[static_cast<std::size_t>(p)] + 1);
        state[static_cast<std::size_t>(node)] = kDone;
        postOrder.push_back(node);
        path.pop_back();
    }

    ranked.maxRank = rank[0];
    std::vector<int> rankStart(static_cast<std::size_t>(ranked.maxRank) + 2, 0);
    for (const int r : rank)
        ++rankStart[static_cast<std::size_t>(r) + 1];
    for (std::size_t r = 1; r < rankStart.size(); ++r)
        rankStart[r] += rankStart[r - 1];
    std::vector<int> position(n);
    for (const int node : postOrder)
        position[static_cast<std::size_t>(node)] = rankStart[static_cast<std::size_t>(rank[static_cast<std::size_t>(node)])]++;
    ranked.horse.resize(n);
    ranked.rank.resize(n);
    ranked.sire.assign(n, kNone);
    ranked.dam.assign(n, kNone);
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(position[i]);
        ranked.horse[at] = nodes[i].horse;
        ranked.rank[at] = rank[i];
        ranked.sire[at] = nodes[i].sire == kNone ? kNone : position[static_cast<std::size_t>(nodes[i].sire)];
        ranked.dam[at] = nodes[i].dam == kNone ? kNone : position[static_cast<std::size_t>(nodes[i].dam)];
    }
    return ranked;
}

// The lines within the cut from the horse's sire (side 0) and dam (side 1)
// to every ancestor, generation by generation.
struct LinesWithin {
    std::array<std::vector<std::uint64_t>, 2> lines;
    std::array<std::vector<int>, 2> nearest;
    std::vector<std::uint64_t> blood;  // numerator over 2^generations
};

LinesWithin CountLines(const CutAncestry& ancestry, int generations)
{
    const std::size_t n = ancestry.horse.size();
    const std::size_t root = n - 1;
    LinesWithin within;
    within.blood.assign(n, 0);
    std::vector<std::uint64_t> current(n, 0), next(n, 0);
    std::vector<int> level, nextLevel;
    for (int side = 0; side < 2; ++side) {
        auto& lines = within.lines[static_cast<std::size_t>(side)];
        auto& nearest = within.nearest[static_cast<std::size_t>(side)];
        lines.assign(n, 0);
        nearest.assign(n, 0);
        const int start = side == 0 ? ancestry.sire[root] : ancestry.dam[root];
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
                lines[i] += count;
                if (nearest[i] == 0)
                    nearest[i] = g;
                within.blood[i] += count << (generations - g);
                if (g == generations)
                    continue;
                for (const int parent : {ancestry.sire[i], ancestry.dam[i]}) {
                    if (parent == kNone)
                        continue;
                    const auto p = static_cast<std::size_t>(parent);
                    if (next[p] == 0)
                        nextLevel.push_back(parent);
                    next[p] += count;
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

// The shares in numerators of type T, wide enough for 4 maxRank + 5 bits.
// With m the deepest rank, a share of one line is a multiple of 2^-m, so
// every quantity below is exact at a fixed scale:
//   P_s(j), P_d(j): the sum over the lines from the sire (dam) up to j of
//     2^-length, over 2^m;
//   Q(c, j): the same from c, over 2^m, found by sweeping c's ancestry;
//   D(j) and F(j), over 2^(2m + 2), as the coefficient keeps them;
//   S(j): the sum over the pairs of lines from the sire and the dam that
//     meet first at j of 2^-(n1 + n2), over 2^(2m).
// All pairs of lines to j are those meeting first at j and those meeting
// first at a younger common ancestor c and going on to j by any two lines:
// S(j) = P_s(j) P_d(j) - sum over c of S(c) Q(c, j)^2, taken from the
// youngest common ancestor on. The share of j is S(j) (1 + F(j)) / 2.
// L holds what is kept for each horse (a line's share, its square, S, D and
// F: at most 2m + 3 bits), T their products and sums (4m + 5 bits).
template <class T, class L>
void ComputeShares(const CHorseDatabase& database, const CutAncestry& ancestry, int generations,
                   CoiShares& result)
{
    const int m = ancestry.maxRank;
    const int shareBits = 4 * m + 3;
    const std::size_t n = ancestry.horse.size();
    const std::size_t root = n - 1;
    const T zero{};
    result.coefficient = CBinaryFraction(LimbsOf(zero), shareBits);
    if (ancestry.sire[root] == kNone || ancestry.dam[root] == kNone)
        return;

    const L noLine{};
    std::vector<L> ofSire(n, noLine), ofDam(n, noLine);
    ofSire[static_cast<std::size_t>(ancestry.sire[root])] = L{std::uint64_t{1}} << m;
    ofDam[static_cast<std::size_t>(ancestry.dam[root])] = L{std::uint64_t{1}} << m;
    for (std::size_t i = root; i-- > 0;)
        for (const int parent : {ancestry.sire[i], ancestry.dam[i]})
            if (parent != kNone) {
                ofSire[static_cast<std::size_t>(parent)] += ofSire[i] >> 1;
                ofDam[static_cast<std::size_t>(parent)] += ofDam[i] >> 1;
            }

    // The common ancestors, numbered anew in the same order; the ancestors
    // of one are common too, so the sweeps stay among them.
    std::vector<int> common(n, kNone);
    std::vector<std::size_t> positionOf;
    for (std::size_t i = 0; i < root; ++i)
        if (ofSire[i] != noLine && ofDam[i] != noLine) {
            common[i] = static_cast<int>(positionOf.size());
            positionOf.push_back(i);
        }
    const std::size_t count = positionOf.size();
    if (count == 0)
        return;
    std::vector<int> sireOf(count), damOf(count);
    std::vector<std::uint8_t> parentOfCommon(count, 0);
    for (std::size_t c = 0; c < count; ++c) {
        const std::size_t i = positionOf[c];
        sireOf[c] = ancestry.sire[i] == kNone ? kNone : common[static_cast<std::size_t>(ancestry.sire[i])];
        damOf[c] = ancestry.dam[i] == kNone ? kNone : common[static_cast<std::size_t>(ancestry.dam[i])];
        for (const int parent : {sireOf[c], damOf[c]})
            if (parent != kNone)
                parentOfCommon[static_cast<std::size_t>(parent)] = 1;
    }

    // Walks c's ancestry from c up, each horse met once with its whole Q:
    // a horse's parents stand before it, so taking the highest waiting
    // number first meets every descendant of a horse before the horse.
    struct Walk {
        std::vector<L> q;
        std::vector<std::uint64_t> waiting;
        // What the second pass's sweeps take from the ancestors' S, and where.
        std::vector<L> taken;
        std::vector<std::uint32_t> touched;
    };
    auto newWalk = [&] { return Walk{std::vector<L>(count, noLine), std::vector<std::uint64_t>(count / 64 + 1, 0), {}, {}}; };
    Walk mainWalk = newWalk();
    auto sweepWith = [&](Walk& walk, std::size_t from, auto&& visit) {
        std::vector<L>& q = walk.q;
        std::vector<std::uint64_t>& waiting = walk.waiting;
        q[from] = L{std::uint64_t{1}} << m;
        waiting[from / 64] |= std::uint64_t{1} << (from % 64);
        for (std::size_t word = from / 64 + 1; word-- > 0;) {
            while (waiting[word] != 0) {
                const std::size_t at = word * 64 + 63 - static_cast<std::size_t>(std::countl_zero(waiting[word]));
                waiting[word] &= ~(std::uint64_t{1} << (at % 64));
                const L line = q[at];
                q[at] = noLine;
                visit(at, line);
                for (const int parent : {sireOf[at], damOf[at]}) {
                    if (parent == kNone)
                        continue;
                    const auto p = static_cast<std::size_t>(parent);
                    q[p] += line >> 1;
                    waiting[p / 64] |= std::uint64_t{1} << (p % 64);
                }
            }
        }
    };

    // Ancestors first: D of each, and F of those that are a parent of a
    // common ancestor, which the D of their children needs.
    const L one = L{std::uint64_t{1}} << (2 * m + 2);
    std::vector<L> sampling(count, noLine), inbreeding(count, noLine);
    std::vector<std::uint8_t> inbreedingKnown(count, 0);
    auto inbreedingBySweep = [&](const T& sum) { return static_cast<L>(sum >> (2 * m)) - one; };
    auto sample = [&](std::size_t c) {
        const int s = sireOf[c];
        const int d = damOf[c];
        if (s == kNone && d == kNone)
            sampling[c] = one;
        else if (s == kNone || d == kNone)
            sampling[c] = (one >> 2) + (one >> 1) - (inbreeding[static_cast<std::size_t>(s == kNone ? d : s)] >> 2);
        else
            sampling[c] = (one >> 1) - ((inbreeding[static_cast<std::size_t>(s)] + inbreeding[static_cast<std::size_t>(d)]) >> 2);
        if (s == kNone || d == kNone)
            inbreedingKnown[c] = 1;
    };
    auto sweepForInbreeding = [&](Walk& walk, std::size_t c) {
        T sum = zero;
        sweepWith(walk, c, [&](std::size_t at, const L& line) { sum += T{line * line} * T{sampling[at]}; });
        inbreeding[c] = inbreedingBySweep(sum);
        inbreedingKnown[c] = 1;
    };
    // Each rank's sweeps, listed beforehand: which need one follows from the
    // parents alone.
    std::vector<std::size_t> rankEnd;
    std::vector<std::vector<std::uint32_t>> sweptOfRank(1);
    for (std::size_t c = 0; c < count; ++c) {
        if (sireOf[c] != kNone && damOf[c] != kNone && parentOfCommon[c] != 0)
            sweptOfRank.back().push_back(static_cast<std::uint32_t>(c));
        if (c + 1 == count || ancestry.rank[positionOf[c + 1]] != ancestry.rank[positionOf[c]]) {
            rankEnd.push_back(c + 1);
            sweptOfRank.emplace_back();
        }
    }
    sweptOfRank.pop_back();
    CRankTeam team(CRankTeam::SizeFor(count));
    std::vector<Walk> walks(1);
    walks[0] = std::move(mainWalk);
    for (unsigned t = 1; t < team.Size(); ++t)
        walks.push_back(newWalk());
    const CRankTeam::Job inbreedingJob = [&](unsigned thread, std::uint32_t c) { sweepForInbreeding(walks[thread], c); };
    for (std::size_t r = 0, begin = 0; r < rankEnd.size(); ++r) {
        // This thread finds the D of a rank before its sweeps begin.
        for (; begin < rankEnd[r]; ++begin)
            sample(begin);
        team.Run(sweptOfRank[r], inbreedingJob);
    }

    // Youngest first: S of each is whole once its younger common ancestors
    // have taken theirs from it.
    std::vector<L> firstMeeting(count, noLine);
    for (std::size_t c = 0; c < count; ++c)
        firstMeeting[c] = ofSire[positionOf[c]] * ofDam[positionOf[c]];
    // By rank, youngest first, each thread keeping what its sweeps take from
    // the ancestors' S apart until the rank is done.
    for (Walk& walk : walks)
        walk.taken.assign(count, noLine);
    const CRankTeam::Job meetingJob = [&](unsigned thread, std::uint32_t c) {
        Walk& walk = walks[thread];
        const L meeting = firstMeeting[c];
        const bool needInbreeding = inbreedingKnown[c] == 0;
        T sum = zero;
        sweepWith(walk, c, [&](std::size_t at, const L& line) {
            const L square = line * line;
            if (at != c) {
                if (walk.taken[at] == noLine)
                    walk.touched.push_back(static_cast<std::uint32_t>(at));
                walk.taken[at] += static_cast<L>((T{meeting} * T{square}) >> (2 * m));
            }
            if (needInbreeding)
                sum += T{square} * T{sampling[at]};
        });
        if (needInbreeding) {
            inbreeding[c] = inbreedingBySweep(sum);
            inbreedingKnown[c] = 1;
        }
    };
    std::vector<std::uint32_t> sweeps;
    for (std::size_t r = rankEnd.size(); r-- > 0;) {
        sweeps.clear();
        for (std::size_t c = r == 0 ? 0 : rankEnd[r - 1]; c < rankEnd[r]; ++c)
            if (firstMeeting[c] != noLine &&
                (inbreedingKnown[c] == 0 || sireOf[c] != kNone || damOf[c] != kNone))
                sweeps.push_back(static_cast<std::uint32_t>(c));
        team.Run(sweeps, meetingJob);
        for (Walk& walk : walks) {
            for (const std::uint32_t at : walk.touched) {
                firstMeeting[at] -= walk.taken[at];
                walk.taken[at] = noLine;
            }
            walk.touched.clear();
        }
    }

    const LinesWithin within = CountLines(ancestry, generations);
    struct Ranked {
        T share;
        CoiShare entry;
    };
    std::vector<Ranked> shares;
    T total = zero;
    for (std::size_t c = 0; c < count; ++c) {
        if (firstMeeting[c] == noLine)
            continue;
        const T share = T{firstMeeting[c]} * T{one + inbreeding[c]};
        total += share;
        const std::size_t i = positionOf[c];
        CoiShare entry;
        entry.ancestor = ancestry.horse[i];
        entry.number = database.Record(entry.ancestor).number;
        entry.share = CBinaryFraction(LimbsOf(share), shareBits);
        entry.sireLines = within.lines[0][i];
        entry.damLines = within.lines[1][i];
        entry.nearestSire = within.nearest[0][i];
        entry.nearestDam = within.nearest[1][i];
        entry.blood = CBinaryFraction({within.blood[i]}, generations);
        shares.push_back({share, std::move(entry)});
    }
    std::sort(shares.begin(), shares.end(), [](const Ranked& a, const Ranked& b) {
        if (a.share != b.share)
            return a.share > b.share;
        if (a.entry.ancestor.category != b.entry.ancestor.category)
            return a.entry.ancestor.category < b.entry.ancestor.category;
        return a.entry.number < b.entry.number;
    });
    result.coefficient = CBinaryFraction(LimbsOf(total), shareBits);
    result.ancestors.reserve(shares.size());
    for (Ranked& ranked : shares)
        result.ancestors.push_back(std::move(ranked.entry));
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
                           HorseRef dam, int generations)
{
    CoiShares result;
    result.generations = std::clamp(generations, 1, CInbreeding::kMaxCutGenerations);
    const CutAncestry ancestry = GatherAncestry(database, self, sire, dam, result.generations);
    if (ancestry.ownAncestor) {
        result.ownAncestor = ancestry.ownAncestor;
        return result;
    }
    const int bits = 4 * ancestry.maxRank + 5;
    if (bits <= 128)
        ComputeShares<unsigned __int128, std::uint64_t>(database, ancestry, result.generations, result);
    else if (bits <= 256)
        ComputeShares<CWideUnsigned<4>, unsigned __int128>(database, ancestry, result.generations, result);
    else if (bits <= 512)
        ComputeShares<CWideUnsigned<8>, CWideUnsigned<8>>(database, ancestry, result.generations, result);
    else if (bits <= 1024)
        ComputeShares<CWideUnsigned<16>, CWideUnsigned<16>>(database, ancestry, result.generations, result);
    else
        throw std::length_error("the ancestry's lines are too long for the shares of the coefficient");
    return result;
}

CoiShares ComputeCoiSharesOf(const CHorseDatabase& database, HorseRef horse, int generations)
{
    const auto [sire, dam] = database.Parents(horse);
    return ComputeCoiShares(database, horse, sire, dam, generations);
}
