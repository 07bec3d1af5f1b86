// BuildPedigree: slot layout, repeated marks, depth, history and failures.
#include "DocumentFixture.h"
#include "TopicAt.h"

#include "FileException.h"

namespace {

// Breadth-first order: slot 0 is the topic, and slot i has its sire at 2i + 1 and its dam at 2i +
// 2. Bright Dam at 2 has Old Lord at 5 and Dawn Mist at 6. The 15 names cover the topic and three
// generations; deeper slots have no known horse.
const std::vector<std::string> kSampleStarSlots = {
    "Sample Star", "Able Sire", "Bright Dam", "Old Lord",  "Calm Lady", "Old Lord",  "Dawn Mist", "Far Away",
    "Gold Coin",   "Hill Top",  "Ice Maid",   "Far Away",  "Gold Coin", "Last Call", "Moon Glow"};

std::vector<int> MarkedSlots(const CPedigreeDoc& doc)
{
    std::vector<int> slots;
    for (size_t i = 0; i < doc.SlotRepeated().size(); ++i)
        if (doc.SlotRepeated()[i] != 0)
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
        const size_t n = static_cast<size_t>(SlotCountFor(generations));
        // The topic plus 2 + 4 + ... + 2^G ancestors: 7 slots for two generations, 255 for seven.
        EXPECT_EQ(n, (2u << generations) - 1);
        ASSERT_EQ(m_doc->SlotNames().size(), n);
        EXPECT_EQ(m_doc->SlotNumbers().size(), n);
        EXPECT_EQ(m_doc->SlotOffsets().size(), n);
        EXPECT_EQ(m_doc->SlotRepeated().size(), n);
        EXPECT_EQ(m_doc->Generations(), generations);
        for (size_t slot = 0; slot < n; ++slot)
            EXPECT_EQ(m_doc->SlotNames()[slot], slot < kSampleStarSlots.size() ? kSampleStarSlots[slot] : kUnknownHorse)
                << "slot " << slot;
    }
    // Sires lie in b0.pro, dams in b1.pro; unknown parents at offset 0.
    EXPECT_EQ(m_doc->SlotOffsets()[0], static_cast<std::uint32_t>(m_sample.topic));
    EXPECT_EQ(m_doc->SlotOffsets()[1], static_cast<std::uint32_t>(m_sample.ableSire));
    EXPECT_EQ(m_doc->SlotOffsets()[2], static_cast<std::uint32_t>(m_sample.brightDam));
    // The document still holds the last build, of seven generations, so slot 15 exists. It is the
    // sire of slot 7, Far Away, whose parents are unknown.
    EXPECT_EQ(m_doc->SlotOffsets()[15], 0u);
    EXPECT_EQ(m_doc->SlotNumbers()[0], 1990u);
    // Dawn Mist is a known horse with the number 0, so a zero number alone does not mean an
    // unknown horse.
    EXPECT_EQ(m_doc->SlotNumbers()[6], 0u);
    EXPECT_EQ(TopicCategoryOf(*m_doc), 0);
}

// Sires stand at odd slots and dams at even ones. Old Lord appears twice as a sire, and with him
// his sire Far Away (7, 11) and his dam Gold Coin (8, 12), each repeated on one side.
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
    EXPECT_EQ(m_doc->SlotNames()[3], "Old Lord");
    EXPECT_EQ(m_doc->SlotNames()[4], "Old Lord");
    // Slot 3 is a sire and slot 4 a dam, so the equal names are no repeat. The stallion's own
    // parents stand at 7 and 8 only.
    EXPECT_TRUE(MarkedSlots(*m_doc).empty());
    EXPECT_EQ(m_doc->SlotNames()[2], kUnknownHorse);
    EXPECT_EQ(TopicCategoryOf(*m_doc), 2);
}

