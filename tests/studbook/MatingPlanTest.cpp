// The mating planner against one trial mating per candidate, the candidates
// in a loop, and its orders and filters.
#include "MatingPlan.h"
#include "TopicAt.h"
#include "PopulationFixture.h"
#include "Sjis.h"

#include <algorithm>
#include <functional>

class MatingPlanTest : public DocumentTest {
protected:
    // The candidate of the plan named name (stored form).
    static const MatingCandidate& Named(const CHorseDatabase& database, const CMatingPlan& plan, std::string_view name)
    {
        for (const MatingCandidate& candidate : plan.Candidates())
            if (database.StoredName(candidate.horse) == name)
                return candidate;
        throw std::invalid_argument("no candidate " + std::string(name));
    }
    static std::vector<std::string> NamesInOrder(const CHorseDatabase& database, const CMatingPlan& plan,
                                                 CMatingPlan::Order order, const std::vector<std::string>& among)
    {
        std::vector<std::string> names;
        for (const std::size_t i : plan.Ranking(order)) {
            const std::string name(database.StoredName(plan.Candidates()[i].horse));
            if (std::find(among.begin(), among.end(), name) != among.end())
                names.push_back(name);
        }
        return names;
    }
};

TEST_F(MatingPlanTest, EveryCandidateAsItsTrialMating)
{
    HorseDatabase horses = ClosedPopulation(10, 30, 21);
    AddChainEnds(horses);
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    for (const HorseRef fixed : {HorseRef{Category::broodmare, 9 * 30 + 4}, HorseRef{Category::stallion, 9 * 30 + 1}}) {
        SCOPED_TRACE(std::string(database.StoredName(fixed)));
        const CMatingPlan plan(graph, fixed);
        ASSERT_TRUE(plan.Complete());
        const Category other = fixed.category == Category::stallion ? Category::broodmare : Category::stallion;
        // Neither the unknown horse nor the chain's end.
        ASSERT_EQ(plan.Candidates().size(), database.RecordCount(other) - 2);
        int inbred = 0, crossed = 0;
        for (const MatingCandidate& candidate : plan.Candidates()) {
            const HorseRef sire = fixed.category == Category::stallion ? fixed : candidate.horse;
            const HorseRef dam = fixed.category == Category::stallion ? candidate.horse : fixed;
            SCOPED_TRACE(std::string(database.StoredName(candidate.horse)));
            doc->OpenTrialMating(MatingAt(sire.Offset(), dam.Offset()));
            EXPECT_EQ(candidate.number, database.Record(candidate.horse).number);
            ASSERT_TRUE(candidate.fiveGenerations);
            EXPECT_EQ(candidate.fiveGenerations->Decimal(18), doc->TopicInbreeding(5).Coefficient()->Decimal(18));
            ASSERT_TRUE(candidate.allGenerations);
            EXPECT_NEAR(*candidate.allGenerations, doc->TopicInbreeding(30).Coefficient()->ToDouble(), 1e-12);
            const std::vector<CCrossEntry>& crosses = doc->Crosses();
            EXPECT_EQ(candidate.crossCount, static_cast<int>(crosses.size()));
            std::string strongest;
            std::uint16_t best = 0;
            for (const CCrossEntry& cross : crosses)
                if (cross.m_percent > best) {
                    best = cross.m_percent;
                    strongest = cross.m_name + " " + cross.m_pattern;
                }
            EXPECT_EQ(StrongestCrossText(database, candidate), strongest);
            inbred += candidate.fiveGenerations->IsZero() ? 0 : 1;
            crossed += crosses.empty() ? 0 : 1;
        }
        EXPECT_GT(inbred, 20);
        EXPECT_GT(crossed, 20);
    }
}

