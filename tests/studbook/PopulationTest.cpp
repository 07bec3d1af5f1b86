// The kept F, the kinship with a group and the population's figures against
// exact recursions written here in fractions: every horse of small builder
// databases, the group's pairwise kinships, the gene contributions line by
// line and the marginal contributions recomputed from scratch each round.
#include "ExactKinship.h"
#include "KinshipEngine.h"
#include "PopulationFixture.h"
#include "Population.h"

#include <atomic>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <thread>

namespace {

// A fraction of 128-bit integers, kept reduced.
struct Fraction {
    __int128 num = 0;
    __int128 den = 1;

    Fraction() = default;
    Fraction(__int128 n, __int128 d = 1) : num(n), den(d) { Reduce(); }
    void Reduce()
    {
        __int128 a = num < 0 ? -num : num, b = den;
        while (b != 0) {
            const __int128 t = a % b;
            a = b;
            b = t;
        }
        if (a > 1) {
            num /= a;
            den /= a;
        }
    }
    friend Fraction operator+(Fraction a, Fraction b) { return {a.num * b.den + b.num * a.den, a.den * b.den}; }
    friend Fraction operator-(Fraction a, Fraction b) { return {a.num * b.den - b.num * a.den, a.den * b.den}; }
    friend Fraction operator*(Fraction a, Fraction b) { return {a.num * b.num, a.den * b.den}; }
    friend Fraction operator/(Fraction a, Fraction b) { return {a.num * b.den, a.den * b.num}; }
    friend bool operator==(Fraction a, Fraction b) { return a.num == b.num && a.den == b.den; }
    friend bool operator<(Fraction a, Fraction b) { return a.num * b.den < b.num * a.den; }
    double Value() const { return static_cast<double>(num) / static_cast<double>(den); }
};

const Fraction kHalf{1, 2};

// The pedigree of the three files by the database's parents, exactly.
class ExactPedigree {
public:
    explicit ExactPedigree(const CHorseDatabase& database) : m_database(database) {}

    std::pair<HorseRef, HorseRef> Parents(HorseRef horse) const
    {
        if (horse.IsUnknown())
            return {};
        return m_database.Parents(horse);
    }