TEST_F(PedigreeTest, UnknownParentsShowTheUnknownHorseUnmarked)
{
    const long topic = m_sample.database.Add(2, "orphan");
    m_sample.database.Write(DataDir());
    m_doc = OpenDocument();

    Build(2, topic, 5);
    ASSERT_EQ(m_doc->SlotNames().size(), 63u);
    // These 62 ancestors bear the same placeholder name, at sire and dam slots alike; a match by
    // name alone would mark them.
    for (size_t slot = 1; slot < 63; ++slot) {
        EXPECT_EQ(m_doc->SlotNames()[slot], kUnknownHorse);
        EXPECT_EQ(m_doc->SlotOffsets()[slot], 0u);
    }
    EXPECT_TRUE(MarkedSlots(*m_doc).empty());
}

// An out-of-range depth is no error: 9 becomes 7, giving 255 slots, and -3 becomes 2, giving 7.
TEST_F(PedigreeTest, DepthOutsideTwoToSevenIsClamped)
{
    Build(0, m_sample.topic, 9);
    EXPECT_EQ(m_doc->Generations(), 7);
    EXPECT_EQ(m_doc->SlotNames().size(), 255u);
    Build(0, m_sample.topic, -3);
    EXPECT_EQ(m_doc->Generations(), 2);
    EXPECT_EQ(m_doc->SlotNames().size(), 7u);
}

TEST_F(PedigreeTest, HistoryOfOpenMoveMoveAndStepBack)
{
    // Open, then move to the sire (slot 1) and then to his dam (slot 2).
    Build(0, m_sample.brightDam, 5);  // a history that the open replaces
    m_doc->OpenPedigree(Stallion(m_sample.topic));
    m_doc->MoveTopicTo(1);
    // Slots count from the current topic. Able Sire is now slot 0, so slot 2 is his dam Calm Lady,
    // who was slot 4 in Sample Star's chart.
    m_doc->MoveTopicTo(2);
    ASSERT_EQ(m_doc->HistorySize(), 3);
    EXPECT_EQ(HistoryNames(), (std::vector<std::string>{"Sample Star", "Able Sire", "Calm Lady"}));
    EXPECT_EQ(HistoryCategories(), (std::vector<Category>{Category::stallion, Category::stallion, Category::broodmare}));
    EXPECT_EQ(m_doc->TopicHorse()->category, Category::broodmare);
    // Five generations have slots 0 to 62, so 63 is the first one past the end. The refused move
    // must not add a history entry.
    EXPECT_THROW(m_doc->MoveTopicTo(63), std::out_of_range);
    EXPECT_EQ(m_doc->HistorySize(), 3);

    // Drops the last entry and shows the horse before it again, with that horse's own category:
    // Calm Lady was a broodmare, Able Sire is a stallion.
    m_doc->StepBack();
    EXPECT_EQ(m_doc->HistorySize(), 2);
    EXPECT_EQ(m_doc->SlotNames()[0], "Able Sire");
    EXPECT_EQ(m_doc->TopicHorse()->category, Category::stallion);
    EXPECT_EQ(HistoryHorses(), (std::vector<HorseRef>{Stallion(m_sample.topic), Stallion(m_sample.ableSire)}));
    m_doc->StepBack();
    EXPECT_EQ(m_doc->SlotNames()[0], "Sample Star");
    m_doc->StepBack();  // one entry: nothing to go back to
    EXPECT_EQ(m_doc->HistorySize(), 1);
    EXPECT_EQ(m_doc->SlotNames()[0], "Sample Star");

    m_doc->ClearHistory();
    EXPECT_EQ(m_doc->HistorySize(), 0);
    m_doc->PopHistory();  // on an empty history: nothing
    EXPECT_TRUE(m_doc->History().empty());
}

// A folder without b2.pro: stallions and broodmares build, no active horse does.
TEST_F(PedigreeTest, OpenPutsEverythingBackOnAFileError)
{
    const fs::path partial = m_temp.Path() / "partial";
    fs::create_directories(partial);
    for (const char* name : {"b0.pro", "b1.pro"})
        fs::copy_file(DataDir() / name, partial / name);
    m_doc->ReopenHorseFiles(partial.string(), TextDir().string());
    m_doc->OpenPedigree(HorseAt(0, m_sample.topic));
    m_doc->MoveTopicTo(1);
    // Copies, taken after a move so that the history holds two entries; a rollback that restored
    // just the topic would show in it.
    const auto names = m_doc->SlotNames();
    const auto history = m_doc->History();
    const size_t crosses = m_doc->Crosses().size();

    EXPECT_THROW(m_doc->OpenPedigree(HorseAt(2, 40)), CFileException);
    EXPECT_EQ(m_doc->SlotNames(), names);
    EXPECT_EQ(m_doc->History(), history);
    EXPECT_EQ(m_doc->Crosses().size(), crosses);
    EXPECT_EQ(m_doc->Generations(), 5);
}