TEST_F(MatingPlanTest, CandidatesInALoopHaveNoCoefficientAndComeLast)
{
    // Stallions a and b are each other's sire; l5 ... l11 is a sire line
    // from a down to c, which reaches the loop eight generations up, beyond
    // the five that the trial mating's coefficient reads; the mare m is by
    // s; d and f are unrelated to her, e is by s.
    std::vector<RawRecord> stallions = {{1, kUnknownHorse}, {2, "a", 3}, {3, "b", 2}, {4, "s"}};
    std::int16_t sire = 2;
    for (std::int16_t n = 5; n < 12; ++n) {
        stallions.push_back({n, "l" + std::to_string(n), sire});
        sire = n;
    }
    stallions.push_back({12, "c", sire});
    stallions.push_back({13, "d"});
    stallions.push_back({14, "e", 4});
    stallions.push_back({15, "f"});
    stallions.push_back({16, "zz"});
    WriteRecordFile(DataDir() / "b0.pro", stallions);
    WriteRecordFile(DataDir() / "b1.pro", {{1, kUnknownHorse}, {2, "m", 4}, {3, "zz"}});
    WriteRecordFile(DataDir() / "b2.pro", {{1, kUnknownHorse}});
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    const CMatingPlan plan(graph, {Category::broodmare, 1});
    for (const char* name : {"a", "b", "l5", "c"}) {
        const MatingCandidate& looped = Named(database, plan, name);
        EXPECT_TRUE(looped.OwnAncestor()) << name;
        EXPECT_FALSE(looped.fiveGenerations) << name;
        EXPECT_EQ(PercentText(looped.allGenerations), Sjis("―"));
        EXPECT_EQ(FractionText(looped.fiveGenerations), "-");
    }
    // The trial mating's pane has a coefficient over five generations for c.
    doc->OpenTrialMating(MatingAt(Named(database, plan, "c").horse.Offset(), 40));
    EXPECT_TRUE(doc->TopicInbreeding(5).Coefficient());
    EXPECT_EQ(PercentText(Named(database, plan, "e").fiveGenerations), "12.5000");
    EXPECT_EQ(PercentText(Named(database, plan, "s").allGenerations), "25.0000");
    EXPECT_EQ(FractionText(Named(database, plan, "e").allGenerations), "0.1250000000");
    for (const CMatingPlan::Order order : {CMatingPlan::Order::allGenerations, CMatingPlan::Order::fiveGenerations}) {
        std::vector<std::string> names;
        for (const std::size_t i : plan.Ranking(order))
            names.push_back(std::string(database.StoredName(plan.Candidates()[i].horse)));
        // The sound ones by their coefficients, then by number; the loop's last by number.
        const std::vector<std::string> expected = {"d", "f", "e", "s", "a", "b", "l5", "l6", "l7",
                                                   "l8", "l9", "l10", "l11", "c"};
        EXPECT_EQ(names.size(), expected.size());
        EXPECT_EQ(names, expected);
    }
}

