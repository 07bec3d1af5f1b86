// The trial mating's foal: its slots, crosses and coefficient, the history
// around it and its report.
#include "DocumentFixture.h"
#include "TopicAt.h"
#include "Sjis.h"

#include <set>

namespace {

// A stallion ("sire") and a broodmare ("dam") with `depth` generations of
// distinct ancestors each, named after their slot in their own pedigree
// ("sire.4" is the stallion's sire's dam), but for one horse, "grand": the
// stallion's sire's sire (his slot 3) and the mare's dam's sire (her slot 5).
class MatingDatabase {
public:
    explicit MatingDatabase(int depth) : m_depth(depth)
    {
        sire = Add(0, "sire", 0);
        dam = Add(1, "dam", 0);
    }

    HorseDatabase database;
    long sire = 0;
    long dam = 0;

private:
    static std::string NameOf(const std::string& prefix, int slot)
    {
        if (slot == (prefix == "sire" ? 3 : 5))
            return "grand";
        return slot == 0 ? prefix : prefix + "." + std::to_string(slot);
    }

    long Add(int category, const std::string& prefix, int slot)
    {
        const std::string name = NameOf(prefix, slot);
        if (!m_added.insert(name).second)
            return 0;
        std::string sireName, damName;
        if (slot == 0 || GenerationOfSlot(slot) < m_depth) {
            Add(0, prefix, 2 * slot + 1);
            Add(1, prefix, 2 * slot + 2);
            sireName = NameOf(prefix, 2 * slot + 1);
            damName = NameOf(prefix, 2 * slot + 2);
        }
        return database.Add(category, name, sireName, damName, static_cast<std::int16_t>(1000 + slot));
    }

    int m_depth;
    std::set<std::string> m_added;
};

}  // namespace

class TrialMatingTest : public DocumentTest {
protected:
    // A chart of the horse, then its names.
    std::vector<std::string> NamesOf(int category, long offset, int generations)
    {
        m_doc->BuildPedigree(HorseAt(category, offset), generations);
        return m_doc->SlotNames();
    }

    std::unique_ptr<CPedigreeDoc> m_doc;
};

TEST_F(TrialMatingTest, TheFoalsSlotsAreItsParentsPedigreesInterleaved)
{
    for (const int generations : {3, 7}) {
        SCOPED_TRACE(generations);
        const MatingDatabase mating(generations - 1);
        mating.database.Write(DataDir());
        m_doc = OpenDocument();
        const std::vector<std::string> sire = NamesOf(0, mating.sire, generations - 1);
        const std::vector<std::string> dam = NamesOf(1, mating.dam, generations - 1);

        m_doc->BuildTrialMating(MatingAt(mating.sire, mating.dam), generations);
        ASSERT_EQ(m_doc->SlotNames().size(), static_cast<size_t>(SlotCountFor(generations)));
        EXPECT_EQ(m_doc->SlotNames()[0], Sjis("Sire × Dam"));
        EXPECT_EQ(m_doc->SlotNumbers()[0], 0u);
        EXPECT_EQ(m_doc->SlotOffsets()[0], 0u);
        EXPECT_EQ(TopicCategoryOf(*m_doc), kTrialMatingTopic);
        // Generation g of a parent's pedigree is generation g + 1 of the
        // foal's: the sire's in its first half, the dam's in its second.
        for (int g = 0; g < generations; ++g)
            for (int k = 0; k < (1 << g); ++k) {
                const size_t parentSlot = static_cast<size_t>((1 << g) - 1 + k);
                const size_t foalSire = static_cast<size_t>((1 << (g + 1)) - 1 + k);
                EXPECT_EQ(m_doc->SlotNames()[foalSire], sire[parentSlot]) << foalSire;
                EXPECT_EQ(m_doc->SlotNames()[foalSire + (1u << g)], dam[parentSlot]) << foalSire + (1u << g);
            }
    }
}

