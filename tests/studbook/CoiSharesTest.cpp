// The shares of the coefficient of inbreeding: they add up to the coefficient
// exactly, and equal Wright's sum over every pair of lines listed one by one.
#include "CoiShares.h"
#include "SmallStudBook.h"
#include "WideUnsigned.h"

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>

// Failures show the fractions in decimal.
void PrintTo(const CBinaryFraction& value, std::ostream* out)
{
    *out << value.Decimal(18);
}

namespace {

// The coefficient by a separate route, used as the reference for the shares' total. An empty self
// stands for a foal that has no record; its parents are then all that is known of it.
CInbreeding CoefficientOf(const CHorseDatabase& db, std::optional<HorseRef> self, HorseRef sire, HorseRef dam,
                          int generations)
{
    const CInbreeding::ParentReader readParents = [&db](const HorseRef& horse) { return db.Parents(horse); };
    return CInbreeding(self, sire, dam, generations, readParents);
}

// Wright's sum listed line by line over the same cut ancestry as the
// coefficient (the horses within G generations, those met first below G with
// their parents), in numerators over 2^100.
class LineByLine {
public:
    // One is held as 2^100, which leaves 28 bits above it for sums. A term is exact as long as it
    // needs no bit below 2^-100; the right shift in SharesOf drops what lies lower.
    static constexpr int kBits = 100;
    using Fraction = unsigned __int128;

    // Walks the ancestry breadth first from both parents, so the generation kept for a horse is
    // the nearest one in which it stands. The map must be complete before SharesOf runs, because
    // LinesUp and InbreedingOf look horses up with at(), which throws for one not met.
    LineByLine(const CHorseDatabase& db, HorseRef sire, HorseRef dam, int generations)
        : m_db(db), m_generations(generations)
    {
        std::vector<std::pair<HorseRef, int>> queue;
        // Only the first meeting is stored and queued. A horse met again lower down keeps its
        // first generation and is not expanded twice.
        auto meet = [&](HorseRef horse, int generation) {
            if (!horse.IsUnknown() && m_generation.emplace(horse, generation).second)
                queue.emplace_back(horse, generation);
        };
        meet(sire, 1);
        meet(dam, 1);
        // The queue grows while it is walked, so it is read by index; iterators or references into
        // it would not survive the growth. Horses first met in the last generation are kept, but
        // their parents are not read.
        for (std::size_t i = 0; i < queue.size(); ++i)
            if (queue[i].second < generations) {
                const auto [s, d] = db.Parents(queue[i].first);
                meet(s, queue[i].second + 1);
                meet(d, queue[i].second + 1);
            }
        m_shares = SharesOf(sire, dam);
    }

    const std::map<HorseRef, Fraction>& Shares() const { return m_shares; }

private:
    using Line = std::vector<HorseRef>;

    // Collects each line that starts with the given one and climbs through known parents, the
    // unextended line included. From s with parents a and b it yields s, s-a and s-b. The
    // recursion ends only if no horse is its own ancestor, which ExpectSharesOf asserts before it
    // builds this class.
    void LinesUp(const Line& line, std::vector<Line>& out) const
    {
        out.push_back(line);
        const HorseRef top = line.back();
        // The cut goes by the generation in which the top horse was first met, not by the length
        // of this line. A line through a horse met early can therefore be longer than the number
        // of generations.
        if (m_generation.at(top) >= m_generations)
            return;
        const auto [s, d] = m_db.Parents(top);
        for (const HorseRef parent : {s, d})
            if (!parent.IsUnknown()) {
                // Each parent extends its own copy, so the sire's branch leaves nothing behind in
                // the dam's.
                Line longer = line;
                longer.push_back(parent);
                LinesUp(longer, out);
            }
    }

