// Matings side by side against the trial mating of each, and the ancestors
// they share.
#include "KinshipEngine.h"
#include "MatingComparison.h"
#include "MatingPlan.h"
#include "PopulationFixture.h"

// Builds a closed population on disk, compares three matings in one call, then opens each as a
// trial mating in the same document and holds both results together. The document shows one trial
// mating at a time, so its coefficients and crosses are read right after each opening. A second
// pass supplies the engine's kept inbreeding, adds mean kinship and checks it against a plan per
// stallion.
class MatingComparisonTest : public DocumentTest {};

TEST_F(MatingComparisonTest, EachMatingAsItsTrialMatingAndTheAncestorsTheyShare)
{
    HorseDatabase horses = ClosedPopulation(8, 12, 5);
    AddChainEnds(horses);
    horses.Write(DataDir());
    auto doc = OpenDocument();
    const CHorseDatabase& database = doc->Database();
    const CParentGraph graph(database);
    // Two matings of one stallion and one of another line.
    const std::vector<std::pair<HorseRef, HorseRef>> matings = {
        {{Category::stallion, 7 * 12 + 1}, {Category::broodmare, 7 * 12 + 3}},
        {{Category::stallion, 7 * 12 + 1}, {Category::broodmare, 6 * 12 + 8}},
        {{Category::stallion, 6 * 12 + 5}, {Category::broodmare, 7 * 12 + 9}},
    };
    const std::vector<ComparedMating> compared = CompareMatings(graph, matings);
    ASSERT_EQ(compared.size(), matings.size());
    int shared = 0, made = 0;
    for (std::size_t m = 0; m < compared.size(); ++m) {
        const ComparedMating& mating = compared[m];
        SCOPED_TRACE(m);
        doc->OpenTrialMating({matings[m].first, matings[m].second});
        ASSERT_TRUE(mating.fiveGenerations);
        // The five-generation value is an exact fraction, so 18 decimals must agree; the
        // all-generations value is a double and gets a tolerance.
        EXPECT_EQ(mating.fiveGenerations->Decimal(18), doc->TopicInbreeding(5).Coefficient()->Decimal(18));
        ASSERT_TRUE(mating.allGenerations);
        EXPECT_NEAR(*mating.allGenerations, doc->TopicInbreeding(30).Coefficient()->ToDouble(), 1e-12);
        ASSERT_EQ(mating.crosses.size(), doc->Crosses().size());
        for (std::size_t c = 0; c < mating.crosses.size(); ++c) {
            EXPECT_EQ(mating.crosses[c].m_name, doc->Crosses()[c].m_name);
            // An X in the pattern, as in 2X2, marks a cross between the sire's and the dam's side.
            EXPECT_EQ(mating.made[c], doc->Crosses()[c].m_pattern.find('X') != std::string::npos);
            made += mating.made[c] ? 1 : 0;
        }
        // Shared: the same record within four generations of another mating.
        ASSERT_EQ(mating.shared.size(), 31u);
        // 31 slots are the foal and four generations, 1+2+4+8+16; slot 0 is the foal, which is
        // never shared.
        EXPECT_FALSE(mating.shared[0]);
        for (int slot = 1; slot < 31; ++slot) {
            // Offset 0 is the unknown horse, which must not count as shared. Each category has its
            // own file, so equal offsets mean one horse only when the slot categories agree too.
            const std::uint32_t offset = mating.pedigree.offsets[static_cast<std::size_t>(slot)];
            bool elsewhere = false;
            for (std::size_t other = 0; other < compared.size(); ++other)
                for (int otherSlot = 1; other != m && otherSlot < 31; ++otherSlot)
                    elsewhere = elsewhere || (offset != 0 && CPedigree::SlotCategory(otherSlot) == CPedigree::SlotCategory(slot) &&
                                              compared[other].pedigree.offsets[static_cast<std::size_t>(otherSlot)] == offset);
            EXPECT_EQ(mating.shared[static_cast<std::size_t>(slot)], elsewhere) << slot;
            shared += elsewhere ? 1 : 0;
        }
    }
    // The common sire and the founders' popular stallions at least.
    EXPECT_GT(shared, 4);
    // Without these minimums the loops could pass on pedigrees with nothing shared or crossed.
    EXPECT_GT(made, 0);

    // The foal's MK with a group as the planner gives it for the same pair.
    const CKinshipEngine engine(database);
    const CPopulationPedigree group = CPopulationPedigree::Build(engine.Inbreeding(), PopulationGroup::broodmares);
    const CGroupKinship kinship(group);
    std::vector<ComparedMating> withMk = CompareMatings(engine.Graph(), matings, &engine.Inbreeding());
    for (std::size_t m = 0; m < withMk.size(); ++m)
        EXPECT_NEAR(*withMk[m].allGenerations, *compared[m].allGenerations, 1e-12) << m;
    SetMeanKinship(withMk, kinship);
    for (std::size_t m = 0; m < withMk.size(); ++m) {
        CMatingPlan plan(engine.Graph(), matings[m].first, {}, &engine.Inbreeding());
        plan.SetMeanKinship(kinship);
        // Candidates skip record 0 and the chain's end is last, so record 87 stands at index 86.
        const MatingCandidate& row = plan.Candidates().at(matings[m].second.record - 1);
        ASSERT_TRUE(withMk[m].meanKinship);
        ASSERT_TRUE(row.meanKinship);
        EXPECT_NEAR(*withMk[m].meanKinship, *row.meanKinship, 1e-12) << m;
    }
}