TEST_F(PedigreeTest, FileErrorLeavesPedigreeAndHistoryAsTheyWere)
{
    // A data directory without b2.pro: no active horse can be read.
    const fs::path partial = m_temp.Path() / "partial";
    fs::create_directories(partial);
    for (const char* name : {"b0.pro", "b1.pro"})
        fs::copy_file(DataDir() / name, partial / name);
    m_doc->ReopenHorseFiles(partial.string(), TextDir().string());
    Build(0, m_sample.topic, 5);
    const auto names = m_doc->SlotNames();
    const auto offsets = m_doc->SlotOffsets();
    const auto repeated = m_doc->SlotRepeated();

    // Asks for seven generations over a chart of five, so arrays or a depth left from the failed
    // build would show as 255 slots or 7.
    EXPECT_THROW(Build(2, 40, 7), CFileException);
    EXPECT_EQ(m_doc->SlotNames(), names);
    EXPECT_EQ(m_doc->SlotOffsets(), offsets);
    EXPECT_EQ(m_doc->SlotRepeated(), repeated);
    EXPECT_EQ(m_doc->SlotNumbers().size(), 63u);
    EXPECT_EQ(m_doc->Generations(), 5);  // describes the arrays that are back
    EXPECT_EQ(m_doc->HistorySize(), 1);
}

// The stud book under the document changes when another folder is opened or
// the folder's files changed: the pedigree and the history of the old files
// go, and every view is told. The same files opened again change nothing.
TEST_F(PedigreeTest, AnotherStudBookClearsTheTopicAndTellsTheViews)
{
    struct CountingView : IDocumentView {
        void OnUpdate() override { ++updates; }
        void OnStudBookChanged() override { ++changes; }
        void OnDocumentGone() override {}
        int updates = 0;
        int changes = 0;
    } view;
    m_doc->AddView(&view);
    const auto open = [&] {
        m_doc->OpenPedigree(Stallion(m_sample.topic));
        m_doc->MoveTopicTo(1);
    };
    const fs::path copy = m_temp.Path() / "copy";
    fs::copy(DataDir(), copy);

    open();
    // Only the text directory differs, and it is not part of the stud book, so topic and history
    // stay.
    m_doc->ReopenHorseFiles(DataDir().string(), (m_temp.Path() / "other text").string());
    EXPECT_EQ(view.changes, 0) << "the same files";
    EXPECT_EQ(m_doc->HistorySize(), 2);

    const struct {
        const char* what;
        // Run inside the loop, not when the table is built: the second case must change the files
        // after the first has made the copy the document's folder.
        std::function<fs::path()> change;
    } cases[] = {
        {"another folder holding the same files", [&] { return copy; }},
        {"the same folder, a record file changed",
         [&] {
             m_sample.database.Add(2, "late foal", "able sire");
             m_sample.database.Write(copy);
             return copy;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        const int before = view.changes;
        m_doc->ReopenHorseFiles(c.change().string(), TextDir().string());
        EXPECT_EQ(view.changes, before + 1);
        EXPECT_EQ(m_doc->HistorySize(), 0);
        EXPECT_TRUE(m_doc->Pedigree().empty());
        EXPECT_FALSE(m_doc->CurrentTopic());
        EXPECT_EQ(m_doc->InbreedingText(5), "");
        m_doc->StepBack();  // nothing to go back to
        EXPECT_EQ(m_doc->HistorySize(), 0);
    }
    // The view is local to this test body while the document belongs to the fixture, so it is
    // unregistered before it is destroyed.
    m_doc->RemoveView(&view);
}