    // Takes each pair of lines, one from either parent, that end in the same horse and share no
    // other, and adds (1 + F) / 2^(n+1) to that horse's share, n being the steps in both lines
    // together. For half siblings s and d by a, the lines s-a and d-a have n = 2 and give 1/8.
    std::map<HorseRef, Fraction> SharesOf(HorseRef sire, HorseRef dam)
    {
        std::map<HorseRef, Fraction> shares;
        // Without both parents there is no pair of lines. An unknown horse is not in the
        // generation map either, so LinesUp could not start from it.
        if (sire.IsUnknown() || dam.IsUnknown())
            return shares;
        std::vector<Line> fromSire, fromDam;
        LinesUp({sire}, fromSire);
        LinesUp({dam}, fromDam);
        for (const Line& a : fromSire)
            for (const Line& b : fromDam) {
                if (a.back() != b.back())
                    continue;
                // The common top is left out of the comparison on both sides. If the lines also
                // meet in a horse below it, they do not count for this top, since the way up from
                // that horse is covered by its own F.
                const std::set<HorseRef> first(a.begin(), a.end() - 1);
                if (std::any_of(b.begin(), b.end() - 1, [&](HorseRef h) { return first.count(h) != 0; }))
                    continue;
                // Both sizes count horses, so each line has one step fewer than its size.
                const auto n = static_cast<int>(a.size() + b.size() - 2);
                shares[a.back()] += ((Fraction{1} << kBits) + InbreedingOf(a.back())) >> (n + 1);
            }
        return shares;
    }

    // F of an ancestor is the sum of the shares between its own parents, so this and SharesOf call
    // each other, moving further up the ancestry each time. For a horse whose parents are full
    // siblings out of unrelated, not inbred parents, two shares of 1/8 give 1/4.
    Fraction InbreedingOf(HorseRef horse)
    {
        // An ancestor is the top of many pairs of lines, and its F would otherwise be listed anew
        // for each of them.
        if (const auto known = m_inbreeding.find(horse); known != m_inbreeding.end())
            return known->second;
        Fraction f = 0;
        // A horse first met in the last generation has its parents beyond the cut and counts as
        // not inbred.
        if (m_generation.at(horse) < m_generations) {
            const auto [s, d] = m_db.Parents(horse);
            for (const auto& [ancestor, share] : SharesOf(s, d))
                f += share;
        }
        return m_inbreeding[horse] = f;
    }

    const CHorseDatabase& m_db;
    int m_generations;
    // The generation of first meeting, with the sire and dam in 1. It is filled by the constructor
    // and only read afterwards.
    std::map<HorseRef, int> m_generation;
    std::map<HorseRef, Fraction> m_inbreeding;
    std::map<HorseRef, Fraction> m_shares;
};

// Keeps all the bits, so the comparison with the computed shares is for equality, not within a
// tolerance. The two sides may differ in width, as equal fractions compare equal whatever their
// limbs.
CBinaryFraction Exactly(LineByLine::Fraction value)
{
    return CBinaryFraction(LimbsOf(value), LineByLine::kBits);
}

// The shares against the coefficient and against the lines listed one by one.
void ExpectSharesOf(const CHorseDatabase& db, std::optional<HorseRef> self, HorseRef sire, HorseRef dam,
                    int generations, bool lineByLine)
{
    const CoiShares shares = ComputeCoiShares(db, self, sire, dam, generations);
    const CInbreeding coefficient = CoefficientOf(db, self, sire, dam, generations);
    // The reference class must not be built for an ancestry with a loop, so this assertion has to
    // come before it.
    ASSERT_FALSE(shares.ownAncestor);
    ASSERT_TRUE(coefficient.Coefficient());
    EXPECT_EQ(shares.coefficient, *coefficient.Coefficient());
    // The number of lines can double with each generation, and they are compared pair by pair, so
    // callers switch the listing off for deep or large ancestries. The total is still checked
    // against the coefficient.
    if (!lineByLine)
        return;
    const LineByLine listed(db, sire, dam, generations);
    std::map<HorseRef, CBinaryFraction> expected, found;
    // Zero shares are left out here, so an ancestor that the code under test lists with a share of
    // 0 would show up as a difference.
    for (const auto& [ancestor, share] : listed.Shares())
        if (share != 0)
            expected[ancestor] = Exactly(share);
    // Keyed by ancestor, the maps leave the order of the shares out of the comparison. The tests
    // that compare vectors check the order.
    for (const CoiShare& share : shares.ancestors)
        found[share.ancestor] = share.share;
    EXPECT_EQ(found, expected);
}

// Layers bred from a few popular sires, now and then of two layers back;
// with someDamsUnknown one dam in ten is.
std::string ClosedPopulation(unsigned seed, int layers, int perLayer, bool someDamsUnknown = false)
{
    const CClosedPopulation bred({.layers = layers, .perLayer = perLayer, .seed = seed, .twoLayersBackOneIn = 4,
                                  .damUnknownOneIn = someDamsUnknown ? 10 : 0, .sireLayerFirst = false});
    return CsvLines(bred.Horses());
}

}  // namespace

