// The kinship and relationship of two horses: known values on small stud
// books, the trial mating's coefficient one generation deeper, and the
// shares of the common ancestors.
#include "Relation.h"
#include "SmallStudBook.h"

#include <cmath>
#include <cstdio>

namespace {

// Checks ComputeRelationship on stud books that SmallStudBook builds from CSV text. The helpers
// write CSV rows and format doubles; the tests look horses up by category and name, pass the pair
// to ComputeRelationship with a cut in generations or none, and compare the kinship, the
// relationship and the common ancestors' shares. Expected values come from hand-worked pedigrees,
// from the coefficient CInbreeding gives the pair's foal, or from the shape of the pedigree. The
// last two tests cover a pedigree loop, lines deeper than the cut, and a stop request.
std::string Line(int category, const std::string& name, const std::string& sire = {}, const std::string& dam = {})
{
    return std::to_string(category) + "," + name + "," + sire + "," + dam + ",\n";
}

// Gives a double the same ten-decimal text form that Decimal(10) gives the kinship, so that
// expected figures can be written as strings and compared exactly, without a tolerance.
std::string TenDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10f", value);
    return text;
}

// a, b, with their parents' parents p, q full siblings: a is inbred by 1/4.
const std::string kInbredA = Line(0, "p") + Line(1, "q") + Line(0, "as", "p", "q") + Line(1, "ad", "p", "q") +
                             Line(0, "a", "as", "ad");

// The category belongs to the key: horses are looked up by name within one category, so a case
// naming a broodmare has to say so.
struct NamedHorse {
    Category category;
    const char* name;
};

struct Case {
    const char* what;
    // Rows without the header, which SmallStudBook puts in front.
    std::string lines;
    NamedHorse a, b;
    // The cut counted from the two horses, not from their foal; nullopt takes in every generation.
    std::optional<int> generations;
    const char* kinship;
    const char* relationship;
    // Ancestor names with their shares of the kinship, in the order the result must list them,
    // since comparing vectors compares order too. The shares add up to the kinship: for the two
    // inbred full siblings 1/8 + 1/8 + 1/16 + 1/16 = 3/8.
    std::vector<std::pair<std::string, std::string>> shares;
};

}  // namespace

