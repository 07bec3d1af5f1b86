// The coefficient of inbreeding over small databases with known values and
// the horse that is its own ancestor.
#include "DocumentFixture.h"
#include "TopicAt.h"
#include "Sjis.h"

#include <cmath>
#include <functional>
#include <random>

class InbreedingTest : public DocumentTest {
protected:
    // Writes the database and returns the coefficient of the active horse
    // named "X" over generations, as ten decimals, or "own ancestor".
    std::string CoefficientOfX(const HorseDatabase& database, long x, int generations)
    {
        database.Write(DataDir());
        auto doc = OpenDocument();
        const CInbreeding inbreeding = doc->InbreedingOf(HorseAt(2, x), generations);
        if (inbreeding.OwnAncestor())
            return "own ancestor";
        return inbreeding.Coefficient()->Decimal(10);
    }
};

TEST_F(InbreedingTest, KnownValuesOfSmallPedigrees)
{
    struct Case {
        const char* what;
        // Adds the horses; returns the offset of the active horse X.
        std::function<long(HorseDatabase&)> build;
        std::vector<std::pair<int, std::string>> coefficients;  // generations, F
    };
    const Case cases[] = {
        {"parents are full siblings",
         [](HorseDatabase& db) {
             db.Add(0, "A");
             db.Add(1, "B");
             db.Add(0, "S", "A", "B");
             db.Add(1, "D", "A", "B");
             return db.Add(2, "X", "S", "D");
         },
         {{1, "0.0000000000"}, {2, "0.2500000000"}, {30, "0.2500000000"}}},
        {"parents are half siblings: a 2X2 cross",
         [](HorseDatabase& db) {
             db.Add(0, "A");
             db.Add(1, "M1");
             db.Add(1, "M2");
             db.Add(0, "S", "A", "M1");
             db.Add(1, "D", "A", "M2");
             return db.Add(2, "X", "S", "D");
         },
         {{1, "0.0000000000"}, {2, "0.1250000000"}, {5, "0.1250000000"}}},
        {"the dam is the sire's daughter",
         [](HorseDatabase& db) {
             db.Add(0, "S");
             db.Add(1, "M");
             db.Add(1, "D", "S", "M");
             return db.Add(2, "X", "S", "D");
         },
         {{1, "0.0000000000"}, {2, "0.2500000000"}, {7, "0.2500000000"}}},
        {"the common ancestor is inbred itself: 1/8 (1 + 1/4)",
         [](HorseDatabase& db) {
             db.Add(0, "P");
             db.Add(1, "Q");
             db.Add(0, "AS", "P", "Q");
             db.Add(1, "AD", "P", "Q");
             db.Add(0, "A", "AS", "AD");
             db.Add(1, "M1");
             db.Add(1, "M2");
             db.Add(0, "S", "A", "M1");
             db.Add(1, "D", "A", "M2");
             return db.Add(2, "X", "S", "D");
         },
         {{2, "0.1250000000"}, {3, "0.1250000000"}, {4, "0.1562500000"}, {30, "0.1562500000"}}},
        {"a 3X3 cross counts from three generations on",
         [](HorseDatabase& db) {
             db.Add(0, "A");
             db.Add(0, "SS", "A");
             db.Add(1, "DD");
             db.Add(0, "DS", "A");
             db.Add(0, "S", "SS");
             db.Add(1, "D", "DS", "DD");
             return db.Add(2, "X", "S", "D");
         },
         {{2, "0.0000000000"}, {3, "0.0312500000"}}},
        {"parents count as known by the lowest generation a horse appears in",
         // A, inbred 1/4, is the sire and the dam's dam's sire. Over two
         // generations the dam's dam has no parents; over three A's parents
         // and grandparents count, met first through the sire.
         [](HorseDatabase& db) {
             db.Add(0, "P");
             db.Add(1, "Q");
             db.Add(0, "AS", "P", "Q");
             db.Add(1, "AD", "P", "Q");
             db.Add(0, "A", "AS", "AD");
             db.Add(1, "DD", "A");
             db.Add(1, "D", "", "DD");
             return db.Add(2, "X", "A", "D");
         },
         {{2, "0.0000000000"}, {3, "0.1562500000"}}},
        {"the same name on two records is two horses",
         [](HorseDatabase& db) {
             db.Add(0, "A");
             db.Add(0, "Twin");
             db.Add(1, "M");
             db.Add(0, "S", "A", "M");
             db.Add(1, "D", "Twin", "M");
             return db.Add(2, "X", "S", "D");
         },
         {{5, "0.1250000000"}}},
        {"unknown parents share nothing",
         [](HorseDatabase& db) {
             db.Add(0, "S");
             db.Add(1, "D");
             return db.Add(2, "X", "S", "D");
         },
         {{30, "0.0000000000"}}},
    };
    for (const Case& c : cases) {
        for (const auto& [generations, coefficient] : c.coefficients) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(generations) + " generations");
            HorseDatabase database;
            const long x = c.build(database);
            EXPECT_EQ(CoefficientOfX(database, x, generations), coefficient);
        }
    }
}

