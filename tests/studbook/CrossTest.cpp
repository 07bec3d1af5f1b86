// Cross analysis: slot geometry, patterns and percentages, entries of a built pedigree.
#include "Crosses.h"
#include "TopicAt.h"
#include "DocumentFixture.h"

#include <algorithm>

// Checks how slots map to generations and sides, then which crosses a document reports for
// pedigrees it has built. The fixture writes a database into the data folder, opens a new document
// over it and builds a pedigree, in that order; the tests then read the repeat marks and the cross
// entries from that same document. Hand-placed slots cover patterns and percentages, while a
// sample database covers entry order and the horses that make no entry.
TEST(CrossGeometryTest, GenerationAndSideOfSlots)
{
    struct Case {
        int slot, generation, sireSide;
    };
    // The parents of slot n stand at 2n+1 and 2n+2, so generation g runs from 2^g - 1 to 2^(g+1) -
    // 2 and its first half is the sire's side. Generation 4 is 15 to 30: slot 22 is the last on
    // the sire's side, 23 the first on the dam's. The rows sit mostly on such borders, where an
    // error of one would show.
    const Case cases[] = {{1, 1, 1},  {2, 1, 0},  {3, 2, 1},  {4, 2, 1},   {5, 2, 0},   {6, 2, 0},
                          {7, 3, 1},  {10, 3, 1}, {11, 3, 0}, {14, 3, 0},  {22, 4, 1},  {23, 4, 0},
                          {31, 5, 1}, {46, 5, 1}, {47, 5, 0}, {62, 5, 0},  {94, 6, 1},  {95, 6, 0},
                          {127, 7, 1}, {190, 7, 1}, {191, 7, 0}, {254, 7, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GenerationOfSlot(c.slot), c.generation) << c.slot;
        EXPECT_EQ(IsSireSide(c.slot), c.sireSide) << c.slot;
    }
}

class CrossTest : public DocumentTest {
protected:
    std::unique_ptr<CPedigreeDoc> m_doc = OpenDocument();

    // A pedigree of distinct names in which one horse, "Twice", stands at the
    // given slots, each time a record of its own numbered 1000 + slot.
    void BuildPedigree(int generations, const std::vector<int>& slots)
    {
        std::vector<SlotHorse> horses = NumberedSlots(generations);
        // The slot is used directly as an index, so it must lie within the generations asked for.
        // The differing numbers mean that the name alone ties the standings together.
        for (int slot : slots)
            horses[static_cast<size_t>(slot)] = {"Twice", static_cast<std::int16_t>(1000 + slot)};
        const long topic = WriteSlotPedigree(DataDir(), 0, horses);
        m_doc = OpenDocument();
        m_doc->BuildPedigree(HorseAt(0, topic), generations);
    }
};

TEST_F(CrossTest, PatternsAndPercentages)
{
    struct Case {
        int generations;
        std::vector<int> slots;
        std::string pattern;
        std::uint16_t percent;
    };
    // In a pattern, * joins generations on the sire's side, X parts the sides and - joins
    // generations on the dam's. Percentages are in hundredths, and each standing is cut to a whole
    // number before adding: 3*5 is 1250 + 312 = 1562, and 5-5-5-5 is 4 * 312 = 1248, not 1250.
    const Case cases[] = {
        {5, {3, 5}, "2X2", 5000},           {5, {7, 17, 23}, "3*4X4", 2500}, {5, {23, 27}, "4-4", 1250},
        {5, {7, 33}, "3*5", 1562},          {5, {33, 51}, "5X5", 624},       {5, {9, 47, 59}, "3X5-5", 1874},
        {5, {47, 49, 51, 53}, "5-5-5-5", 1248}, {7, {127, 191}, "7X7", 156}, {6, {63, 95, 1}, "1*6X6", 5312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        BuildPedigree(c.generations, c.slots);
        std::vector<int> marked;
        for (size_t slot = 0; slot < m_doc->SlotRepeated().size(); ++slot)
            if (m_doc->SlotRepeated()[slot] != 0)
                marked.push_back(static_cast<int>(slot));
        // Marks are gathered in rising slot order, but a case may list its slots in another, as
        // {63, 95, 1} does. The first standing must be marked as well as the later ones.
        std::vector<int> expected = c.slots;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(marked, expected);
        ASSERT_EQ(m_doc->Crosses().size(), 1u);
        const CCrossEntry& cross = m_doc->Crosses()[0];
        EXPECT_EQ(cross.m_name, "Twice");
        EXPECT_EQ(cross.m_pattern, c.pattern);
        EXPECT_EQ(cross.m_percent, c.percent);
        // The entry bears the number of the lowest slot, whatever order the case lists: {63, 95,
        // 1} gives 1001.
        const int first = *std::min_element(c.slots.begin(), c.slots.end());
        EXPECT_EQ(cross.m_number, 1000 + first);
    }
}

TEST_F(CrossTest, EntriesOfABuiltPedigreeInSlotOrder)
{
    SampleStar sample;
    sample.database.Write(DataDir());
    m_doc = OpenDocument();
    m_doc->BuildPedigree(HorseAt(0, sample.topic), 5);
    // A copy taken before the crosses are first asked for, so the last check can tell whether
    // computing them altered the marks.
    const auto marks = m_doc->SlotRepeated();

    for (int round = 0; round < 2; ++round) {  // asked twice, the same list
        ASSERT_EQ(m_doc->Crosses().size(), 3u);
        const std::tuple<std::string, std::string, int, int> expected[] = {
            {"Old Lord", "2X2", 5000, 1970}, {"Far Away", "3X3", 2500, 1960}, {"Gold Coin", "3X3", 2500, 1962}};
        for (size_t i = 0; i < 3; ++i) {
            const CCrossEntry& cross = m_doc->Crosses()[i];
            EXPECT_EQ(cross.m_name, std::get<0>(expected[i]));
            EXPECT_EQ(cross.m_pattern, std::get<1>(expected[i]));
            EXPECT_EQ(cross.m_percent, std::get<2>(expected[i]));
            EXPECT_EQ(cross.m_number, std::get<3>(expected[i]));
        }
    }
    EXPECT_EQ(m_doc->SlotRepeated(), marks);
}

TEST_F(CrossTest, NoEntryForDistinctNamesTheUnknownHorseOrTheTopic)
{
    // The topic bears the name of its repeated ancestor; every ancestor
    // beyond the third generation is the unknown horse.
    SampleStar sample;
    const long topic = sample.database.Add(2, "old lord", "able sire", "bright dam");
    const long lone = sample.database.Add(2, "lone", "hill top", "ice maid");
    sample.database.Write(DataDir());
    m_doc = OpenDocument();

    m_doc->BuildPedigree(HorseAt(2, topic), 5);
    // The topic's own slot must not count as a standing: if it did, Old Lord would have a third
    // one and its pattern would no longer be 2X2.
    ASSERT_EQ(m_doc->Crosses().size(), 3u);
    EXPECT_EQ(m_doc->Crosses()[0].m_pattern, "2X2");

    m_doc->BuildPedigree(HorseAt(2, lone));
    EXPECT_TRUE(m_doc->Crosses().empty());
}
