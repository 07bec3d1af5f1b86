// The kinship of one horse with many: over every generation against the
// coefficient over 30 where that is the whole pedigree and against the
// pairwise recursion where it is not; over G generations against the trial
// mating's coefficient; and the horses in a loop.
#include "ExactKinship.h"
#include "PopulationFixture.h"
#include "SmallStudBook.h"

#include <algorithm>
#include <map>

class KinshipTest : public DocumentTest {};

TEST(KinshipOfTheSample, AllGenerationsEqualsThirtyForEveryHorse)
{
    const SmallStudBook sample(SmallStudBook::Csv{ReadBytes(ZENKORA_SAMPLE_CSV)});
    const CHorseDatabase& database = sample.Database();
    const CParentGraph graph(database);
    const std::uint32_t stallions = database.RecordCount(Category::stallion);
    const std::uint32_t broodmares = database.RecordCount(Category::broodmare);
    ASSERT_GT(stallions + broodmares, 100u);
    int inbred = 0;
    for (const Category category : {Category::stallion, Category::broodmare}) {
        const std::uint32_t count = category == Category::stallion ? stallions : broodmares;
        for (std::uint32_t record = 1; record < count; ++record) {
            const HorseRef horse{category, record};
            SCOPED_TRACE(std::string(database.StoredName(horse)));
            const CKinshipRow row(graph, horse);
            const auto [sire, dam] = database.Parents(horse);
            const CInbreeding thirty = FoalInbreeding(database, sire, dam, 30);
            ASSERT_TRUE(thirty.Coefficient());
            ASSERT_TRUE(row.InbreedingOfAncestor(horse));
            EXPECT_NEAR(*row.InbreedingOfAncestor(horse), thirty.Coefficient()->ToDouble(), 1e-12);
            inbred += thirty.Coefficient()->IsZero() ? 0 : 1;
            // The row: every horse of the other file as the foal's other parent.
            if (record % 5 != 0)
                continue;
            const Category other = category == Category::stallion ? Category::broodmare : Category::stallion;
            for (std::uint32_t mate = 1; mate < (other == Category::stallion ? stallions : broodmares); ++mate) {
                const HorseRef partner{other, mate};
                const bool isSire = category == Category::stallion;
                const CInbreeding foal =
                    FoalInbreeding(database, isSire ? horse : partner, isSire ? partner : horse, 30);
                ASSERT_TRUE(row.With(partner));
                EXPECT_NEAR(*row.With(partner), foal.Coefficient()->ToDouble(), 1e-12) << mate;
            }
        }
    }
    EXPECT_GT(inbred, 10);
}

TEST_F(KinshipTest, AllGenerationsGoesBelowThirtyOnADeepLine)
{
    // A line of full siblings 40 generations deep: over 30 generations its
    // foal's coefficient falls short of the whole pedigree's.
    HorseDatabase horses;
    AddFullSiblingLine(horses, 40);
    AddChainEnds(horses);
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    const HorseRef sire{Category::stallion, 40};
    const HorseRef dam{Category::broodmare, 40};
    ASSERT_EQ(database.StoredName(sire), "s39");
    const CKinshipRow row(graph, dam);
    ExactKinship<double> whole(database);
    const double thirty = FoalInbreeding(database, sire, dam, 30).Coefficient()->ToDouble();
    ASSERT_TRUE(row.With(sire));
    EXPECT_NEAR(*row.With(sire), whole.Of(sire, dam), 1e-12);
    EXPECT_GT(*row.With(sire) - thirty, 1e-4);
    // Every pair of the line, each side fixed.
    for (std::uint32_t g = 1; g <= 40; g += 3) {
        const CKinshipRow ofStallion(graph, {Category::stallion, g});
        for (std::uint32_t h = 1; h <= 40; ++h) {
            const HorseRef mare{Category::broodmare, h};
            EXPECT_NEAR(*ofStallion.With(mare), whole.Of({Category::stallion, g}, mare), 1e-12) << g << " " << h;
        }
    }
}

