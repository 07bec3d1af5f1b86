// The offspring scan: files by "JrMode", the parent field by the topic's
// category, entry texts and numbers.
#include "DocumentFixture.h"
#include "TopicAt.h"

#include "FileException.h"

class OffspringTest : public DocumentTest {
protected:
    // b0: sire z (2), sire x (3), colt (4, by x out of y);
    // b1: dam y (2), filly (3, by x);
    // b2: the wanderer (by x), other (by z, whose number is dam y's), fast one (by x out of y).
    void SetUp() override
    {
        m_db.Add(0, "sire z");
        m_sireX = m_db.Add(0, "sire x");
        m_damY = m_db.Add(1, "dam y");
        m_db.Add(2, "the wanderer", "sire x");
        m_db.Add(2, "other", "sire z");
        m_db.Add(2, "fast one", "sire x", "dam y");
        m_db.Add(1, "filly", "sire x");
        m_db.Add(0, "colt", "sire x", "dam y");
        m_db.Write(DataDir());
        m_doc = OpenDocument();
    }

    // The entries for the topic at offset in category, as "category:text".
    std::vector<std::string> Offspring(int category, long offset)
    {
        m_doc->BuildPedigree(HorseAt(category, offset));
        std::vector<std::string> entries;
        for (const CPedigreeDoc::OffspringLine& line : m_doc->FindOffspring())
            entries.push_back(std::to_string(CategoryIndex(line.horse.category)) + ":" + std::to_string(line.number) +
                              ":" + std::string(line.Text()));
        return entries;
    }

    HorseDatabase m_db;
    long m_sireX = 0;
    long m_damY = 0;
    std::unique_ptr<CPedigreeDoc> m_doc;
};

TEST_F(OffspringTest, StallionsOffspringByJrMode)
{
    const std::vector<std::string> b2 = {"2:2: the Wanderer", "2:4: Fast One"};
    const std::vector<std::string> b1 = {"1:3: Filly"};
    const std::vector<std::string> b0 = {"0:4: Colt"};
    auto join = [](std::initializer_list<std::vector<std::string>> groups) {
        std::vector<std::string> all;
        for (const auto& group : groups)
            all.insert(all.end(), group.begin(), group.end());
        return all;
    };

    EXPECT_EQ(Offspring(0, m_sireX), b2);  // no "JrMode": active horses only
    const std::pair<int, std::vector<std::string>> cases[] = {
        {7, join({b2, b1, b0})}, {8, b2}, {6, join({b2, b1})}, {5, join({b2, b0})}, {3, join({b1, b0})},
        {2, b1},                 {1, b0}, {0, {}},             {-1, {}},            {-5, {}}};
    for (const auto& [mode, expected] : cases) {
        m_profile->WriteInt("Environ.", "JrMode", mode);
        EXPECT_EQ(Offspring(0, m_sireX), expected) << "JrMode " << mode;
    }
}

TEST_F(OffspringTest, BroodmaresOffspringByTheirDamField)
{
    m_profile->WriteInt("Environ.", "JrMode", 7);
    EXPECT_EQ(Offspring(1, m_damY), (std::vector<std::string>{"2:4: Fast One", "0:4: Colt"}));
}

TEST_F(OffspringTest, ActiveHorsesAndTopicsWithoutANumberHaveNoOffspring)
{
    m_profile->WriteInt("Environ.", "JrMode", 7);
    EXPECT_TRUE(Offspring(2, 80).empty());  // "other", number 3 like sire x

    // A topic record that bears no number: parent fields of 0 do not match it.
    m_doc->BuildPedigree(HorseAt(0, 4000));
    EXPECT_TRUE(m_doc->FindOffspring().empty());
}

TEST_F(OffspringTest, ScanOfAFileThatIsNotOpenThrows)
{
    const fs::path partial = m_temp.Path() / "partial";
    fs::create_directories(partial);
    for (const char* name : {"b0.pro", "b1.pro"})
        fs::copy_file(DataDir() / name, partial / name);
    m_doc->ReopenHorseFiles(partial.string(), TextDir().string());

    m_profile->WriteInt("Environ.", "JrMode", 3);
    EXPECT_EQ(Offspring(0, m_sireX), (std::vector<std::string>{"1:3: Filly", "0:4: Colt"}));
    m_profile->WriteInt("Environ.", "JrMode", 4);
    EXPECT_THROW(Offspring(0, m_sireX), CFileException);
}
