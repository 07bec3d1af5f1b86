// The planner's narrowing by sire line and by an ancestor carried, against
// the tail lines and the carrier search by pedigrees, and the parts together.
#include "CandidateSelection.h"
#include "Lines.h"
#include "PopulationFixture.h"

#include <algorithm>

// Runs SelectCandidates over a generated population and checks the resulting set, record by
// record, against an answer worked out another way: walking each horse's tail line, searching
// carriers by pedigrees, or a plain range of record numbers. SetUp writes the population to the
// data folder before it opens the document, and the tests read through that document's database.
// Each comparison also counts the horses that pass, so that two empty answers cannot agree
// unnoticed.
class CandidateSelectionTest : public DocumentTest {
protected:
    void SetUp() override
    {
        HorseDatabase horses = ClosedPopulation(7, 10, 11);
        AddChainEnds(horses);
        horses.Write(DataDir());
        m_doc = OpenDocument();
    }
    const CHorseDatabase& Database() const { return m_doc->Database(); }
    std::unique_ptr<CPedigreeDoc> m_doc;
};

TEST_F(CandidateSelectionTest, SireLineAsTheTailLinesHaveIt)
{
    const CHorseDatabase& database = Database();
    // A popular sire of the first layers and one of a later layer.
    for (const HorseRef stallion : {HorseRef{Category::stallion, 1}, HorseRef{Category::stallion, 2 * 10 + 1}})
        for (const SireLineRule rule : {SireLineRule::throughStallion, SireLineRule::sameFounder})
            for (const Category file : {Category::stallion, Category::broodmare}) {
                SCOPED_TRACE(std::string(database.StoredName(stallion)) + (rule == SireLineRule::sameFounder ? " founder" : " through") +
                             (file == Category::stallion ? " stallions" : " broodmares"));
                CandidateSelection selection;
                selection.sireLine = SireLineFilter{stallion, rule};
                const CCandidateSet set = SelectCandidates(database, file, selection);
                // The line ends at its founder, so two horses share a founder when the last
                // entries of their lines are equal. This needs a line that is never empty, as
                // back() is read for each record below too.
                const HorseRef founder = TailLine(database, stallion, LineSide::sire).back();
                int passed = 0;
                for (std::uint32_t record = 1; record < database.RecordCount(file); ++record) {
                    const std::vector<HorseRef> line = TailLine(database, {file, record}, LineSide::sire);
                    const bool expected = rule == SireLineRule::throughStallion
                                              ? std::find(line.begin(), line.end(), stallion) != line.end()
                                              : line.back() == founder;
                    EXPECT_EQ(set.Contains({file, record}), expected) << database.StoredName({file, record});
                    passed += expected ? 1 : 0;
                }
                // The loop checks RecordCount - 1 records, as it starts at 1. With 80 records 79
                // are checked, and between 1 and 78 must pass: a filter that let all or none
                // through would fail here.
                EXPECT_GT(passed, 0);
                EXPECT_LT(passed, static_cast<int>(database.RecordCount(file)) - 1);
            }
}

TEST_F(CandidateSelectionTest, CarryingAsTheCarrierSearchByPedigrees)
{
    const CHorseDatabase& database = Database();
    for (const bool crossOnly : {false, true})
        for (const Category file : {Category::stallion, Category::broodmare}) {
            CandidateSelection selection;
            selection.carrying = CarrierQuery{.ancestor = {Category::stallion, 2}, .generations = 4, .crossOnly = crossOnly};
            const CCandidateSet set = SelectCandidates(database, file, selection);
            CarrierQuery byPedigrees = *selection.carrying;
            // The pedigree search is held to the one file under test, because the loop below marks
            // carriers by record number alone and the same number exists in other files.
            byPedigrees.files = {file == Category::stallion, file == Category::broodmare, false};
            std::vector<bool> expected(database.RecordCount(file), false);
            for (const CarrierHorse& carrier : FindCarriersByPedigrees(database, byPedigrees))
                expected[carrier.horse.record] = true;
            int passed = 0;
            for (std::uint32_t record = 0; record < database.RecordCount(file); ++record) {
                EXPECT_EQ(set.Contains({file, record}), expected[record]) << database.StoredName({file, record});
                passed += expected[record] ? 1 : 0;
            }
            EXPECT_GT(passed, 0) << crossOnly;
        }
}

TEST_F(CandidateSelectionTest, PartsTogetherAndNoneAtAll)
{
    const CHorseDatabase& database = Database();
    EXPECT_TRUE(SelectCandidates(database, Category::broodmare, {}).PassesAll());

    CandidateSelection selection;
    selection.sireLine = SireLineFilter{{Category::stallion, 1}, SireLineRule::sameFounder};
    const CCandidateSet line = SelectCandidates(database, Category::broodmare, selection);
    // A list of mares in and out of the line, and a stallion, which is no mare.
    std::vector<HorseRef> listed;
    for (std::uint32_t record = 40; record < 60; ++record)
        listed.push_back({Category::broodmare, record});
    // Record 45 also lies within the mares' range 40 to 59, so a set that compared numbers without
    // the category would take this stallion for a mare.
    listed.push_back({Category::stallion, 45});
    selection.only = listed;
    // The selection still holds the sire line, so a mare must now pass both parts: the expected
    // set is the first result cut down to records 40 to 59.
    const CCandidateSet both = SelectCandidates(database, Category::broodmare, selection);
    int passed = 0;
    for (std::uint32_t record = 0; record < database.RecordCount(Category::broodmare); ++record) {
        const HorseRef mare{Category::broodmare, record};
        const bool expected = record >= 40 && record < 60 && line.Contains(mare);
        EXPECT_EQ(both.Contains(mare), expected) << record;
        passed += expected ? 1 : 0;
    }
    EXPECT_GT(passed, 0);
    EXPECT_FALSE(both.Contains({Category::stallion, 45}));
}