TEST(CoiSharesTest, KnownCoefficientsSplitAmongTheirCommonAncestors)
{
    struct Case {
        const char* what;
        std::string lines;  // the horse is the active "x"
        int generations;
        std::vector<std::pair<std::string, std::string>> shares;  // by share, ten decimals
    };
    // The horse a has full siblings as its parents, so its F is 1/4 once p and q lie within the
    // cut.
    const std::string inbredA = CsvLine(0, "p") + CsvLine(1, "q") + CsvLine(0, "as", "p", "q") + CsvLine(1, "ad", "p", "q") +
                                CsvLine(0, "a", "as", "ad");
    // In the double cross, b is reached by s-b and d-db-b, 3 steps, giving 2^-4 = 0.0625, and a by
    // s-sd-a and d-dm-a, 4 steps, giving 2^-5 = 0.03125. The inbred ancestor a stands in
    // generation 2 and its grandparents p and q in 4: a cut at 4 gives 1/8 times 5/4 = 0.15625, a
    // cut at 3 leaves p and q out and gives 0.125.
    const Case cases[] = {
        {"parents are full siblings",
         CsvLine(0, "a") + CsvLine(1, "b") + CsvLine(0, "s", "a", "b") + CsvLine(1, "d", "a", "b") + CsvLine(2, "x", "s", "d"), 5,
         {{"a", "0.1250000000"}, {"b", "0.1250000000"}}},
        {"half siblings: all from the common sire",
         CsvLine(0, "a") + CsvLine(1, "m1") + CsvLine(1, "m2") + CsvLine(0, "s", "a", "m1") + CsvLine(1, "d", "a", "m2") +
             CsvLine(2, "x", "s", "d"),
         5, {{"a", "0.1250000000"}}},
        {"the dam is the sire's daughter",
         CsvLine(0, "s") + CsvLine(1, "m") + CsvLine(1, "d", "s", "m") + CsvLine(2, "x", "s", "d"), 7, {{"s", "0.2500000000"}}},
        {"an inbred common ancestor: 1/8 (1 + 1/4)",
         inbredA + CsvLine(1, "m1") + CsvLine(1, "m2") + CsvLine(0, "s", "a", "m1") + CsvLine(1, "d", "a", "m2") +
             CsvLine(2, "x", "s", "d"),
         4, {{"a", "0.1562500000"}}},
        {"its parents beyond the cut: not inbred",
         inbredA + CsvLine(1, "m1") + CsvLine(1, "m2") + CsvLine(0, "s", "a", "m1") + CsvLine(1, "d", "a", "m2") +
             CsvLine(2, "x", "s", "d"),
         3, {{"a", "0.1250000000"}}},
        {"every generation: the parents beyond any cut",
         inbredA + CsvLine(1, "m1") + CsvLine(1, "m2") + CsvLine(0, "s", "a", "m1") + CsvLine(1, "d", "a", "m2") +
             CsvLine(2, "x", "s", "d"),
         CoiShares::kAllGenerations, {{"a", "0.1562500000"}}},
        {"a double cross: B 2X3 and A 3X3",
         CsvLine(0, "a") + CsvLine(0, "b") + CsvLine(1, "m1") + CsvLine(1, "m2") + CsvLine(1, "m3") + CsvLine(1, "sd", "a", "m1") +
             CsvLine(0, "s", "b", "sd") + CsvLine(0, "db", "b", "m2") + CsvLine(1, "dm", "a", "m3") +
             CsvLine(1, "d", "db", "dm") + CsvLine(2, "x", "s", "d"),
         5, {{"b", "0.0625000000"}, {"a", "0.0312500000"}}},
        {"a common ancestor beyond G",
         CsvLine(0, "a") + CsvLine(0, "ss", "a") + CsvLine(1, "dd") + CsvLine(0, "ds", "a") + CsvLine(0, "s", "ss") +
             CsvLine(1, "d", "ds", "dd") + CsvLine(2, "x", "s", "d"),
         2, {}},
        {"the same at 3X3",
         CsvLine(0, "a") + CsvLine(0, "ss", "a") + CsvLine(1, "dd") + CsvLine(0, "ds", "a") + CsvLine(0, "s", "ss") +
             CsvLine(1, "d", "ds", "dd") + CsvLine(2, "x", "s", "d"),
         3, {{"a", "0.0312500000"}}},
        {"met first through the sire, then again lower down",
         inbredA + CsvLine(1, "dd", "a") + CsvLine(1, "d", "", "dd") + CsvLine(2, "x", "a", "d"), 3, {{"a", "0.1562500000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SmallStudBook book(c.lines);
        const CHorseDatabase& db = book.Database();
        const HorseRef x = book.Horse(Category::active, "x");
        const auto [sire, dam] = db.Parents(x);
        const CoiShares shares = ComputeCoiShares(db, x, sire, dam, c.generations);
        // A vector keeps the order, so this also checks that larger shares come first and that a
        // stands before b where both have 0.125.
        std::vector<std::pair<std::string, std::string>> found;
        for (const CoiShare& share : shares.ancestors)
            found.emplace_back(db.StoredName(share.ancestor), share.share.Decimal(10));
        EXPECT_EQ(found, c.shares);
        ExpectSharesOf(db, x, sire, dam, c.generations, true);
    }
}

TEST(CoiSharesTest, EachAncestorsLinesNearestGenerationsAndBlood)
{
    // A is the sire's sire and stands twice on the dam's side, in the third
    // and the fourth generation; over three the fourth is left out.
    const SmallStudBook book(CsvLine(0, "a") + CsvLine(1, "m") + CsvLine(0, "s", "a", "m") + CsvLine(0, "c", "a", "m") +
                             CsvLine(0, "b", "a", "m") + CsvLine(1, "e", "b", "m") + CsvLine(1, "d", "c", "e") +
                             CsvLine(2, "x", "s", "d"));
    const CHorseDatabase& db = book.Database();
    const HorseRef x = book.Horse(Category::active, "x");
    struct Case {
        int generations;
        std::uint64_t damLines;
        std::uint64_t bloodHundredths;
    };
    // The blood is 1/4 from the second generation and 1/8 from the third, 37.50 per cent; with
    // four generations the line d-e-b-a adds 1/16 and makes it 43.75.
    for (const Case& c : {Case{4, 2, 4375}, Case{3, 1, 3750}}) {
        SCOPED_TRACE(c.generations);
        const CoiShares shares = ComputeCoiSharesOf(db, x, c.generations);
        // The mare m is a common ancestor as well, so a is looked up by name and not by position.
        const auto a = std::find_if(shares.ancestors.begin(), shares.ancestors.end(),
                                    [&](const CoiShare& s) { return db.StoredName(s.ancestor) == "a"; });
        ASSERT_NE(a, shares.ancestors.end());
        EXPECT_EQ(a->sireLines, 1u);
        EXPECT_EQ(a->damLines, c.damLines);
        EXPECT_EQ(a->NearestText(), "2S x 3D");
        EXPECT_EQ(a->bloodHundredths, c.bloodHundredths);
        EXPECT_EQ(a->number, db.Record(a->ancestor).number);
    }

    // A nearest generation of 0 means no line on that side, and the text then names the other side
    // alone.
    CoiShare oneSide;
    oneSide.nearestDam = 4;
    EXPECT_EQ(oneSide.NearestText(), "4D");
    oneSide.nearestSire = 3;
    oneSide.nearestDam = 0;
    EXPECT_EQ(oneSide.NearestText(), "3S");
    ExpectSharesOf(db, x, db.Parents(x).first, db.Parents(x).second, 7, true);
}

TEST(CoiSharesTest, EverySampleHorseAndATrialMating)
{
    const SmallStudBook book(SmallStudBook::Csv{ReadBytes(ZENKORA_SAMPLE_CSV)});
    const CHorseDatabase& db = book.Database();
    int inbred = 0;
    for (const Category file : kCategories)
        for (std::uint32_t record = 1; record < db.RecordCount(file); ++record) {
            const HorseRef horse{file, record};
            const auto [sire, dam] = db.Parents(horse);
            // At 30 generations only the total is compared; the lines are listed at 5, where they
            // are still few.
            for (const int generations : {5, 30}) {
                SCOPED_TRACE(std::to_string(CategoryIndex(file)) + ":" + std::to_string(record) + ", " +
                             std::to_string(generations));
                ExpectSharesOf(db, horse, sire, dam, generations, generations == 5);
            }
            // Horses with at least one share are counted, because a sample without inbreeding
            // would let the comparisons above pass on empty lists.
            inbred += ComputeCoiSharesOf(db, horse, 30).ancestors.empty() ? 0 : 1;
        }
    EXPECT_GT(inbred, 20);
    // A foal of a stallion and a broodmare, which no record holds.
    const HorseRef sire{Category::stallion, db.RecordCount(Category::stallion) - 1};
    const HorseRef dam{Category::broodmare, db.RecordCount(Category::broodmare) - 1};
    // With one generation the cut holds just the sire and the dam, two different horses, so there
    // is nothing to share.
    for (const int generations : {1, 5, 30})
        ExpectSharesOf(db, std::nullopt, sire, dam, generations, generations < 30);
}

TEST(CoiSharesTest, AClosedPopulationLineByLine)
{
    // Common ancestors at many depths, inbred ones among them, lines of
    // unequal length.
    constexpr int kPerLayer = 12;
    const std::string lines = ClosedPopulation(7, 7, kPerLayer, true);
    const SmallStudBook book(lines);
    const CHorseDatabase& db = book.Database();
    int shares = 0;
    // Takes the last twelve stallion records, which have the most layers of ancestors behind them.
    for (std::uint32_t record = db.RecordCount(Category::stallion) - kPerLayer; record < db.RecordCount(Category::stallion);
         ++record) {
        const HorseRef horse{Category::stallion, record};
        const auto [sire, dam] = db.Parents(horse);
        for (const int generations : {3, 5, 30}) {
            SCOPED_TRACE(std::to_string(record) + ", " + std::to_string(generations));
            ExpectSharesOf(db, horse, sire, dam, generations, true);
            shares += static_cast<int>(ComputeCoiShares(db, horse, sire, dam, generations).ancestors.size());
        }
    }
    // Twelve horses at three depths make 36 runs, so this asks for nearly three common ancestors a
    // run on average.
    EXPECT_GT(shares, 100);
}

TEST(CoiSharesTest, AnAncestryLargeEnoughForTheThreadsAddsUpExactly)
{
    // 26 layers of 130 stallions and 130 mares from a few popular sires:
    // thousands of common ancestors over 30 generations, so that the sweeps
    // of each rank are shared out among threads.
    const std::string lines = ClosedPopulation(26, 26, 130);
    const SmallStudBook book(lines);
    const CHorseDatabase& db = book.Database();
    // Layers are numbered from 0, so s25 is the last of the 26.
    for (const char* last : {"s25.0", "s25.1"}) {
        const HorseRef horse = book.Horse(Category::stallion, last);
        const auto [sire, dam] = db.Parents(horse);
        // Listing line by line is out of reach at this size; the shares are held to the separately
        // computed coefficient instead.
        ExpectSharesOf(db, horse, sire, dam, 30, false);
        EXPECT_GT(ComputeCoiSharesOf(db, horse, 30).ancestors.size(), 100u);
    }
}

TEST(CoiSharesTest, LinesLongerThanTheDepthThroughAHorseMetEarlyStayExact)
{
    // The sire L29 tops a sire line down to L0 and stands again at the end
    // of the dam's dam line D1 ... D28, in generation 29: its ancestors count
    // from generation 1, so the longest line is 58 long, wider than 128 bits
    // hold for the sums. L5 comes back through F, D11's sire: 2^-29 from L29,
    // 2^-37 from L5.
    std::string lines = CsvLine(0, "l0");
    for (int k = 1; k <= 29; ++k)
        lines += CsvLine(0, "l" + std::to_string(k), "l" + std::to_string(k - 1));
    lines += CsvLine(0, "f", "l5");
    lines += CsvLine(1, "d28", "l29");
    // Written from d27 down to d1, so that each dam stands in the text before her daughter. Only
    // d11 has a sire, which is where l5 comes back in.
    for (int k = 27; k >= 1; --k)
        lines += CsvLine(1, "d" + std::to_string(k), k == 11 ? "f" : "", "d" + std::to_string(k + 1));
    lines += CsvLine(2, "x", "l29", "d1");
    const SmallStudBook book(lines);
    const CHorseDatabase& db = book.Database();
    const HorseRef x = book.Horse(Category::active, "x");
    const CoiShares shares = ComputeCoiSharesOf(db, x, 30);
    std::vector<std::pair<std::string, std::string>> found;
    for (const CoiShare& share : shares.ancestors)
        found.emplace_back(db.StoredName(share.ancestor), share.share.Decimal(18));
    // L29 is the sire itself and lies 28 steps above d1, which gives 2^-29. L5 is 24 steps above
    // l29 and 12 above d1 by way of d11 and f, together 36, which gives 2^-37. Pairs that end
    // above l5 meet in l5 or l29 first and add nothing, and with no known dams in the sire line no
    // F enters.
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{{"l29", "0.000000001862645149"},
                                                                        {"l5", "0.000000000007275958"}}));
    ASSERT_EQ(shares.ancestors.size(), 2u);
    EXPECT_EQ(shares.ancestors[0].NearestText(), "1S x 29D");
    // Both powers of two and their sum fit a double without rounding.
    EXPECT_DOUBLE_EQ(shares.coefficient.ToDouble(), std::ldexp(1.0, -29) + std::ldexp(1.0, -37));
    const auto [sire, dam] = db.Parents(x);
    ExpectSharesOf(db, x, sire, dam, 30, true);
}

TEST(CoiSharesTest, AHorseThatIsItsOwnAncestorHasNoShares)
{
    SmallStudBook book(CsvLine(0, "a") + CsvLine(1, "m") + CsvLine(0, "b", "a", "m") + CsvLine(2, "x", "b", "m"));
    const HorseRef a = book.Horse(Category::stallion, "a");
    // The sire field of a receives the number of b, a's own son, which closes the loop a, b, a
    // within x's ancestry.
    book.SetParentField(a, true, book.Database().Record(book.Horse(Category::stallion, "b")).number);
    const CoiShares shares = ComputeCoiSharesOf(book.Database(), book.Horse(Category::active, "x"), 30);
    // ExpectSharesOf is not used here: it demands an ancestry without such a loop, and the line
    // listing would not end on one.
    ASSERT_TRUE(shares.ownAncestor);
    EXPECT_TRUE(shares.ancestors.empty());
}

namespace {

// Rounds the shares so that results of different precision can be compared, and keeps their order,
// so a different ranking fails too.
std::vector<std::pair<HorseRef, std::string>> SharesIn18Decimals(const CoiShares& shares)
{
    std::vector<std::pair<HorseRef, std::string>> found;
    for (const CoiShare& share : shares.ancestors)
        found.emplace_back(share.ancestor, share.share.Decimal(18));
    return found;
}

}  // namespace

TEST(CoiSharesTest, TheFixedPointAgreesWithTheExactSums)
{
    // Many ancestors whose every pair of lines meets first below them: their
    // first meetings are exactly 0, which the fixed point must not list.
    const SmallStudBook book(ClosedPopulation(11, 8, 14));
    const CHorseDatabase& db = book.Database();
    for (const char* last : {"s7.0", "m7.3"}) {
        SCOPED_TRACE(last);
        // The first letter of a generated name tells the file: s for stallions, m for mares.
        const HorseRef horse = book.Horse(last[0] == 's' ? Category::stallion : Category::broodmare, last);
        const auto [sire, dam] = db.Parents(horse);
        const CoiShares exact = ComputeCoiShares(db, horse, sire, dam, 30);
        // The empty argument leaves the stop callback unset; the width is forced, since this
        // ancestry is small enough for the exact sums that the call above chose by itself.
        const CoiShares fixed = ComputeCoiShares(db, horse, sire, dam, 30, {}, CoiSharesWidth::fixedPoint);
        EXPECT_TRUE(exact.exact);
        EXPECT_FALSE(fixed.exact);
        // Guards against an agreement between two lists that are nearly empty.
        EXPECT_GT(exact.ancestors.size(), 10u);
        EXPECT_EQ(SharesIn18Decimals(fixed), SharesIn18Decimals(exact));
        EXPECT_EQ(fixed.coefficient.Decimal(18), exact.coefficient.Decimal(18));
    }
}

TEST(CoiSharesTest, LinesThousandsOfGenerationsDeepGiveTheFigure)
{
    // A colt by the previous colt, year after year, each out of a mare by any
    // earlier colt: every colt lies within a few generations of the last, so
    // the lines within the cut run 1,500 deep, beyond any exact width kept
    // (and deep enough that the fixed point's cuts take some F below 0).
    std::mt19937 random(5);
    constexpr int kYears = 1500;
    std::string lines = CsvLine(0, "c0");
    for (int k = 1; k <= kYears; ++k) {
        const std::string year = std::to_string(k);
        // The remainder lies in 0 to k - 1, so the mare of year k is by a colt born before that
        // year's. The generator's sequence is fixed by the standard for a given seed, so the
        // pedigree is the same on each platform.
        lines += CsvLine(1, "m" + year, "c" + std::to_string(random() % static_cast<unsigned>(k)));
        lines += CsvLine(0, "c" + year, "c" + std::to_string(k - 1), "m" + year);
    }
    lines += CsvLine(2, "x", "c" + std::to_string(kYears), "m" + std::to_string(kYears));
    const SmallStudBook book(lines);
    const CHorseDatabase& db = book.Database();
    const HorseRef x = book.Horse(Category::active, "x");
    // No width is asked for, so the computation must turn to the fixed point by itself when the
    // lines are this deep.
    const CoiShares shares = ComputeCoiSharesOf(db, x, 30);
    EXPECT_FALSE(shares.exact);
    EXPECT_FALSE(shares.ancestors.empty());
    const auto [sire, dam] = db.Parents(x);
    const CInbreeding coefficient = CoefficientOf(db, x, sire, dam, 30);
    ASSERT_TRUE(coefficient.Coefficient());
    // The fixed point is not exact, so the figures are compared at 15 decimals and not with
    // ExpectSharesOf, which demands equal fractions.
    EXPECT_EQ(shares.coefficient.Decimal(15), coefficient.Coefficient()->Decimal(15));
}

TEST(CoiSharesTest, AStopRequestEndsTheSweeps)
{
    const SmallStudBook book(ClosedPopulation(3, 6, 10));
    const HorseRef horse = book.Horse(Category::stallion, "s5.0");
    int asked = 0;
    // The callback says no the first time and yes from the second on, so the computation has to
    // ask again after it has begun, and the stop reaches the caller as an exception instead of as
    // partial shares.
    EXPECT_THROW(ComputeCoiSharesOf(book.Database(), horse, 30, [&asked] { return ++asked > 1; }), CStopped);
    EXPECT_GT(asked, 1);
}