// The expected figures follow R = 2f / sqrt((1 + Fa)(1 + Fb)). A horse with itself has f = (1 + F)
// / 2, so an F of 1/4 gives 0.625 and R is still 1. Two full siblings each inbred by 1/4 have f =
// 0.375, hence R = 0.75 / 1.25 = 0.6.
TEST(RelationTest, KnownKinshipsRelationshipsAndShares)
{
    const NamedHorse a{Category::stallion, "a"}, b{Category::stallion, "b"};
    const std::vector<Case> cases = {
        {"half siblings", Line(0, "p") + Line(1, "m1") + Line(1, "m2") + Line(0, "a", "p", "m1") + Line(0, "b", "p", "m2"),
         a, b, 5, "0.1250000000", "0.2500000000", {{"p", "0.1250000000"}}},
        {"full siblings, a stallion and a broodmare",
         Line(0, "p") + Line(1, "m") + Line(0, "a", "p", "m") + Line(1, "b", "p", "m"), a, {Category::broodmare, "b"},
         std::nullopt, "0.2500000000", "0.5000000000", {{"p", "0.1250000000"}, {"m", "0.1250000000"}}},
        {"a horse with itself", Line(0, "p") + Line(1, "m") + Line(0, "a", "p", "m"), a, a, 5, "0.5000000000",
         "1.0000000000", {{"a", "0.5000000000"}}},
        {"an inbred horse with itself", kInbredA, a, a, 5, "0.6250000000", "1.0000000000", {{"a", "0.6250000000"}}},
        {"an inbred active horse with itself",
         Line(0, "p") + Line(1, "m1") + Line(1, "m2") + Line(0, "s", "p", "m1") + Line(1, "d", "p", "m2") +
             Line(2, "x", "s", "d"),
         {Category::active, "x"}, {Category::active, "x"}, std::nullopt, "0.5625000000", "1.0000000000",
         {{"x", "0.5625000000"}}},
        {"unrelated", Line(0, "p") + Line(1, "m") + Line(0, "a", "p") + Line(0, "b", "", "m"), a, b, std::nullopt,
         "0.0000000000", "0.0000000000", {}},
        {"an active horse and its sire", Line(0, "a") + Line(1, "m") + Line(2, "x", "a", "m"), {Category::active, "x"}, a,
         1, "0.2500000000", "0.5000000000", {{"a", "0.2500000000"}}},
        // Half siblings out of an inbred sire: 1/8 (1 + 1/4); a's own F is
        // not the half siblings', so R is 2 f.
        {"an inbred common ancestor",
         kInbredA + Line(1, "m1") + Line(1, "m2") + Line(0, "c", "a", "m1") + Line(1, "d", "a", "m2"),
         {Category::stallion, "c"}, {Category::broodmare, "d"}, 30, "0.1562500000", "0.3125000000",
         {{"a", "0.1562500000"}}},
        // Both inbred by 1/4 from the same full siblings: R divides by 5/4.
        // Their parents' parents p and q take a share too.
        {"two inbred full siblings",
         Line(0, "p") + Line(1, "q") + Line(0, "as", "p", "q") + Line(1, "ad", "p", "q") + Line(0, "a", "as", "ad") +
             Line(0, "b", "as", "ad"),
         a, b, 5, "0.3750000000", "0.6000000000",
         {{"as", "0.1250000000"}, {"ad", "0.1250000000"}, {"p", "0.0625000000"}, {"q", "0.0625000000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SmallStudBook book(c.lines);
        // A reference into the book, which therefore has to stay in scope for as long as db is
        // used.
        const CHorseDatabase& db = book.Database();
        const Relationship relation =
            ComputeRelationship(db, book.Horse(c.a.category, c.a.name), book.Horse(c.b.category, c.b.name), c.generations);
        // With a loop in the pedigree there are no figures to compare. A failure here leaves the
        // whole test, so the cases after it do not run.
        ASSERT_FALSE(relation.ownAncestor);
        EXPECT_EQ(relation.kinship.Decimal(10), c.kinship);
        EXPECT_EQ(TenDecimals(relation.relationship), c.relationship);
        std::vector<std::pair<std::string, std::string>> found;
        // Ancestors come back as horse references; their stored names make the expected list
        // readable and independent of record numbers.
        for (const CoiShare& share : relation.ancestors)
            found.emplace_back(db.StoredName(share.ancestor), share.share.Decimal(10));
        EXPECT_EQ(found, c.shares);
    }
}

TEST(RelationTest, TheCutIsTheTrialMatingsOneGenerationDeeper)
{
    // a and b have the grandsire g in common: over one generation they are
    // unrelated, over two the foal's cut of three reaches g.
    const SmallStudBook book(Line(0, "g") + Line(1, "m1") + Line(1, "m2") + Line(1, "m3") + Line(1, "m4") +
                             Line(0, "s1", "g", "m1") + Line(0, "s2", "g", "m2") + Line(0, "a", "s1", "m3") +
                             Line(1, "b", "s2", "m4"));
    const CHorseDatabase& db = book.Database();
    const HorseRef a = book.Horse(Category::stallion, "a"), b = book.Horse(Category::broodmare, "b");
    // One generation back stand only s1, m3, s2 and m4, and no two of them are the same horse.
    EXPECT_TRUE(ComputeRelationship(db, a, b, 1).kinship.IsZero());
    // g lies two generations behind both a and b: (1/2)^(2+2+1) = 1/32.
    EXPECT_EQ(ComputeRelationship(db, a, b, 2).kinship.Decimal(10), "0.0312500000");
    const Relationship every = ComputeRelationship(db, a, b, std::nullopt);
    // Without a cut the foal's generations are the constant itself, not a number one higher than
    // the pair's.
    EXPECT_EQ(every.foalGenerations, CoiShares::kAllGenerations);
    ASSERT_EQ(every.ancestors.size(), 1u);
    EXPECT_EQ(GenerationsFrom(every.ancestors[0]), std::make_pair(2, 2));
}

// The kinship of two horses is the inbreeding coefficient of a foal of theirs, so CInbreeding
// serves as a second way to the same number.
TEST(RelationTest, EverySamplePairAgreesWithItsTrialMatingsFoal)
{
    // The Csv wrapper selects the constructor for a whole file; a plain string would get a second
    // header line.
    const SmallStudBook book(SmallStudBook::Csv{ReadBytes(ZENKORA_SAMPLE_CSV)});
    const CHorseDatabase& db = book.Database();
    const CInbreeding::ParentReader readParents = [&db](const HorseRef& horse) { return db.Parents(horse); };
    const std::uint32_t stallions = db.RecordCount(Category::stallion), mares = db.RecordCount(Category::broodmare);
    int related = 0;
    // Record 0 means "not found" in a lookup, so both loops start at 1. The strides of 7 and 11
    // take a spread of pairs instead of the full product.
    for (std::uint32_t s = 1; s < stallions; s += 7)
        for (std::uint32_t m = 1; m < mares; m += 11) {
            const HorseRef sire{Category::stallion, s}, dam{Category::broodmare, m};
            for (const int g : {1, 4, CInbreeding::kMaxGenerations}) {
                const Relationship relation = ComputeRelationship(db, sire, dam, g);
                // The foal has no record of its own, only its two parents. It stands one
                // generation below them, hence g + 1 for the same ancestors.
                const CInbreeding foal(std::nullopt, sire, dam, g + 1, readParents);
                ASSERT_TRUE(foal.Coefficient());
                ASSERT_EQ(relation.kinship, *foal.Coefficient()) << s << " x " << m << " over " << g;
                double sum = 0;
                // The shares must add up to the whole kinship; the tolerance is for rounding in
                // the sum of doubles.
                for (const CoiShare& share : relation.ancestors)
                    sum += share.share.ToDouble();
                EXPECT_NEAR(sum, relation.kinship.ToDouble(), 1e-12);
                related += relation.kinship.IsZero() ? 0 : 1;
            }
            // The sample's lines are shallower than 30: every generation is G = 30.
            EXPECT_EQ(ComputeRelationship(db, sire, dam, std::nullopt).kinship,
                      ComputeRelationship(db, sire, dam, CInbreeding::kMaxGenerations).kinship);
        }
    // Were all pairs unrelated, the comparisons above would hold as 0 = 0 and prove little.
    EXPECT_GT(related, 0);
}

TEST(RelationTest, ALoopGivesNoFiguresAndEveryGenerationReachesAnyDepth)
{
    SmallStudBook book(Line(0, "a") + Line(1, "m") + Line(0, "b", "a", "m") + Line(0, "c"));
    // A reference holds category and record, so it stays usable after SetParentField reopens the
    // database; a reference to the database itself would not.
    const HorseRef a = book.Horse(Category::stallion, "a");
    // Makes b the sire of his own sire a. The parent field takes the number stored in b's record,
    // not the record's index. The horse c stays outside the loop, so one looped side is enough to
    // withhold the figures.
    book.SetParentField(a, true, book.Database().Record(book.Horse(Category::stallion, "b")).number);
    for (const std::optional<int> g : {std::optional<int>(5), std::optional<int>()}) {
        const Relationship relation =
            ComputeRelationship(book.Database(), book.Horse(Category::stallion, "c"), book.Horse(Category::stallion, "b"), g);
        EXPECT_TRUE(relation.ownAncestor);
        EXPECT_TRUE(relation.ancestors.empty());
    }

    // A line of sires 70 deep from a founder, past the exact sums' depth,
    // and a son of the founder: over every generation the founder is their
    // common ancestor, (1/2)^72 of kinship, below the ten decimals but there.
    std::string chain = Line(0, "s0") + Line(0, "son", "s0");
    // The first link hangs on s0, the others on the one before, which puts a70 exactly 70
    // generations below s0.
    for (int i = 1; i <= 70; ++i)
        chain += Line(0, "a" + std::to_string(i), i == 1 ? "s0" : "a" + std::to_string(i - 1));
    const SmallStudBook deep(chain);
    const HorseRef lastA = deep.Horse(Category::stallion, "a70"), son = deep.Horse(Category::stallion, "son");
    // s0 is the son's sire but 70 generations behind a70, so a cut of 30 finds nothing in common.
    EXPECT_TRUE(ComputeRelationship(deep.Database(), lastA, son, 30).ancestors.empty());
    const Relationship every = ComputeRelationship(deep.Database(), lastA, son, std::nullopt);
    ASSERT_EQ(every.ancestors.size(), 1u);
    EXPECT_EQ(deep.Database().StoredName(every.ancestors[0].ancestor), "s0");
    EXPECT_EQ(GenerationsFrom(every.ancestors[0]), std::make_pair(70, 1));
    // Tested as a double because ten decimals would print this kinship as zero.
    EXPECT_GT(every.kinship.ToDouble(), 0.0);
}

TEST(RelationTest, TheHorsesOwnCoefficientsTakeTheStopRequest)
{
    // An active horse with itself has no shares to compute: its own
    // coefficient is all the work, by each of the coefficient's ways.
    auto colts = [](int years) {
        std::string lines = Line(0, "c0") + Line(1, "m0");
        for (int k = 1; k < years; ++k) {
            const std::string earlier = std::to_string((k * 7) % k), other = std::to_string((k * 5) % k);
            lines += Line(1, "m" + std::to_string(k), "c" + earlier, "m" + other);
            lines += Line(0, "c" + std::to_string(k), "c" + std::to_string(k - 1), "m" + std::to_string(k));
        }
        const std::string last = std::to_string(years - 1);
        return lines + Line(2, "x", "c" + last, "m" + last);
    };
    const struct {
        const char* what;
        std::string lines;
        std::optional<int> generations;
    } cases[] = {
        {"the sweeps of a shallow ancestry", kInbredA + Line(2, "x", "a", "ad"), 30},
        {"the kinships carried forward, lines 60 deep", colts(60), std::nullopt},
        {"the fixed point, lines 200 deep", colts(200), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SmallStudBook book(c.lines);
        const HorseRef x = book.Horse(Category::active, "x");
        const Relationship relation = ComputeRelationship(book.Database(), x, x, c.generations);
        ASSERT_FALSE(relation.ownAncestor);
        // A coefficient above zero shows that the inbreeding was really worked out; the
        // relationship below is 1 for any F and could not tell.
        EXPECT_GT(relation.inbreedingA.ToDouble(), 0.0);
        EXPECT_EQ(TenDecimals(relation.relationship), "1.0000000000");
        // The callback asks to stop at its first call, so each way of computing must consult it
        // and let CStopped through to the caller.
        EXPECT_THROW(ComputeRelationship(book.Database(), x, x, c.generations, [] { return true; }), CStopped);
    }
}
