// The mating planner against one trial mating per candidate, the candidates
// in a loop, and its orders and filters.
#include "Carriers.h"
#include "CoiShares.h"
#include "DatabaseCheck.h"
#include "Lines.h"
#include "MatingGrid.h"
#include "MatingPlan.h"
#include "TopicAt.h"
#include "PopulationFixture.h"
#include "Sjis.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class MatingPlanTest : public DocumentTest {
protected:
    std::unique_ptr<CPedigreeDoc> OpenFullSiblingLine(int depth)
    {
        HorseDatabase horses;
        AddFullSiblingLine(horses, depth);
        AddChainEnds(horses);
        horses.Write(DataDir());
        return OpenDocument();
    }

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
        int inbred = 0, crossed = 0, ownSideOnly = 0, newCrosses = 0;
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
            // The strongest of the crosses the mating makes, those with an X.
            std::string strongest;
            std::uint16_t best = 0;
            int made = 0;
            for (const CCrossEntry& cross : crosses) {
                if (cross.m_pattern.find('X') == std::string::npos)
                    continue;
                ++made;
                if (cross.m_percent > best) {
                    best = cross.m_percent;
                    strongest = cross.m_name + " " + cross.m_pattern;
                }
            }
            EXPECT_EQ(candidate.newCrossCount, made);
            EXPECT_EQ(StrongestCrossText(database, candidate), strongest);
            inbred += candidate.fiveGenerations->IsZero() ? 0 : 1;
            crossed += crosses.empty() ? 0 : 1;
            ownSideOnly += made < static_cast<int>(crosses.size()) ? 1 : 0;
            newCrosses += made > 0 ? 1 : 0;
        }
        EXPECT_GT(inbred, 20);
        EXPECT_GT(crossed, 20);
        EXPECT_GT(ownSideOnly, 20);
        EXPECT_GT(newCrosses, 20);
    }
}

