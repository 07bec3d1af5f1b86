// BuildPedigree: slot layout, repeated marks, depth, history and failures.
#include "DocumentFixture.h"

#include "FileException.h"

namespace {

const std::vector<std::string> kSampleStarSlots = {
    "Sample Star", "Able Sire", "Bright Dam", "Old Lord",  "Calm Lady", "Old Lord",  "Dawn Mist", "Far Away",
    "Gold Coin",   "Hill Top",  "Ice Maid",   "Far Away",  "Gold Coin", "Last Call", "Moon Glow"};

std::vector<int> MarkedSlots(const CPedigreeDoc& doc)
{
    std::vector<int> slots;
    for (size_t i = 0; i < doc.m_slotRepeated.size(); ++i)
        if (doc.m_slotRepeated[i] != 0)
            slots.push_back(static_cast<int>(i));
    return slots;
}

}  // namespace

using PedigreeTest = SampleStarTest;

TEST_F(PedigreeTest, SlotLayoutForEveryDepth)
{
    for (int generations = 2; generations <= 7; ++generations) {
        SCOPED_TRACE(generations);
        Build(0, m_sample.topic, generations);
        const size_t n = static_cast<size_t>(CPedigreeDoc::SlotCountFor(generations));
        EXPECT_EQ(n, (2u << generations) - 1);
        ASSERT_EQ(m_doc->m_slotNames.size(), n);
        EXPECT_EQ(m_doc->m_slotNumbers.size(), n);
        EXPECT_EQ(m_doc->m_slotOffsets.size(), n);
        EXPECT_EQ(m_doc->m_slotRepeated.size(), n);
        EXPECT_EQ(m_doc->m_generations, generations);
        for (size_t slot = 0; slot < n; ++slot)
            EXPECT_EQ(m_doc->m_slotNames[slot], slot < kSampleStarSlots.size() ? kSampleStarSlots[slot] : kUnknownHorse)
                << "slot " << slot;
    }
    // Sires lie in b0.pro, dams in b1.pro; unknown parents at offset 0.
    EXPECT_EQ(m_doc->m_slotOffsets[0], static_cast<std::uint32_t>(m_sample.topic));
    EXPECT_EQ(m_doc->m_slotOffsets[1], static_cast<std::uint32_t>(m_sample.ableSire));
    EXPECT_EQ(m_doc->m_slotOffsets[2], static_cast<std::uint32_t>(m_sample.brightDam));
    EXPECT_EQ(m_doc->m_slotOffsets[15], 0u);
    EXPECT_EQ(m_doc->m_slotNumbers[0], 1990u);
    EXPECT_EQ(m_doc->m_slotNumbers[6], 0u);
    EXPECT_EQ(m_doc->m_topicCategory, 0);
}

TEST_F(PedigreeTest, RepeatedAncestorsAreMarkedOnTheirOwnSideOnly)
{
    Build(0, m_sample.topic, 5);
    // Old Lord at 3 and 5 and his parents at 7/11 and 8/12; no unknown horse.
    EXPECT_EQ(MarkedSlots(*m_doc), (std::vector<int>{3, 5, 7, 8, 11, 12}));
}

TEST_F(PedigreeTest, SameNameAsSireAndAsDamIsNotMarked)
{
    m_sample.database.Add(1, "old lord");  // a mare of the same name
    m_sample.database.Add(0, "mixed sire", "old lord", "old lord");
    const long topic = m_sample.database.Add(2, "mixed", "mixed sire");
    m_sample.database.Write(DataDir());
    m_doc = OpenDocument();

    Build(2, topic, 5);
    EXPECT_EQ(m_doc->m_slotNames[3], "Old Lord");
    EXPECT_EQ(m_doc->m_slotNames[4], "Old Lord");
    EXPECT_TRUE(MarkedSlots(*m_doc).empty());
    EXPECT_EQ(m_doc->m_slotNames[2], kUnknownHorse);
    EXPECT_EQ(m_doc->m_topicCategory, 2);
}