TEST_F(InbreedingTest, DeepLinesStayExactEveryWay)
{
    // A sire line L0 ... Ltop whose top is the sire of both parents, SX and
    // DX (1/8), and whose founder L0 comes back through SX's dam F1:
    // (1/2)^((top + 1) + 2 + 1) = 1/2^32 for a top of 28, which needs more
    // bits than a double holds next to 1/8, and the deepest line the sweep
    // takes (30). With a top of 29, L1 stands in generation 30 on the dam's
    // side, at the cut: L0 does not come back there.
    for (const int top : {28, 29}) {
        SCOPED_TRACE(top);
        HorseDatabase database;
        database.Add(0, "L0");
        for (int g = 1; g <= top; ++g)
            database.Add(0, "L" + std::to_string(g), "L" + std::to_string(g - 1));
        database.Add(1, "F1", "L0");
        database.Add(1, "DX", "L" + std::to_string(top));
        database.Add(0, "SX", "L" + std::to_string(top), "F1");
        const long x = database.Add(2, "X", "SX", "DX");
        database.Write(DataDir());
        auto doc = OpenDocument();
        const CInbreeding common = doc->InbreedingOf(HorseAt(2, x), 30);
        for (const auto method : {CInbreeding::Method::everyAncestor, CInbreeding::Method::pairwise})
            EXPECT_EQ(common.Coefficient()->Decimal(18), doc->InbreedingOf(HorseAt(2, x), 30, method).Coefficient()->Decimal(18));
        EXPECT_DOUBLE_EQ(common.Coefficient()->ToDouble(), top == 28 ? 0.125 + std::ldexp(1.0, -32) : 0.125);
        EXPECT_EQ(common.Coefficient()->Decimal(10), top == 28 ? "0.1250000002" : "0.1250000000");
    }
}

TEST_F(InbreedingTest, LinesLongerThanTheCutStayExactEveryWay)
{
    // Overlapping generations: stallion Ak is by A(k-1) out of Fk, and Fk by
    // A(k-step), so that A0 stands within a few generations of the foal while
    // the sire line down to it is far longer than 30. Each depth needs wider
    // sums than the one before.
    for (const int length : {40, 90, 120, 200}) {
        SCOPED_TRACE(length);
        constexpr int kStep = 12;
        HorseDatabase database;
        database.Add(0, "A0");
        for (int k = 1; k <= length; ++k) {
            database.Add(1, "F" + std::to_string(k), k >= kStep ? "A" + std::to_string(k - kStep) : "");
            database.Add(0, "A" + std::to_string(k), "A" + std::to_string(k - 1), "F" + std::to_string(k));
        }
        const long x = database.Add(2, "X", "A" + std::to_string(length), "F" + std::to_string(length));
        database.Write(DataDir());
        auto doc = OpenDocument();
        for (const int generations : {5, 30}) {
            const CInbreeding common = doc->InbreedingOf(HorseAt(2, x), generations);
            ASSERT_TRUE(common.Coefficient());
            EXPECT_GT(common.Coefficient()->ToDouble(), 0.1);
            // Up to lines 126 deep every bit the same (the kinships carried
            // forward widen as the ranks grow); beyond, the fixed point of
            // 128 bits: the same to eighteen decimals.
            for (const auto method : {CInbreeding::Method::everyAncestor, CInbreeding::Method::pairwise}) {
                const CInbreeding other = doc->InbreedingOf(HorseAt(2, x), generations, method);
                if (length <= 126)
                    EXPECT_EQ(*common.Coefficient(), *other.Coefficient());
                else
                    EXPECT_EQ(common.Coefficient()->Decimal(18), other.Coefficient()->Decimal(18));
            }
        }
    }
}