TEST_F(TrialMatingTest, CrossesAndCoefficientThatOnlyTheMatingCreates)
{
    const MatingDatabase mating(4);
    mating.database.Write(DataDir());
    m_doc = OpenDocument();
    // Within the stallion's and the mare's own pedigrees nothing repeats.
    for (const auto& [category, offset] : {std::pair{0, mating.sire}, std::pair{1, mating.dam}}) {
        NamesOf(category, offset, 5);
        EXPECT_TRUE(m_doc->Crosses().empty());
        EXPECT_EQ(m_doc->InbreedingOf(HorseAt(category, offset), 30).Coefficient()->Decimal(10), "0.0000000000");
    }

    m_doc->OpenTrialMating(MatingAt(mating.sire, mating.dam));
    ASSERT_FALSE(m_doc->Crosses().empty());
    EXPECT_EQ(m_doc->Crosses()[0].m_name, "Grand");
    EXPECT_EQ(m_doc->Crosses()[0].m_pattern, "3X3");
    EXPECT_EQ(m_doc->Crosses()[0].m_percent, 2500);
    EXPECT_EQ(m_doc->SlotRepeated()[7], 1);
    EXPECT_EQ(m_doc->SlotRepeated()[13], 1);
    // (1/2)^(2 + 2 + 1): 3.125 %, rounded to even.
    EXPECT_EQ(m_doc->InbreedingText(5), Sjis("近交係数 5代 3.12% / 30代 3.12%"));
    EXPECT_EQ(m_doc->TopicInbreeding(2).Coefficient()->Decimal(10), "0.0000000000");
}

TEST_F(TrialMatingTest, ThePanesFiguresComeBeforeTheFoalsWholeStudBookFigure)
{
    const MatingDatabase mating(4);
    mating.database.Write(DataDir());
    m_doc = OpenDocument();
    m_doc->OpenTrialMating(MatingAt(mating.sire, mating.dam));
    auto run = [&](CPedigreeDoc::TopicInbreedingJob job) {
        ASSERT_TRUE(job.run);
        m_doc->RememberTopicInbreeding(job.run());
    };
    EXPECT_FALSE(m_doc->KnownInbreedingText(5));
    EXPECT_FALSE(m_doc->InbreedingTextSoFar(5));
    EXPECT_FALSE(m_doc->AllGenerationsJobForTopic(5).run) << "not before the other two";
    // Each depth is a job of its own: the 5-generation figure first.
    run(m_doc->InbreedingJobForTopic(5));
    EXPECT_FALSE(m_doc->KnownInbreedingText(5));
    EXPECT_EQ(m_doc->InbreedingTextSoFar(5), Sjis("近交係数 5代 3.12% / 30代 計算中 / 全代 計算中"));
    run(m_doc->InbreedingJobForTopic(30));
    EXPECT_EQ(m_doc->InbreedingTextSoFar(5), Sjis("近交係数 5代 3.12% / 30代 3.12% / 全代 計算中"));
    run(m_doc->AllGenerationsJobForTopic(5));
    EXPECT_EQ(m_doc->KnownInbreedingText(5), Sjis("近交係数 5代 3.12% / 30代 3.12% / 全代 3.12%"));
    EXPECT_FALSE(m_doc->AllGenerationsJobForTopic(5).run) << "once known";
    // Reports keep their text.
    EXPECT_EQ(m_doc->InbreedingText(5), Sjis("近交係数 5代 3.12% / 30代 3.12%"));
}

TEST_F(TrialMatingTest, TopicMoveLeavesTheFoalInTheHistoryAndReportsComeBackToIt)
{
    const MatingDatabase mating(4);
    mating.database.Write(DataDir());
    m_doc = OpenDocument();
    m_doc->OpenTrialMating(MatingAt(mating.sire, mating.dam));
    const std::vector<std::string> foal = m_doc->SlotNames();

    // A move to the broodmare's dam's sire (a stallion) and back.
    m_doc->MoveTopicTo(13);
    EXPECT_EQ(m_doc->SlotNames()[0], "Grand");
    ASSERT_EQ(m_doc->History().size(), 2u);
    EXPECT_EQ(m_doc->History()[0].name, foal[0]);
    EXPECT_EQ(m_doc->History()[1].name, "Grand");
    m_doc->StepBack();
    EXPECT_EQ(m_doc->SlotNames(), foal);
    EXPECT_EQ(m_doc->HistorySize(), 1);

    // The report of the foal, named after its name, leaves its chart.
    m_profile->WriteInt("Environ.", "DataMode", 0);
    const std::string path = m_doc->WriteReportFor(*m_doc->CurrentTopic());
    EXPECT_EQ(path, (TextDir() / "Sire__3.TXT").string());
    const std::string report = ReadBytes(path);
    EXPECT_TRUE(report.starts_with(Sjis("================================ Sire × Dam  ==="))) << report.substr(0, 80);
    EXPECT_EQ(report.substr(75, 4), "33\r\n");
    EXPECT_NE(report.find("Grand                    1003: 25.00%:3X3\r\n"), std::string::npos);
    EXPECT_EQ(m_doc->SlotNames(), foal);
    EXPECT_EQ(m_doc->HistorySize(), 1);
    EXPECT_EQ(m_doc->Generations(), 5);
}
