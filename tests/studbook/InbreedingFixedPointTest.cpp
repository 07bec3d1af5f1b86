// The coefficient in 128-bit fixed point: against the exact sums where both
// run, and on a line thousands of generations deep, where exact sums took
// gigabytes, against a table of every pair's kinship in doubles.
#include "Inbreeding.h"
#include "SmallStudBook.h"

#include <random>
#include <sstream>

namespace {

// "category,name,sire,dam" lines with the empty number field the builder expects.
std::string WithoutNumbers(const std::string& lines)
{
    std::string csv;
    for (const char c : lines)
        csv += c == '\n' ? std::string(",\n") : std::string(1, c);
    return csv;
}

RankedAncestry RankedAncestryOf(const CHorseDatabase& database, HorseRef sire, HorseRef dam, int generations)
{
    CAncestry ancestry(std::nullopt, sire, dam, generations,
                       [&database](const HorseRef& horse) { return database.Parents(horse); });
    EXPECT_FALSE(ancestry.FindOwnAncestor());
    return ancestry.OrderByRank();
}

// Stallion c<k> by c<k-1> out of m<k>, year after year; m<k> by any earlier
// stallion out of any earlier mare, so that every horse stands within a few
// generations of the last while the sire line runs years stallions deep.
std::string ColtByPreviousColt(int years, unsigned seed)
{
    std::mt19937 random(seed);
    std::ostringstream csv;
    csv << "0,c0,,\n1,m0,,\n";
    for (int k = 1; k < years; ++k) {
        const auto earlier = [&] { return std::to_string(random() % static_cast<unsigned>(k)); };
        csv << "1,m" << k << ",c" << earlier() << ",m" << earlier() << "\n";
        csv << "0,c" << k << ",c" << k - 1 << ",m" << k << "\n";
    }
    return csv.str();
}

// The kinship of every pair of an ancestry given ancestors first, in doubles,
// by the tabular method: f(i, j) = (f(sire, j) + f(dam, j)) / 2 for j before
// i, f(i, i) = (1 + f(sire, dam)) / 2.
class KinshipTable {
public:
    void Add(int sire, int dam)
    {
        const auto i = static_cast<int>(m_sire.size());
        m_sire.push_back(sire);
        m_dam.push_back(dam);
        m_row.emplace_back(static_cast<std::size_t>(i) + 1);
        for (int j = 0; j < i; ++j)
            m_row.back()[static_cast<std::size_t>(j)] = (Of(sire, j) + Of(dam, j)) / 2;
        m_row.back()[static_cast<std::size_t>(i)] = (1 + Of(sire, dam)) / 2;
    }
    double Of(int a, int b) const
    {
        if (a < 0 || b < 0)
            return 0;
        if (a < b)
            std::swap(a, b);
        return m_row[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    }

private:
    std::vector<int> m_sire, m_dam;
    std::vector<std::vector<double>> m_row;
};

}  // namespace

TEST(InbreedingFixedPointTest, AgreesWithTheExactSumsWhereBothRun)
{
    // Overlapping generations with lines from 40 to 120 deep, and a
    // closed population bred from a few sires over 14 generations.
    struct Case {
        std::string csv;
        std::string sire, dam;
    };
    std::vector<Case> cases;
    for (const int length : {40, 120}) {
        std::ostringstream csv;
        csv << "0,a0,,\n";
        for (int k = 1; k <= length; ++k) {
            csv << "1,f" << k << "," << (k >= 12 ? "a" + std::to_string(k - 12) : "") << ",\n";
            csv << "0,a" << k << ",a" << k - 1 << ",f" << k << "\n";
        }
        cases.push_back({csv.str(), "a" + std::to_string(length), "f" + std::to_string(length)});
    }
    {
        std::mt19937 random(3);
        std::ostringstream csv;
        for (int layer = 0; layer < 14; ++layer)
            for (const char kind : {'s', 'm'})
                for (int i = 0; i < 30; ++i) {
                    csv << (kind == 's' ? 0 : 1) << "," << kind << layer << "." << i << ",";
                    if (layer > 0)
                        csv << "s" << layer - 1 << "." << random() % 4 << ",m" << layer - 1 << "." << random() % 30;
                    else
                        csv << ",";
                    csv << "\n";
                }
        cases.push_back({csv.str(), "s13.0", "m13.7"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sire + " x " + c.dam);
        const SmallStudBook book(WithoutNumbers(c.csv));
        const HorseRef sire = book.Horse(Category::stallion, c.sire);
        const HorseRef dam = book.Horse(Category::broodmare, c.dam);
        const CHorseDatabase& database = book.Database();
        auto coefficient = [&](int generations, CInbreeding::Method method) {
            return *CInbreeding(std::nullopt, sire, dam, generations,
                                [&database](const HorseRef& horse) { return database.Parents(horse); }, method)
                        .Coefficient();
        };
        for (const int generations : {5, 30}) {
            const CBinaryFraction exact = coefficient(generations, CInbreeding::Method::commonAncestors);
            EXPECT_GT(exact.ToDouble(), 0.01);
            // Far below the ten decimals printed: the same to eighteen.
            EXPECT_EQ(coefficient(generations, CInbreeding::Method::fixedPoint).Decimal(18), exact.Decimal(18))
                << generations;
        }
    }
}

TEST(InbreedingFixedPointTest, ALineThousandsOfGenerationsDeepHasItsCoefficient)
{
    constexpr int kYears = 2000;
    const SmallStudBook book(WithoutNumbers(ColtByPreviousColt(kYears, 5)));
    const CHorseDatabase& database = book.Database();
    const HorseRef sire = book.Horse(Category::stallion, "c" + std::to_string(kYears - 1));
    const HorseRef dam = book.Horse(Category::broodmare, "m" + std::to_string(kYears - 1));

    const RankedAncestry ranked = RankedAncestryOf(database, sire, dam, CInbreeding::kMaxGenerations);
    ASSERT_GT(ranked.maxRank, 1000);
    ASSERT_GT(ranked.sireAt.size(), std::size_t{3000});
    const CInbreeding foal(std::nullopt, sire, dam, CInbreeding::kMaxGenerations,
                           [&database](const HorseRef& horse) { return database.Parents(horse); });
    ASSERT_TRUE(foal.Coefficient());

    // The oracle: every pair's kinship over the same cut ancestry.
    KinshipTable table;
    const auto root = static_cast<std::size_t>(ranked.root);
    for (std::size_t i = 0; i < root; ++i)
        table.Add(ranked.sireAt[i], ranked.damAt[i]);
    const double expected = table.Of(ranked.sireAt[root], ranked.damAt[root]);
    EXPECT_GT(expected, 0.3);
    EXPECT_NEAR(foal.Coefficient()->ToDouble(), expected, 1e-12);
}

TEST(InbreedingFixedPointTest, FoundersMetOnceTheKinshipsAreWiderHaveNone)
{
    // A sire line 50 deep whose dams are daughters of earlier sires, but for
    // a few mares of no known parents that come late in the line: over every
    // generation the live kinships have widened by then, and such a mare's
    // kinship with herself is (1 + 0) / 2 whatever the width.
    std::ostringstream csv;
    csv << "0,a0,,\n";
    for (int k = 1; k <= 50; ++k) {
        const bool founder = k == 35 || k == 44 || k == 50;
        csv << "1,f" << k << "," << (founder ? "" : "a" + std::to_string(std::max(0, k - 6))) << ",\n";
        csv << "0,a" << k << ",a" << k - 1 << ",f" << k << "\n";
    }
    csv << "1,last,a45,f44\n";
    const SmallStudBook book(WithoutNumbers(csv.str()));
    const HorseRef sire = book.Horse(Category::stallion, "a50");
    const HorseRef dam = book.Horse(Category::broodmare, "last");
    const CHorseDatabase& database = book.Database();
    auto coefficient = [&](CInbreeding::Method method) {
        return *CInbreeding(std::nullopt, sire, dam, CInbreeding::kMaxCutGenerations,
                            [&database](const HorseRef& horse) { return database.Parents(horse); }, method)
                    .Coefficient();
    };
    const CBinaryFraction exact = coefficient(CInbreeding::Method::everyAncestor);
    EXPECT_GT(exact.ToDouble(), 0.02);
    EXPECT_EQ(coefficient(CInbreeding::Method::commonAncestors).Decimal(18), exact.Decimal(18));
}
