// The mating grid against one trial mating per cell, and the planner's
// candidates it takes for a whole file.
#include "KinshipEngine.h"
#include "MatingGrid.h"
#include "PopulationFixture.h"

#include <algorithm>

// Fills a grid of dams by sires and checks each cell against the trial mating of its pair, opened
// one after another in a single document. The same grid is then computed with the engine's kept
// inbreeding and must not change. A second test covers the planner's candidate list, a dam that is
// no candidate, and a progress callback that ends the work early.
class MatingGridTest : public DocumentTest {};

TEST_F(MatingGridTest, EveryCellAsItsTrialMating)
{
    HorseDatabase horses = ClosedPopulation(8, 12, 5);
    AddChainEnds(horses);
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    // Late layers, where the foals are inbred, in an order other than the files'.
    const std::vector<HorseRef> dams = {{Category::broodmare, 7 * 12 + 3}, {Category::broodmare, 6 * 12 + 1},
                                        {Category::broodmare, 7 * 12 + 9}, {Category::broodmare, 5 * 12 + 2}};
    const std::vector<HorseRef> sires = {{Category::stallion, 7 * 12 + 1}, {Category::stallion, 6 * 12 + 5},
                                         {Category::stallion, 7 * 12 + 12}};
    std::size_t reported = 0;
    const CMatingGrid grid(graph, dams, sires, [&reported](std::size_t done, std::size_t total) {
        // Progress counts sires, not cells: 3 here, although the grid has 12 cells. Returning true
        // lets the work go on.
        EXPECT_EQ(total, 3u);
        reported = done;
        return true;
    });
    ASSERT_TRUE(grid.Complete());
    EXPECT_EQ(reported, 3u);
    int inbred = 0, made = 0;
    for (std::size_t d = 0; d < dams.size(); ++d)
        for (std::size_t s = 0; s < sires.size(); ++s) {
            SCOPED_TRACE(std::string(database.StoredName(dams[d])) + " x " + std::string(database.StoredName(sires[s])));
            // Rows are dams and columns are sires, while the trial mating below takes the sire
            // first.
            const MatingCandidate& cell = grid.Cell(d, s);
            // The dams were given as records 87, 73, 93 and 62, so this also proves that rows keep
            // the caller's order and are not sorted by record or by coefficient.
            EXPECT_EQ(cell.horse, dams[d]);
            doc->OpenTrialMating({sires[s], dams[d]});
            ASSERT_TRUE(cell.fiveGenerations);
            EXPECT_EQ(cell.fiveGenerations->Decimal(18), doc->TopicInbreeding(5).Coefficient()->Decimal(18));
            ASSERT_TRUE(cell.allGenerations);
            EXPECT_NEAR(*cell.allGenerations, doc->TopicInbreeding(30).Coefficient()->ToDouble(), 1e-12);
            const std::vector<CCrossEntry>& crosses = doc->Crosses();
            EXPECT_EQ(cell.crossCount, static_cast<int>(crosses.size()));
            const auto both = std::count_if(crosses.begin(), crosses.end(), [](const CCrossEntry& cross) {
                return cross.m_pattern.find('X') != std::string::npos;
            });
            EXPECT_EQ(cell.newCrossCount, static_cast<int>(both));
            inbred += cell.fiveGenerations->IsZero() ? 0 : 1;
            made += both > 0 ? 1 : 0;
        }
    // At least four of the 12 cells must be inbred and four must make a cross, or the comparisons
    // above would mostly match zeros.
    EXPECT_GT(inbred, 3);
    EXPECT_GT(made, 3);

    // With the book's kept F the cells are the same.
    const CKinshipEngine engine(database);
    // The empty fourth argument means no progress callback; the kept F comes after it.
    const CMatingGrid kept(engine.Graph(), dams, sires, {}, &engine.Inbreeding());
    for (std::size_t d = 0; d < dams.size(); ++d)
        for (std::size_t s = 0; s < sires.size(); ++s) {
            EXPECT_NEAR(*kept.Cell(d, s).allGenerations, *grid.Cell(d, s).allGenerations, 1e-12);
            // Exact fractions and counts must be equal, whereas the doubles may differ in
            // rounding.
            EXPECT_EQ(kept.Cell(d, s).fiveGenerations, grid.Cell(d, s).fiveGenerations);
            EXPECT_EQ(kept.Cell(d, s).newCrossCount, grid.Cell(d, s).newCrossCount);
        }
}

TEST_F(MatingGridTest, WholeFileCandidatesAndDamsWithoutARow)
{
    HorseDatabase horses = ClosedPopulation(3, 4, 2);
    AddChainEnds(horses);
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    // Neither the unknown horse (record 0) nor the chain's end (the last record).
    const std::vector<HorseRef> candidates = PlannerCandidates(database, Category::broodmare);
    // Together with the first and last record checked below, the count shows that no horse between
    // them is left out.
    ASSERT_EQ(candidates.size(), database.RecordCount(Category::broodmare) - 2);
    EXPECT_EQ(candidates.front(), (HorseRef{Category::broodmare, 1}));
    EXPECT_EQ(candidates.back().record, database.RecordCount(Category::broodmare) - 2);

    const CParentGraph graph(database);
    const HorseRef chainEnd{Category::broodmare, database.RecordCount(Category::broodmare) - 1};
    // The chain's end is no planner candidate, so its row has no figures to take. The grid still
    // completes, and the cell keeps the horse asked for with both coefficients empty. The ordinary
    // mare in the second row shows that such a row does not disturb its neighbours.
    const CMatingGrid grid(graph, {chainEnd, candidates.front()}, {{Category::stallion, 5}});
    ASSERT_TRUE(grid.Complete());
    EXPECT_FALSE(grid.Cell(0, 0).allGenerations);
    EXPECT_FALSE(grid.Cell(0, 0).fiveGenerations);
    EXPECT_EQ(grid.Cell(0, 0).horse, chainEnd);
    EXPECT_TRUE(grid.Cell(1, 0).allGenerations);

    // A stop asked for leaves the grid incomplete.
    const CMatingGrid stopped(graph, candidates, {{Category::stallion, 5}, {Category::stallion, 6}},
                              [](std::size_t done, std::size_t) { return done == 0; });
    // The callback agrees only while done is 0, so it refuses at the first report of finished
    // work.
    EXPECT_FALSE(stopped.Complete());
}