    Fraction Kinship(HorseRef a, HorseRef b) { return m_kinship.Of(a, b); }
    Fraction Inbreeding(HorseRef horse)
    {
        const auto [sire, dam] = Parents(horse);
        return Kinship(sire, dam);
    }
    // g(i, k) along every line, with the lines cut above the horses of cut.
    Fraction Contribution(HorseRef i, HorseRef k, const std::set<HorseRef>& cut = {})
    {
        if (i.IsUnknown())
            return 0;
        if (i == k)
            return 1;
        if (cut.contains(i))
            return 0;
        const auto [sire, dam] = Parents(i);
        return (Contribution(sire, k, cut) + Contribution(dam, k, cut)) * kHalf;
    }
    Fraction Ecg(HorseRef horse)
    {
        Fraction sum = 0;
        const auto [sire, dam] = Parents(horse);
        for (const HorseRef parent : {sire, dam})
            if (!parent.IsUnknown())
                sum = sum + (Fraction(1) + Ecg(parent)) * kHalf;
        return sum;
    }

private:
    const CHorseDatabase& m_database;
    ExactKinship<Fraction> m_kinship{m_database};
};

// The group as defined: the candidates of its files with both parents known.
std::vector<HorseRef> GroupOf(const CHorseDatabase& database, PopulationGroup group)
{
    std::vector<Category> files;
    switch (group) {
    case PopulationGroup::stallions: files = {Category::stallion}; break;
    case PopulationGroup::broodmares: files = {Category::broodmare}; break;
    case PopulationGroup::active: files = {Category::active}; break;
    case PopulationGroup::breeding: files = {Category::stallion, Category::broodmare}; break;
    }
    std::vector<HorseRef> horses;
    for (const Category file : files)
        for (std::uint32_t record = 1; record + 2 <= database.RecordCount(file); ++record) {
            const auto [sire, dam] = database.Parents({file, record});
            if (!sire.IsUnknown() && !dam.IsUnknown())
                horses.push_back({file, record});
        }
    return horses;
}

// Every horse of the group's pedigree, and its ancestors.
std::pair<std::set<HorseRef>, std::set<HorseRef>> PedigreeOf(const ExactPedigree& exact, const std::vector<HorseRef>& group)
{
    std::set<HorseRef> pedigree(group.begin(), group.end()), ancestors;
    std::vector<HorseRef> open(group.begin(), group.end());
    while (!open.empty()) {
        const HorseRef horse = open.back();
        open.pop_back();
        const auto [sire, dam] = exact.Parents(horse);
        for (const HorseRef parent : {sire, dam})
            if (!parent.IsUnknown() && ancestors.insert(parent).second) {
                pedigree.insert(parent);
                open.push_back(parent);
            }
    }
    return {pedigree, ancestors};
}

// The marginal contributions as defined, each round recomputing every
// contribution from scratch; ties to the lower category, then record.
std::vector<std::pair<HorseRef, Fraction>> ChooseExactly(ExactPedigree& exact, const std::vector<HorseRef>& group,
                                                         const std::set<HorseRef>& ancestors, int rounds)
{
    std::vector<std::pair<HorseRef, Fraction>> chosen;
    std::set<HorseRef> cut;
    const Fraction n(static_cast<__int128>(group.size()));
    for (int round = 0; round < rounds; ++round) {
        std::optional<std::pair<HorseRef, Fraction>> best;
        for (const HorseRef k : ancestors) {  // in category, then record order
            if (cut.contains(k))
                continue;
            Fraction down = 0;
            for (const HorseRef i : group)
                down = down + exact.Contribution(i, k, cut);
            Fraction up = 1;
            for (const HorseRef j : cut)
                up = up - exact.Contribution(k, j, cut);
            const Fraction p = down / n * up;
            if (!best || best->second < p)
                best = {k, p};
        }
        if (!best || best->second == Fraction(0))
            break;
        cut.insert(best->first);
        chosen.push_back(*best);
    }
    return chosen;
}

class PopulationTest : public DocumentTest {
protected:
    const CBookInbreeding& Book(const CHorseDatabase& database)
    {
        m_engine = std::make_unique<CKinshipEngine>(database);
        return m_engine->Inbreeding();
    }
    std::unique_ptr<CKinshipEngine> m_engine;
};

// Founders a (stallion) and b (mare); their son c and daughter d; x and y
// by c out of d, active. Worked by hand: every horse above x and y is one of
// four ancestors of raw contribution 1/2, a and b first by the tie rule.
TEST_F(PopulationTest, FullSiblingsMatedWorkedByHand)
{
    HorseDatabase horses;
    horses.Add(0, "a");
    horses.Add(1, "b");
    horses.Add(0, "c", "a", "b");
    horses.Add(1, "d", "a", "b");
    horses.Add(2, "x", "c", "d");
    horses.Add(2, "y", "c", "d");
    AddChainEnds(horses);
    horses.Add(2, "zz");
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const PopulationSummary s = SummarizePopulation(Book(doc->Database()), {PopulationGroup::active, 1000});
    EXPECT_EQ(s.horses, 2u);
    EXPECT_EQ(s.ancestors, 4u);
    ASSERT_EQ(s.founders.size(), 2u);
    EXPECT_EQ(s.founders[0].horse, (HorseRef{Category::stallion, 1}));
    EXPECT_EQ(s.founders[0].contribution, 0.5);
    EXPECT_EQ(s.founders[1].horse, (HorseRef{Category::broodmare, 1}));
    EXPECT_EQ(s.fe, 2.0);
    EXPECT_EQ(s.meanInbreeding, 0.25);
    // f(x, x) = 5/8, f(x, y) = 3/8.
    EXPECT_EQ(s.meanKinship, 0.5);
    EXPECT_EQ(s.fg, 1.0);
    EXPECT_EQ(s.meanEcg, 2.0);
    // ECG 2: the rise is F itself, 1/4.
    ASSERT_TRUE(s.ne);
    EXPECT_DOUBLE_EQ(*s.ne, 2.0);
    // Round 1: a, b, c and d all 1/2, a the first stallion. Round 2: b 1/2,
    // c and d half explained by a, 1/4. Round 3: nothing left unexplained.
    ASSERT_EQ(s.chosen.size(), 2u);
    EXPECT_EQ(s.chosen[0].horse, (HorseRef{Category::stallion, 1}));
    EXPECT_EQ(s.chosen[1].horse, (HorseRef{Category::broodmare, 1}));
    EXPECT_EQ(s.chosen[1].contribution, 0.5);
    EXPECT_EQ(s.chosen[1].raw, 0.5);
    EXPECT_EQ(s.fa, 2.0);
    EXPECT_EQ(s.faExplained, 1.0);
}

TEST_F(PopulationTest, EveryGroupAgainstTheExactRecursion)
{
    HorseDatabase horses = ClosedPopulation(7, 9, 31);
    // Active horses from the last layers, a few with a dam unknown.
    for (int i = 0; i < 24; ++i)
        horses.Add(2, "a" + std::to_string(i), "s" + std::to_string(5 + i % 2) + "." + std::to_string(i % 4),
                   i % 7 == 3 ? "" : "m6." + std::to_string(i % 9));
    AddChainEnds(horses);
    horses.Add(2, "zz");
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CBookInbreeding& book = Book(database);
    ExactPedigree exact(database);

    // The kept F of every stallion and broodmare.
    for (const Category category : {Category::stallion, Category::broodmare})
        for (std::uint32_t record = 1; record < database.RecordCount(category); ++record) {
            ASSERT_TRUE(book.Of({category, record}));
            EXPECT_NEAR(*book.Of({category, record}), exact.Inbreeding({category, record}).Value(), 1e-14);
        }

    for (const PopulationGroup groupName :
         {PopulationGroup::stallions, PopulationGroup::broodmares, PopulationGroup::active, PopulationGroup::breeding}) {
        SCOPED_TRACE(std::string(GroupName(groupName)));
        const std::vector<HorseRef> group = GroupOf(database, groupName);
        const Fraction n(static_cast<__int128>(group.size()));
        const auto [pedigree, ancestors] = PedigreeOf(exact, group);
        const PopulationSummary s = SummarizePopulation(book, {groupName, 12});
        ASSERT_EQ(s.horses, group.size());
        EXPECT_EQ(s.ancestors, ancestors.size());

        // Founders: their contributions, which add up to 1, and fe.
        std::map<HorseRef, Fraction> founders;
        for (const HorseRef h : pedigree) {
            const auto [sire, dam] = exact.Parents(h);
            const int unknown = (sire.IsUnknown() ? 1 : 0) + (dam.IsUnknown() ? 1 : 0);
            if (unknown == 0)
                continue;
            Fraction sum = 0;
            for (const HorseRef i : group)
                sum = sum + exact.Contribution(i, h);
            founders[h] = sum / n * Fraction(unknown, 2);
        }
        ASSERT_EQ(s.founders.size(), founders.size());
        Fraction total = 0, squares = 0;
        for (const auto& [horse, c] : founders) {
            total = total + c;
            squares = squares + c * c;
        }
        EXPECT_EQ(total, Fraction(1));
        for (std::size_t r = 0; r < s.founders.size(); ++r) {
            EXPECT_NEAR(s.founders[r].contribution, founders.at(s.founders[r].horse).Value(), 1e-12);
            if (r > 0) {
                EXPECT_GE(s.founders[r - 1].contribution, s.founders[r].contribution);
            }
        }
        EXPECT_NEAR(s.fe, (Fraction(1) / squares).Value(), 1e-9 * s.fe);

        // Mean F, mean kinship over every pair, fg, ECG and Ne.
        Fraction f = 0, kinship = 0, ecg = 0;
        double rises = 0;
        int risen = 0;
        for (const HorseRef i : group) {
            f = f + exact.Inbreeding(i);
            ecg = ecg + exact.Ecg(i);
            for (const HorseRef j : group)
                kinship = kinship + exact.Kinship(i, j);
            if (exact.Ecg(i).Value() > 1) {
                rises += 1 - std::pow(1 - exact.Inbreeding(i).Value(), 1 / (exact.Ecg(i).Value() - 1));
                ++risen;
            }
        }
        EXPECT_NEAR(s.meanInbreeding, (f / n).Value(), 1e-12);
        EXPECT_NEAR(s.meanKinship, (kinship / n / n).Value(), 1e-12);
        EXPECT_NEAR(s.fg, (n * n / kinship * kHalf).Value(), 1e-9 * s.fg);
        EXPECT_NEAR(s.meanEcg, (ecg / n).Value(), 1e-12);
        ASSERT_TRUE(s.ne);
        EXPECT_NEAR(*s.ne, risen / (2 * rises), 1e-9 * *s.ne);

        // The ancestors chosen, in order, with their marginal contributions.
        const auto chosen = ChooseExactly(exact, group, ancestors, 12);
        ASSERT_EQ(s.chosen.size(), chosen.size());
        for (std::size_t r = 0; r < chosen.size(); ++r) {
            EXPECT_EQ(s.chosen[r].horse, chosen[r].first) << r;
            EXPECT_NEAR(s.chosen[r].contribution, chosen[r].second.Value(), 1e-12) << r;
        }

        // MK of every horse of the three files against the pairwise kinships.
        const CPopulationPedigree nodes = CPopulationPedigree::Build(book, groupName);
        const CGroupKinship mk(nodes);
        for (const Category category : kCategories)
            for (std::uint32_t record = 1; record + 2 <= database.RecordCount(category); record += 3) {
                Fraction sum = 0;
                for (const HorseRef j : group)
                    sum = sum + exact.Kinship({category, record}, j);
                ASSERT_TRUE(mk.MeanKinship({category, record}));
                EXPECT_NEAR(*mk.MeanKinship({category, record}), (sum / n).Value(), 1e-12);
            }
    }
}

TEST_F(PopulationTest, TheRowFromTheKeptDIsTheRowOverTheAncestry)
{
    HorseDatabase horses = ClosedPopulation(10, 20, 5);
    AddFullSiblingLine(horses, 25);
    AddChainEnds(horses);
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CBookInbreeding& book = Book(database);
    const CParentGraph& graph = m_engine->Graph();
    for (const Category category : {Category::stallion, Category::broodmare})
        for (std::uint32_t record = 1; record < database.RecordCount(category); record += 7) {
            const HorseRef fixed{category, record};
            const CKinshipRow today(graph, fixed);
            const CKinshipRow kept(graph, book, fixed);
            EXPECT_NEAR(*kept.InbreedingOfAncestor(fixed), *today.InbreedingOfAncestor(fixed), 1e-14);
            const Category other = category == Category::stallion ? Category::broodmare : Category::stallion;
            for (std::uint32_t mate = 1; mate < database.RecordCount(other); ++mate)
                ASSERT_NEAR(*kept.With({other, mate}), *today.With({other, mate}), 1e-14) << record << " " << mate;
        }
    // The kinship of two horses is the coefficient of their foal.
    const HorseRef sire{Category::stallion, 200}, dam{Category::broodmare, 150};
    EXPECT_NEAR(*CKinshipRow(graph, book, sire).With(dam), FoalInbreeding(database, sire, dam, 30).Coefficient()->ToDouble(),
                1e-14);
}

TEST_F(PopulationTest, AGroupWithoutParentsKnownHasNoFigures)
{
    HorseDatabase horses;
    horses.Add(0, "a");
    horses.Add(1, "b");
    horses.Add(2, "x", "a");
    AddChainEnds(horses);
    horses.Add(2, "zz");
    horses.Write(DataDir());
    auto doc = OpenDocument();
    for (const PopulationGroup group : {PopulationGroup::active, PopulationGroup::breeding}) {
        const PopulationSummary s = SummarizePopulation(Book(doc->Database()), {group, 1000});
        EXPECT_EQ(s.horses, 0u);
        EXPECT_TRUE(s.chosen.empty());
        const CPopulationPedigree nodes = CPopulationPedigree::Build(m_engine->Inbreeding(), group);
        EXPECT_FALSE(CGroupKinship(nodes).MeanKinship({Category::stallion, 1}));
    }
}

TEST_F(PopulationTest, AHorseWithALoopCountsInNothing)
{
    // a and b are each other's sire; c is by a; s and m are sound, and x, y
    // are active horses, x by c.
    WriteRecordFile(DataDir() / "b0.pro", {{1, kUnknownHorse}, {2, "a", 3, 2}, {3, "b", 2, 2}, {4, "c", 2, 2},
                                           {5, "s", 6, 2}, {6, "p"}, {7, "zz"}});
    WriteRecordFile(DataDir() / "b1.pro", {{1, kUnknownHorse}, {2, "m", 6, 3}, {3, "q"}, {4, "zz"}});
    WriteRecordFile(DataDir() / "b2.pro", {{1, kUnknownHorse}, {2, "x", 4, 2}, {3, "y", 5, 2}, {4, "zz"}});
    auto doc = OpenDocument();
    const CBookInbreeding& book = Book(doc->Database());
    EXPECT_FALSE(book.Of({Category::stallion, 3}));
    EXPECT_TRUE(book.Of({Category::stallion, 4}));
    const PopulationSummary active = SummarizePopulation(book, {PopulationGroup::active, 1000});
    EXPECT_EQ(active.horses, 1u);  // y alone
    // y by s out of s's own dam m, who is by s's sire p: (1/4 + 1/2) / 2.
    ExactPedigree exact(doc->Database());
    EXPECT_EQ(exact.Inbreeding({Category::active, 2}), Fraction(3, 8));
    EXPECT_EQ(active.meanInbreeding, 0.375);
    const CPopulationPedigree nodes = CPopulationPedigree::Build(book, PopulationGroup::breeding);
    EXPECT_EQ(nodes.Group().size(), 2u);  // s and m
    const CGroupKinship mk(nodes);
    EXPECT_FALSE(mk.MeanKinship({Category::stallion, 3}));
    EXPECT_FALSE(mk.MeanKinship({Category::active, 1}));
    EXPECT_TRUE(mk.MeanKinship({Category::active, 2}));
}

TEST_F(PopulationTest, CancelStopsTheLongSweepsAndTheEngineStillAnswers)
{
    // Full siblings for 600 generations: every row is a batch of its own.
    HorseDatabase horses;
    AddFullSiblingLine(horses, 600);
    AddChainEnds(horses);
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CKinshipEngine engine(doc->Database());
    int asked = 0;
    auto stopSoon = [&asked] { return ++asked > 3; };
    EXPECT_THROW(CKinshipRow(engine.Graph(), {Category::broodmare, 600}, stopSoon), CStopped);
    asked = 0;
    EXPECT_THROW(engine.Inbreeding(stopSoon), CStopped);
    EXPECT_EQ(engine.IfReady(), nullptr);
    // Two threads asking at once get the one value, computed once.
    const CBookInbreeding* first = nullptr;
    std::thread other([&] { first = &engine.Inbreeding(); });
    const CBookInbreeding* second = &engine.Inbreeding();
    other.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(engine.IfReady(), second);
    // F of the line: F(g) = (1 + 2 F(g-1) + F(g-2)) / 4.
    double before = 0, last = 0;
    for (std::uint32_t g = 3; g <= 600; ++g) {
        const double next = (1 + 2 * last + before) / 4;
        before = last;
        last = next;
        ASSERT_NEAR(*second->Of({Category::stallion, g}), last, 1e-12) << g;
    }
}

}  // namespace

TEST_F(PopulationTest, TheDocumentKeepsOneEngineForEachOpening)
{
    HorseDatabase horses = ClosedPopulation(4, 6, 3);
    AddChainEnds(horses);
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const std::shared_ptr<const CKinshipEngine> first = doc->KinshipEngine();
    EXPECT_EQ(doc->KinshipEngine(), first);
    const double f = *first->Inbreeding().Of({Category::stallion, 20});
    doc->ReopenHorseFiles(DataDir().string(), TextDir().string());
    const std::shared_ptr<const CKinshipEngine> second = doc->KinshipEngine();
    EXPECT_NE(second, first);
    EXPECT_EQ(&second->Graph().Database(), &doc->Database());
    // The engine of the files before still answers from them.
    EXPECT_EQ(*first->Inbreeding().Of({Category::stallion, 20}), f);
    EXPECT_EQ(*second->Inbreeding().Of({Category::stallion, 20}), f);
}