TEST_F(KinshipTest, OverGGenerationsEqualsTheTrialMatingCoefficient)
{
    HorseDatabase horses = ClosedPopulation(14, 40, 14);
    AddFullSiblingLine(horses, 34);
    AddChainEnds(horses);
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    CCutKinship cut(graph);
    const std::uint32_t stallions = database.RecordCount(Category::stallion);
    const std::uint32_t broodmares = database.RecordCount(Category::broodmare);
    int inbred = 0;
    for (const int generations : {1, 2, 3, 5, 7, 30}) {
        for (std::uint32_t s = 1; s < stallions; s += 7) {
            for (std::uint32_t m = 1; m < broodmares; m += 11) {
                const HorseRef sire{Category::stallion, s};
                const HorseRef dam{Category::broodmare, m};
                SCOPED_TRACE(std::to_string(generations) + ": " + std::string(database.StoredName(sire)) + " x " +
                             std::string(database.StoredName(dam)));
                const std::optional<CBinaryFraction> value = cut.Of(sire, dam, generations);
                const CInbreeding expected = FoalInbreeding(database, sire, dam, generations);
                ASSERT_TRUE(value);
                EXPECT_EQ(value->Decimal(18), expected.Coefficient()->Decimal(18));
                inbred += value->IsZero() ? 0 : 1;
            }
        }
    }
    EXPECT_GT(inbred, 500);
    // The deep line over 30 generations takes the recursion past 30 ranks.
    const HorseRef deepSire{Category::stallion, 14 * 40 + 34};
    const HorseRef deepDam{Category::broodmare, 14 * 40 + 34};
    ASSERT_EQ(database.StoredName(deepDam), "m33");
    EXPECT_EQ(cut.Of(deepSire, deepDam, 30)->Decimal(18),
              FoalInbreeding(database, deepSire, deepDam, 30).Coefficient()->Decimal(18));
}

TEST_F(KinshipTest, AHorseInALoopHasNoKinship)
{
    // Stallions a and b are each other's sire; c is by a; d's sire line
    // reaches the loop seven generations up; e is sound.
    std::vector<RawRecord> stallions = {{1, kUnknownHorse}, {2, "a", 3}, {3, "b", 2}, {4, "c", 2}};
    std::int16_t next = 5;
    std::int16_t sire = 2;
    for (int g = 0; g < 6; ++g, ++next) {
        stallions.push_back({next, "l" + std::to_string(g), sire});
        sire = next;
    }
    stallions.push_back({next, "d", sire});
    stallions.push_back({static_cast<std::int16_t>(next + 1), "e"});
    stallions.push_back({static_cast<std::int16_t>(next + 2), "zz"});
    WriteRecordFile(DataDir() / "b0.pro", stallions);
    WriteRecordFile(DataDir() / "b1.pro", {{1, kUnknownHorse}, {2, "m", 5}, {3, "zz"}});
    WriteRecordFile(DataDir() / "b2.pro", {{1, kUnknownHorse}});
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    const HorseRef a{Category::stallion, 1}, c{Category::stallion, 3};
    const HorseRef d{Category::stallion, static_cast<std::uint32_t>(next - 1)};
    const HorseRef e{Category::stallion, static_cast<std::uint32_t>(next)};
    const HorseRef m{Category::broodmare, 1};
    ASSERT_EQ(database.StoredName(d), "d");
    for (const HorseRef looped : {a, c, d})
        EXPECT_TRUE(graph.InLoop(graph.Index(looped)));
    EXPECT_FALSE(graph.InLoop(graph.Index(e)));
    // The mare is by a horse of the line, so in a loop too.
    EXPECT_TRUE(graph.InLoop(graph.Index(m)));
    const HorseRef sound{Category::broodmare, 2};
    EXPECT_FALSE(CKinshipRow(graph, m).With(e));
    EXPECT_FALSE(CKinshipRow(graph, sound).With(d));
    EXPECT_EQ(CKinshipRow(graph, sound).With(e), 0.0);

    // Over G generations as the trial mating: the loop counts only inside the cut.
    CCutKinship cut(graph);
    for (const HorseRef horse : {a, c, d, e})
        for (const int generations : {2, 5, 9, 10, 30}) {
            const CInbreeding expected = FoalInbreeding(database, horse, sound, generations);
            const std::optional<CBinaryFraction> value = cut.Of(horse, sound, generations);
            EXPECT_EQ(value.has_value(), expected.Coefficient().has_value()) << horse.record << " " << generations;
            if (value && expected.Coefficient()) {
                EXPECT_EQ(value->Decimal(18), expected.Coefficient()->Decimal(18));
            }
        }
    // d's line meets b in generation 9, and a again through b's sire in 10.
    EXPECT_TRUE(cut.Of(d, sound, 9));
    EXPECT_FALSE(cut.Of(d, sound, 10));
}
