// Cross analysis: slot geometry, patterns and percentages, entries of a built pedigree.
#include "DocumentFixture.h"

// Slots count generation by generation from the topic at 0, so generation g runs from 2^g - 1 to
// 2^(g+1) - 2, with the sire's half first. Generation 3 is 7 to 14, of which 7 to 10 are on the
// sire side. Most cases stand at the edges of these halves, where an error of one would show.
TEST(CrossGeometryTest, GenerationAndSideOfSlots)
{
    struct Case {
        int slot, generation, sireSide;
    };
    const Case cases[] = {{1, 1, 1},  {2, 1, 0},  {3, 2, 1},  {4, 2, 1},   {5, 2, 0},   {6, 2, 0},
                          {7, 3, 1},  {10, 3, 1}, {11, 3, 0}, {14, 3, 0},  {22, 4, 1},  {23, 4, 0},
                          {31, 5, 1}, {46, 5, 1}, {47, 5, 0}, {62, 5, 0},  {94, 6, 1},  {95, 6, 0},
                          {127, 7, 1}, {190, 7, 1}, {191, 7, 0}, {254, 7, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CPedigreeDoc::GenerationOfSlot(c.slot), c.generation) << c.slot;
        EXPECT_EQ(CPedigreeDoc::IsSireSide(c.slot), c.sireSide) << c.slot;
    }
}

class CrossTest : public DocumentTest {
protected:
    std::unique_ptr<CPedigreeDoc> m_doc = OpenDocument();

    // A pedigree of distinct names in which one horse, "Twice", stands at the
    // given slots, marked as construction would mark it.
    void SetPedigree(int generations, const std::vector<int>& slots)
    {
        // The three lists run in parallel by slot, so they get the same length, and every slot
        // passed in must lie below it; the indexing is unchecked.
        const size_t n = static_cast<size_t>(CPedigreeDoc::SlotCountFor(generations));
        m_doc->m_generations = generations;
        m_doc->m_slotNames.clear();
        for (size_t i = 0; i < n; ++i)
            m_doc->m_slotNames.push_back("h" + std::to_string(i));
        m_doc->m_slotNumbers.assign(n, 0);
        m_doc->m_slotRepeated.assign(n, 0);
        for (int slot : slots) {
            m_doc->m_slotNames[static_cast<size_t>(slot)] = "Twice";
            // The number tells its slot, so a test can see which of the places an entry took it
            // from.
            m_doc->m_slotNumbers[static_cast<size_t>(slot)] = static_cast<std::uint16_t>(1000 + slot);
            m_doc->m_slotRepeated[static_cast<size_t>(slot)] = 1;
        }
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
    // A star joins places on the sire side, a hyphen those on the dam side, and X stands between
    // the sides. Percentages are in hundredths: a place in generation g adds 10000 / 2^g, rounded
    // down for each place before adding. So "5X5" is 312 + 312 = 624, not 625, and "3X5-5" is 1250
    // + 312 + 312 = 1874. The last case lists its slots out of order, yet the pattern begins with
    // slot 1.
    const Case cases[] = {
        {5, {3, 5}, "2X2", 5000},           {5, {7, 17, 23}, "3*4X4", 2500}, {5, {23, 27}, "4-4", 1250},
        {5, {7, 33}, "3*5", 1562},          {5, {33, 51}, "5X5", 624},       {5, {9, 47, 59}, "3X5-5", 1874},
        {5, {47, 49, 51, 53}, "5-5-5-5", 1248}, {7, {127, 191}, "7X7", 156}, {6, {63, 95, 1}, "1*6X6", 5312},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        SetPedigree(c.generations, c.slots);
        m_doc->ComputeCrosses();
        ASSERT_EQ(m_doc->m_crosses.size(), 1u);
        const CCrossEntry& cross = *m_doc->m_crosses[0];
        EXPECT_EQ(cross.m_name, "Twice");
        EXPECT_EQ(cross.m_pattern, c.pattern);
        EXPECT_EQ(cross.m_percent, c.percent);
        // The entry bears the number of its lowest slot, whatever the order in the case: 1001 for
        // {63, 95, 1}.
        const int first = *std::min_element(c.slots.begin(), c.slots.end());
        EXPECT_EQ(cross.m_number, 1000 + first);
        m_doc->ClearCrosses();
        EXPECT_TRUE(m_doc->m_crosses.empty());
    }
}

TEST_F(CrossTest, EntriesOfABuiltPedigreeInSlotOrder)
{
    SampleStar sample;
    sample.database.Write(DataDir());
    m_doc = OpenDocument();
    m_doc->m_category = 0;
    m_doc->m_generations = 5;
    m_doc->BuildPedigree(sample.topic);
    // Kept for the last check: computing crosses must only read these marks, since the second
    // round works from them without building the pedigree again.
    const auto marks = m_doc->m_slotRepeated;

    for (int round = 0; round < 2; ++round) {  // the panel switched off and on again
        m_doc->ClearCrosses();
        m_doc->ComputeCrosses();
        ASSERT_EQ(m_doc->m_crosses.size(), 3u);
        // Slot order puts the generation 2 cross before those of generation 3. Two places give 2 *
        // 2500 = 5000 there and 2 * 1250 = 2500 one generation further back.
        const std::tuple<std::string, std::string, int, int> expected[] = {
            {"Old Lord", "2X2", 5000, 1970}, {"Far Away", "3X3", 2500, 1960}, {"Gold Coin", "3X3", 2500, 1962}};
        for (size_t i = 0; i < 3; ++i) {
            const CCrossEntry& cross = *m_doc->m_crosses[i];
            EXPECT_EQ(cross.m_name, std::get<0>(expected[i]));
            EXPECT_EQ(cross.m_pattern, std::get<1>(expected[i]));
            EXPECT_EQ(cross.m_percent, std::get<2>(expected[i]));
            EXPECT_EQ(cross.m_number, std::get<3>(expected[i]));
        }
    }
    EXPECT_EQ(m_doc->m_slotRepeated, marks);
}

TEST_F(CrossTest, NoEntryForDistinctNamesTheUnknownHorseOrTheTopic)
{
    // The topic bears the name of its repeated ancestor; every ancestor
    // beyond the third generation is the unknown horse.
    SampleStar sample;
    // Both horses are added before the files are written, and the document is opened only after
    // that, so that it finds them.
    const long topic = sample.database.Add(2, "old lord", "able sire", "bright dam");
    const long lone = sample.database.Add(2, "lone", "hill top", "ice maid");
    sample.database.Write(DataDir());
    m_doc = OpenDocument();

    m_doc->m_category = 2;
    m_doc->m_generations = 5;
    m_doc->BuildPedigree(topic);
    m_doc->ComputeCrosses();
    ASSERT_EQ(m_doc->m_crosses.size(), 3u);
    // Still two places: the topic at slot 0 shares the name but adds nothing to the pattern.
    EXPECT_EQ(m_doc->m_crosses[0]->m_pattern, "2X2");

    // The same document is used again, so the three entries of the first topic must go before the
    // empty list below can prove anything. The depth stays at 5, which leaves the unknown horse in
    // many slots at once, and that repetition must not count as a cross.
    m_doc->ClearCrosses();
    m_doc->m_category = 2;
    m_doc->BuildPedigree(lone);
    m_doc->ComputeCrosses();
    EXPECT_TRUE(m_doc->m_crosses.empty());
}