TEST_F(InbreedingTest, EveryMethodGivesTheSameValueOnAClosedPopulation)
{
    // Generations of stallions and mares bred among themselves from a few
    // popular sires (now and then one of two generations back), some dams
    // unknown: common ancestors at every depth, inbred ones among them, and
    // parents of unequal ranks. The large one has enough common ancestors
    // for the sweeps to share the work of threads; the pairwise recursion
    // would meet too many pairs there.
    struct Population {
        int layers;
        int perLayer;
        bool pairwise;
        std::size_t leastAncestry;
    };
    for (const Population population : {Population{14, 40, true, 200}, Population{18, 500, false, 4000}}) {
        SCOPED_TRACE(population.perLayer);
        std::mt19937 random(14);
        auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        auto name = [](char kind, int layer, int i) {
            return std::string(1, kind) + std::to_string(layer) + "." + std::to_string(i);
        };
        HorseDatabase database;
        for (int layer = 0; layer < population.layers; ++layer) {
            for (int category = 0; category < 2; ++category) {
                for (int i = 0; i < population.perLayer; ++i) {
                    std::string sire, dam;
                    if (layer > 0) {
                        const int sireLayer = layer > 1 && below(5) == 0 ? layer - 2 : layer - 1;
                        sire = name('s', sireLayer, below(below(population.perLayer) + 1));  // the first ones most often
                        if (below(10) != 0)
                            dam = name('m', layer - 1, below(population.perLayer));
                    }
                    database.Add(category, name(category == 0 ? 's' : 'm', layer, i), sire, dam);
                }
            }
        }
        std::vector<long> foals;
        for (int i = 0; i < 6; ++i)
            foals.push_back(database.Add(2, "x" + std::to_string(i), name('s', population.layers - 1, below(4)),
                                         name('m', population.layers - 1, below(population.perLayer))));
        database.Write(DataDir());
        auto doc = OpenDocument();

        int inbred = 0;
        for (const long foal : foals) {
            for (const int generations : {3, 7, 30}) {
                SCOPED_TRACE(std::to_string(foal) + ", " + std::to_string(generations) + " generations");
                const CInbreeding common = doc->InbreedingOf(HorseAt(2, foal), generations);
                ASSERT_TRUE(common.Coefficient());
                EXPECT_EQ(*common.Coefficient(),
                          *doc->InbreedingOf(HorseAt(2, foal), generations, CInbreeding::Method::everyAncestor).Coefficient());
                if (population.pairwise) {
                    EXPECT_EQ(*common.Coefficient(),
                              *doc->InbreedingOf(HorseAt(2, foal), generations, CInbreeding::Method::pairwise).Coefficient());
                }
                if (generations == 30) {
                    EXPECT_GT(common.AncestryCount(), population.leastAncestry);
                }
                inbred += common.Coefficient()->IsZero() ? 0 : 1;
            }
        }
        EXPECT_GT(inbred, 10);
    }
}

TEST_F(InbreedingTest, AHorseThatIsItsOwnAncestorHasNoCoefficient)
{
    // Stallions A and B are each other's sire; X is by A.
    WriteRecordFile(DataDir() / "b0.pro", {{1, kUnknownHorse}, {2, "a", 3}, {3, "b", 2}});
    WriteRecordFile(DataDir() / "b1.pro", {{1, kUnknownHorse}, {2, "m"}});
    WriteRecordFile(DataDir() / "b2.pro", {{1, kUnknownHorse}, {2, "x", 2, 2}});
    auto doc = OpenDocument();
    for (int generations : {3, 30}) {
        const CInbreeding inbreeding = doc->InbreedingOf(HorseAt(2, 40), generations);
        EXPECT_FALSE(inbreeding.Coefficient());
        ASSERT_TRUE(inbreeding.OwnAncestor());
        const HorseRef horse = *inbreeding.OwnAncestor();
        EXPECT_TRUE(horse == (HorseRef{Category::stallion, 1}) || horse == (HorseRef{Category::stallion, 2}));
        EXPECT_EQ(doc->HorseDisplayName(horse), horse.record == 1 ? "A" : "B");
    }
    // Over two generations the loop is cut: A's sire B has no parents there.
    EXPECT_EQ(doc->InbreedingOf(HorseAt(2, 40), 2).Coefficient()->Decimal(10), "0.0000000000");
    // The window's text: a dash for each depth without a coefficient.
    doc->BuildPedigree(HorseAt(2, 40), 5);
    EXPECT_EQ(doc->InbreedingText(5), Sjis("近交係数 5代 ― / 30代 ―"));
    doc->BuildPedigree(HorseAt(2, 40), 2);
    EXPECT_EQ(doc->InbreedingText(2), Sjis("近交係数 2代 0.00% / 30代 ―"));
    // A stallion that is its own sire, as the topic.
    WriteRecordFile(DataDir() / "b0.pro", {{1, kUnknownHorse}, {2, "a", 2}});
    doc = OpenDocument();
    EXPECT_EQ(doc->InbreedingOf(HorseAt(0, 40), 5).OwnAncestor(), (HorseRef{Category::stallion, 1}));
}

TEST_F(InbreedingTest, ReopeningTheFilesForgetsTheRememberedCoefficients)
{
    // The same records at the same places in two folders, X's parents full
    // siblings in the first and unrelated in the second.
    auto write = [](const fs::path& folder, bool siblings) {
        HorseDatabase database;
        database.Add(0, "A");
        database.Add(1, "B");
        database.Add(0, "C");
        database.Add(1, "E");
        database.Add(0, "S", "A", "B");
        database.Add(1, "D", siblings ? "A" : "C", siblings ? "B" : "E");
        const long x = database.Add(2, "X", "S", "D");
        database.Write(folder);
        return x;
    };
    const long x = write(DataDir(), true);
    const fs::path other = DataDir().parent_path() / "other";
    ASSERT_EQ(write(other, false), x);
    auto doc = OpenDocument();
    doc->BuildPedigree(HorseAt(2, x), 5);
    EXPECT_EQ(doc->InbreedingText(5), Sjis("近交係数 5代 25.00% / 30代 25.00%"));

    doc->ReopenHorseFiles(other.string(), TextDir().string());
    doc->BuildPedigree(HorseAt(2, x), 5);
    EXPECT_EQ(doc->InbreedingText(5), Sjis("近交係数 5代 0.00% / 30代 0.00%"));
}