TEST_F(MatingPlanTest, ALoopWithinFiveGenerationsLeavesNoCoefficientOneBeyondLeavesFive)
{
    // Stallions a and b are each other's sire; l5 ... l11 is a sire line
    // from a down to c, which reaches the loop eight generations up, beyond
    // the five that the trial mating's coefficient reads; the mare m is by
    // s; d and f are unrelated to her, e is by s.
    // The greatest names, s and m, name the chain's end next.
    std::vector<RawRecord> stallions = {{1, kUnknownHorse}, {2, "a", 3}, {3, "b", 2}, {4, "s", 0, 0, 16}};
    std::int16_t sire = 2;
    for (std::int16_t n = 5; n < 12; ++n) {
        stallions.push_back({n, "l" + std::to_string(n), sire});
        sire = n;
    }
    stallions.push_back({12, "c", sire});
    stallions.push_back({13, "d"});
    stallions.push_back({14, "e", 4});
    stallions.push_back({15, "f"});
    stallions.push_back({16, std::string(record_layout::kChainEnd)});
    WriteRecordFile(DataDir() / "b0.pro", stallions);
    WriteRecordFile(DataDir() / "b1.pro", {{1, kUnknownHorse}, {2, "m", 4, 0, 3}, {3, std::string(record_layout::kChainEnd)}});
    WriteRecordFile(DataDir() / "b2.pro", {{1, kUnknownHorse}});
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    const CMatingPlan plan(graph, {Category::broodmare, 1});
    // Every foal of the loop's line has no F over every generation; over
    // five it has the trial mating's figure, or none as the trial mating has
    // none where the loop lies within five generations (l6: l5, a, b, a).
    for (const char* name : {"a", "b", "l5", "l6", "l7", "l8", "l11", "c"}) {
        SCOPED_TRACE(name);
        const MatingCandidate& looped = Named(database, plan, name);
        EXPECT_TRUE(looped.OwnAncestor());
        EXPECT_EQ(PercentText(looped.allGenerations), Sjis("―"));
        doc->OpenTrialMating(TrialMating{looped.horse, HorseRef{Category::broodmare, 1}});
        const std::optional<CBinaryFraction>& trial = doc->TopicInbreeding(5).Coefficient();
        EXPECT_EQ(FractionText(looped.fiveGenerations), FractionText(trial));
    }
    EXPECT_FALSE(Named(database, plan, "l6").fiveGenerations);
    EXPECT_EQ(PercentText(Named(database, plan, "c").fiveGenerations), "0.0000");
    EXPECT_EQ(PercentText(Named(database, plan, "e").fiveGenerations), "12.5000");
    EXPECT_EQ(PercentText(Named(database, plan, "s").allGenerations), "25.0000");
    EXPECT_EQ(FractionText(Named(database, plan, "e").allGenerations), "0.1250000000");
    // Each order puts a missing coefficient after every figure, then goes by
    // the other coefficient and the number.
    const std::vector<std::string> byAll = {"d", "f", "e", "s", "l7", "l8", "l9", "l10", "l11", "c", "a", "b", "l5", "l6"};
    const std::vector<std::string> byFive = {"d", "f", "l7", "l8", "l9", "l10", "l11", "c", "e", "s", "a", "b", "l5", "l6"};
    for (const auto& [order, expected] : {std::pair{CMatingPlan::Order::allGenerations, byAll},
                                          std::pair{CMatingPlan::Order::fiveGenerations, byFive}}) {
        std::vector<std::string> names;
        for (const std::size_t i : plan.Ranking(order))
            names.push_back(std::string(database.StoredName(plan.Candidates()[i].horse)));
        EXPECT_EQ(names, expected);
        std::vector<MatingCandidate> sorted = plan.Candidates();
        std::stable_sort(sorted.begin(), sorted.end(),
                         [order](const MatingCandidate& a, const MatingCandidate& b) { return RanksBefore(a, b, order); });
        names.clear();
        for (const MatingCandidate& candidate : sorted)
            names.push_back(std::string(database.StoredName(candidate.horse)));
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
    horses.Add(0, Sjis("ｶｽﾐﾛｰﾄﾞ"));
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
        std::vector<std::string> passing;  // of b, e, y and kasumi (ｶｽﾐﾛｰﾄﾞ), unrelated too
    };
    const Case cases[] = {
        {{}, {"b", "e", "y", "kasumi"}},
        {{3.125, std::nullopt, ""}, {"b", "e", "kasumi"}},
        {{3.1249, std::nullopt, ""}, {"b", "kasumi"}},
        {{std::nullopt, 0.0, ""}, {"b", "y", "kasumi"}},
        {{10.0, 3.125, "y"}, {"y"}},
        {{std::nullopt, std::nullopt, Sjis("ｙ")}, {"y"}},  // typed full width, stored half
        {{std::nullopt, std::nullopt, "Y"}, {"y"}},         // capitals, as the name boxes take them
        {{std::nullopt, std::nullopt, Sjis("Ｙ")}, {"y"}},
        {{std::nullopt, std::nullopt, " E "}, {"e"}},
        {{std::nullopt, std::nullopt, Sjis("かすみ")}, {"kasumi"}},  // hiragana, stored as half-width kana
        {{std::nullopt, std::nullopt, Sjis("ロード")}, {"kasumi"}},
        {{std::nullopt, std::nullopt, "q"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> passing;
        for (const auto& [label, name] : {std::pair<std::string, std::string>{"b", "b"}, {"e", "e"}, {"y", "y"},
                                          {"kasumi", Sjis("ｶｽﾐﾛｰﾄﾞ")}})
            if (PassesFilter(database, Named(database, plan, name), c.filter))
                passing.push_back(label);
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

TEST_F(MatingPlanTest, AStopAskedForEndsTheRankingWithinATenthOfASecond)
{
    // A line of full siblings: the kinship row of the last mare is the
    // longest part of the ranking there, a fifth of a second at this depth
    // (seconds at the depth a file allows).
    auto doc = OpenFullSiblingLine(3000);
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    const HorseRef mare{Category::broodmare, database.RecordCount(Category::broodmare) - 2};
    std::atomic<bool> stop{false};
    std::chrono::steady_clock::time_point askedAt;
    std::thread asker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        askedAt = std::chrono::steady_clock::now();
        stop = true;
    });
    const CMatingPlan plan(graph, mare, [&stop](std::size_t, std::size_t) { return !stop.load(); });
    const auto stoppedAt = std::chrono::steady_clock::now();
    asker.join();
    EXPECT_FALSE(plan.Complete());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(stoppedAt - askedAt).count(), 100);
}

TEST_F(MatingPlanTest, EveryWholeBookFunctionStopsWhenAsked)
{
    auto doc = OpenFullSiblingLine(50);
    const CHorseDatabase& database = doc->Database();
    const HorseRef founder{Category::stallion, 1};
    const HorseRef mare{Category::broodmare, 1};
    const StopRequest stop = [] { return true; };
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"carriers", [&] { FindCarriers(database, {founder, 7}, stop); }},
        {"female family", [&] { FemaleFamily(database, mare, CFamilyTree::kWholeTree, stop); }},
        {"sire line", [&] { SireLineTree(database, founder, CFamilyTree::kWholeTree, stop); }},
        {"check", [&] { CheckDatabase(database, stop); }},
        {"shares", [&] { ComputeCoiSharesOf(database, {Category::broodmare, 50}, 30, stop); }},
    };
    for (const auto& [what, call] : calls)
        EXPECT_THROW(call(), CStopped) << what;
}