TEST_F(MatingPlanTest, OrdersAndFilters)
{
    // The mare m is by f out of md, md out of mdd, mdd by h. The stallion y
    // and f are "fans": every ancestor four (f: three) generations up is by
    // z, so y's foal by m is related through z only, six generations up:
    // 0 over five generations, 1/16 over all. e by h: 1/32 within five. b
    // is unrelated.
    HorseDatabase horses;
    horses.Add(0, "z");
    horses.Add(0, "h");
    std::function<std::string(const std::string&, int, int)> fan = [&](const std::string& name, int category, int depth) {
        if (depth == 0)
            horses.Add(category, name, "z");
        else
            horses.Add(category, name, fan(name + "s", 0, depth - 1), fan(name + "d", 1, depth - 1));
        return name;
    };
    fan("y", 0, 4);
    fan("f", 0, 3);
    horses.Add(1, "mdd", "h");
    horses.Add(1, "md", "", "mdd");
    horses.Add(1, "m", "f", "md");
    horses.Add(0, "e", "h");
    horses.Add(0, "b");
    AddChainEnds(horses);
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    const CMatingPlan plan(graph, {Category::broodmare, 1 + static_cast<std::uint32_t>(database.RecordCount(Category::broodmare) - 3)});
    ASSERT_EQ(database.StoredName(plan.Fixed()), "m");

    const MatingCandidate& y = Named(database, plan, "y");
    const MatingCandidate& e = Named(database, plan, "e");
    EXPECT_EQ(PercentText(y.fiveGenerations), "0.0000");
    EXPECT_EQ(PercentText(y.allGenerations), "6.2500");
    EXPECT_EQ(PercentText(e.fiveGenerations), "3.1250");
    EXPECT_EQ(PercentText(e.allGenerations), "3.1250");
    EXPECT_EQ(NamesInOrder(database, plan, CMatingPlan::Order::allGenerations, {"b", "e", "y"}),
              (std::vector<std::string>{"b", "e", "y"}));
    EXPECT_EQ(NamesInOrder(database, plan, CMatingPlan::Order::fiveGenerations, {"b", "e", "y"}),
              (std::vector<std::string>{"b", "y", "e"}));
    // Each order, over every candidate: its keys never go down.
    for (const CMatingPlan::Order order : {CMatingPlan::Order::allGenerations, CMatingPlan::Order::fiveGenerations}) {
        const std::vector<std::size_t> ranking = plan.Ranking(order);
        for (std::size_t i = 1; i < ranking.size(); ++i)
            EXPECT_FALSE(RanksBefore(plan.Candidates()[ranking[i]], plan.Candidates()[ranking[i - 1]], order));
    }

    struct Case {
        MatingFilter filter;
        std::vector<std::string> passing;  // of b, e, y
    };
    const Case cases[] = {
        {{}, {"b", "e", "y"}},
        {{3.125, std::nullopt, ""}, {"b", "e"}},
        {{3.1249, std::nullopt, ""}, {"b"}},
        {{std::nullopt, 0.0, ""}, {"b", "y"}},
        {{10.0, 3.125, "y"}, {"y"}},
        {{std::nullopt, std::nullopt, Sjis("ｙ")}, {"y"}},  // typed full width, stored half
        {{std::nullopt, std::nullopt, "q"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> passing;
        for (const char* name : {"b", "e", "y"})
            if (PassesFilter(database, Named(database, plan, name), c.filter))
                passing.push_back(name);
        EXPECT_EQ(passing, c.passing) << c.filter.maxAllPercent.value_or(-1) << " "
                                      << c.filter.maxFivePercent.value_or(-1) << " " << c.filter.nameContains;
    }
}

TEST_F(MatingPlanTest, CrossesAreByDisplayNameAsThePanelsAre)
{
    // Two stallions whose stored names differ but show the same: the sire
    // of the mare and the sire of the candidate c make a cross, though
    // they are two horses and the foal is not inbred.
    WriteRecordFile(DataDir() / "b0.pro", {{1, kUnknownHorse}, {2, "sam ii"}, {3, "sam II"}, {4, "c", 3}, {5, "d", 2}, {6, "zz"}});
    WriteRecordFile(DataDir() / "b1.pro", {{1, kUnknownHorse}, {2, "m", 2}, {3, "zz"}});
    WriteRecordFile(DataDir() / "b2.pro", {{1, kUnknownHorse}});
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    const CMatingPlan plan(graph, {Category::broodmare, 1});
    for (const char* name : {"c", "d"}) {
        const MatingCandidate& candidate = Named(database, plan, name);
        doc->OpenTrialMating(MatingAt(candidate.horse.Offset(), 40));
        ASSERT_EQ(doc->Crosses().size(), 1u) << name;
        EXPECT_EQ(candidate.crossCount, 1) << name;
        EXPECT_EQ(StrongestCrossText(database, candidate), "Sam II 2X2") << name;
        EXPECT_EQ(doc->Crosses()[0].m_name + " " + doc->Crosses()[0].m_pattern, "Sam II 2X2");
    }
    EXPECT_EQ(PercentText(Named(database, plan, "c").fiveGenerations), "0.0000");
    EXPECT_EQ(PercentText(Named(database, plan, "d").fiveGenerations), "12.5000");  // half siblings
}