TEST_F(PedigreeTest, UnknownParentsShowTheUnknownHorseUnmarked)
{
    const long topic = m_sample.database.Add(2, "orphan");
    m_sample.database.Write(DataDir());
    m_doc = OpenDocument();

    Build(2, topic, 5);
    ASSERT_EQ(m_doc->m_slotNames.size(), 63u);
    for (size_t slot = 1; slot < 63; ++slot) {
        EXPECT_EQ(m_doc->m_slotNames[slot], kUnknownHorse);
        EXPECT_EQ(m_doc->m_slotOffsets[slot], 0u);
    }
    EXPECT_TRUE(MarkedSlots(*m_doc).empty());
}

TEST_F(PedigreeTest, DepthOutsideTwoToSevenIsClamped)
{
    Build(0, m_sample.topic, 9);
    EXPECT_EQ(m_doc->m_generations, 7);
    EXPECT_EQ(m_doc->m_slotNames.size(), 255u);
    Build(0, m_sample.topic, -3);
    EXPECT_EQ(m_doc->m_generations, 2);
    EXPECT_EQ(m_doc->m_slotNames.size(), 7u);
}

TEST_F(PedigreeTest, CategoryOutsideZeroToTwoBuildsNothing)
{
    Build(0, m_sample.topic, 5);
    const auto names = m_doc->m_slotNames;
    Build(3, m_sample.ableSire, 5);
    EXPECT_EQ(m_doc->m_slotNames, names);
    EXPECT_EQ(m_doc->HistorySize(), 1);
}

TEST_F(PedigreeTest, HistoryOfOpenMoveMoveAndStepBack)
{
    // Open, then move to the sire (slot 1) and then to his dam (slot 2).
    m_doc->ClearHistory();
    Build(0, m_sample.topic, 5);
    m_doc->m_category = 0;
    m_doc->BuildPedigree(m_doc->m_slotOffsets[1]);
    m_doc->m_category = 1;
    m_doc->BuildPedigree(m_doc->m_slotOffsets[2]);
    ASSERT_EQ(m_doc->HistorySize(), 3);
    EXPECT_EQ(m_doc->m_historyNames, (std::vector<std::string>{"Sample Star", "Able Sire", "Calm Lady"}));
    EXPECT_EQ(m_doc->m_historyCategories, (std::vector<std::uint8_t>{0, 0, 1}));

    // Step back: take entry n - 2, pop twice, build it again.
    const int category = m_doc->m_historyCategories[1];
    const std::uint32_t offset = m_doc->m_historyOffsets[1];
    m_doc->PopHistory();
    m_doc->PopHistory();
    m_doc->m_category = category;
    m_doc->BuildPedigree(offset);
    EXPECT_EQ(m_doc->HistorySize(), 2);
    EXPECT_EQ(m_doc->m_slotNames[0], "Able Sire");
    EXPECT_EQ(m_doc->m_historyOffsets, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(m_sample.topic),
                                                                    static_cast<std::uint32_t>(m_sample.ableSire)}));

    m_doc->ClearHistory();
    EXPECT_EQ(m_doc->HistorySize(), 0);
    m_doc->PopHistory();  // on an empty history: nothing
    EXPECT_TRUE(m_doc->m_historyNames.empty());
    EXPECT_TRUE(m_doc->m_historyCategories.empty());
}

TEST_F(PedigreeTest, FileErrorLeavesPedigreeAndHistoryAsTheyWere)
{
    Build(0, m_sample.topic, 5);
    const auto names = m_doc->m_slotNames;
    const auto offsets = m_doc->m_slotOffsets;
    const auto repeated = m_doc->m_slotRepeated;

    // A data directory without b1.pro: the first dam cannot be resolved.
    const fs::path partial = m_temp.Path() / "partial";
    fs::create_directories(partial);
    fs::copy_file(DataDir() / "b0.pro", partial / "b0.pro");
    m_doc->ReopenHorseFiles(partial.string(), TextDir().string());

    EXPECT_THROW(Build(0, m_sample.ableSire, 7), CFileException);
    EXPECT_EQ(m_doc->m_slotNames, names);
    EXPECT_EQ(m_doc->m_slotOffsets, offsets);
    EXPECT_EQ(m_doc->m_slotRepeated, repeated);
    EXPECT_EQ(m_doc->m_slotNumbers.size(), 63u);
    EXPECT_EQ(m_doc->m_generations, 5);  // describes the arrays that are back
    EXPECT_EQ(m_doc->HistorySize(), 1);
}