// The chain's end record is no candidate wherever it stands in the file, and
// the horses after it are candidates, of the planner and of the population's
// groups alike.
TEST_F(MatingPlanTest, TheCandidatesAreEveryRecordButTheUnknownHorseAndTheChainsEnd)
{
    HorseDatabase horses;
    horses.Add(0, "s");
    horses.Add(1, "m");
    horses.Add(2, "colt");
    for (const int file : {0, 1, 2})
        horses.AddChainEnd(file);
    horses.Add(0, "t", "s", "m");
    horses.Add(1, "n", "s", "m");
    horses.Add(2, "foal", "t", "n");
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    for (const Category file : kCategories)
        ASSERT_EQ(ChainEndRecord(database, file), 2u) << CategoryIndex(file);
    const CParentGraph graph(database);
    auto names = [&database](const std::vector<HorseRef>& horses) {
        std::vector<std::string> names;
        for (const HorseRef horse : horses)
            names.emplace_back(database.StoredName(horse));
        return names;
    };
    const CMatingPlan plan(graph, {Category::broodmare, 1});
    std::vector<HorseRef> planned;
    for (const MatingCandidate& candidate : plan.Candidates())
        planned.push_back(candidate.horse);
    EXPECT_EQ(names(planned), (std::vector<std::string>{"s", "t"}));
    EXPECT_EQ(names(graph.Candidates(Category::broodmare)), (std::vector<std::string>{"m", "n"}));
    EXPECT_EQ(names(PlannerCandidates(database, Category::active)), (std::vector<std::string>{"colt", "foal"}));

    const CBookInbreeding book = CBookInbreeding::Compute(graph);
    const CPopulationPedigree breeding = CPopulationPedigree::Build(book, PopulationGroup::breeding);
    std::vector<HorseRef> group;
    for (const std::int32_t node : breeding.Group())
        group.push_back(breeding.Horse(static_cast<std::size_t>(node)));
    EXPECT_EQ(names(group), (std::vector<std::string>{"t", "n"}));
    // The grid finds a mare after the end in the stallion's plan.
    const std::vector<HorseRef> dams = graph.Candidates(Category::broodmare);
    const CMatingGrid grid(graph, dams, {{Category::stallion, 3}});
    const CMatingPlan ofT(graph, {Category::stallion, 3});
    ASSERT_TRUE(grid.Complete());
    for (std::size_t d = 0; d < dams.size(); ++d) {
        EXPECT_EQ(grid.Cell(d, 0).horse, dams[d]);
        EXPECT_EQ(FractionText(grid.Cell(d, 0).allGenerations), FractionText(ofT.Candidates()[d].allGenerations));
    }
    EXPECT_EQ(FractionText(grid.Cell(1, 0).allGenerations), "0.2500000000");  // t x n, full siblings

    const CPopulationPedigree active = CPopulationPedigree::Build(book, PopulationGroup::active);
    ASSERT_EQ(active.Group().size(), 1u);
    EXPECT_EQ(active.Horse(static_cast<std::size_t>(active.Group().front())), (HorseRef{Category::active, 3}));  // foal
}
