// Lines and families on a small database with a known family, and on the same
// database damaged so that a mare is her own granddam.
#include "DatabaseBuilder.h"
#include "DatabaseWriter.h"
#include "HorseCsv.h"
#include "Lines.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// In file order; the tree lists a mare's daughters before her sons and her
// racehorses whatever the files' order.
constexpr std::string_view kFamilyCsv =
    "category,name,sire,dam,number\n"
    "0,founder,,,1\n"
    "0,son a,founder,,2\n"
    "0,son b,founder,,3\n"
    "1,first mare,,,10\n"
    "2,racer,son b,first mare,20\n"
    "1,daughter two,son b,first mare,11\n"
    "1,daughter one,son a,first mare,12\n"
    "0,grandson,son a,daughter two,4\n"
    "0,son of mare,son a,first mare,5\n"
    "1,granddaughter,grandson,daughter one,13\n"
    "2,racer two,son b,daughter one,21\n"
    "2,orphan,son b,,22\n";

using Texts = std::vector<std::string>;

class LinesTest : public testing::Test {
protected:
    // Writes the family; damage may change the image's bytes first.
    void Open(const std::function<void(DatabaseImage&)>& damage = {})
    {
        const CHorseCsv::Result csv = CHorseCsv::Parse(kFamilyCsv);
        ASSERT_TRUE(csv.errors.empty());
        CDatabaseBuilder::Result built = CDatabaseBuilder::Build(csv.horses);
        ASSERT_TRUE(built.image) << built.errors.front().reason;
        if (damage)
            damage(*built.image);
        CDatabaseWriter::Write(m_folder / "dat", *built.image);
        m_database = std::make_unique<CHorseDatabase>((m_folder / "dat").string());
    }

    HorseRef Horse(Category category, std::string_view name) const
    {
        for (std::uint32_t record = 0; record < m_database->RecordCount(category); ++record)
            if (m_database->StoredName({category, record}) == name)
                return {category, record};
        ADD_FAILURE() << name;
        return {};
    }

    std::vector<std::string> Names(const std::vector<HorseRef>& horses) const
    {
        std::vector<std::string> names;
        for (const HorseRef& horse : horses)
            names.emplace_back(m_database->StoredName(horse));
        return names;
    }

    // "depth name" per node.
    Texts Rows(const CFamilyTree& tree) const
    {
        std::vector<std::string> rows;
        for (const FamilyNode& node : tree.nodes)
            rows.push_back(std::to_string(node.depth) + " " + std::string(m_database->StoredName(node.horse)));
        return rows;
    }

    TempFolder m_folder;
    std::unique_ptr<CHorseDatabase> m_database;
};

TEST_F(LinesTest, LinesRunToTheFounderAndTheFoundationMare)
{
    Open();
    const HorseRef racerTwo = Horse(Category::active, "racer two");
    EXPECT_EQ(Names(TailLine(*m_database, racerTwo, LineSide::sire)), Texts({"racer two", "son b", "founder"}));
    EXPECT_EQ(Names(TailLine(*m_database, racerTwo, LineSide::dam)), Texts({"racer two", "daughter one", "first mare"}));
    const HorseRef granddaughter = Horse(Category::broodmare, "granddaughter");
    EXPECT_EQ(Names(TailLine(*m_database, granddaughter, LineSide::sire)),
              Texts({"granddaughter", "grandson", "son a", "founder"}));
    // No dam recorded: the line is the horse alone; so is the founder's.
    EXPECT_EQ(Names(TailLine(*m_database, Horse(Category::active, "orphan"), LineSide::dam)), Texts({"orphan"}));
    EXPECT_EQ(Names(TailLine(*m_database, Horse(Category::stallion, "founder"), LineSide::sire)), Texts({"founder"}));
}

TEST_F(LinesTest, FemaleFamilyListsDaughtersThenSonsThenRacehorsesToAnyDepth)
{
    Open();
    const CFamilyTree tree = FemaleFamily(*m_database, Horse(Category::broodmare, "first mare"));
    EXPECT_EQ(Rows(tree), Texts({"0 first mare", "1 daughter two", "2 grandson", "1 daughter one", "2 granddaughter",
                                "2 racer two", "1 son of mare", "1 racer"}));
    // The family's horses under each node.
    std::vector<std::uint32_t> counts;
    for (const FamilyNode& node : tree.nodes)
        counts.push_back(node.descendants);
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{7, 1, 0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(tree.ChildrenOf(0), (std::vector<std::uint32_t>{1, 3, 6, 7}));
    EXPECT_EQ(tree.ChildrenOf(3), (std::vector<std::uint32_t>{4, 5}));
    EXPECT_TRUE(tree.ChildrenOf(2).empty());
    for (const FamilyNode& node : tree.nodes)
        EXPECT_EQ(node.opened, node.horse.category == Category::broodmare);

    // Opening stops at the depth given; the horses there are still listed.
    EXPECT_EQ(Rows(FemaleFamily(*m_database, Horse(Category::broodmare, "first mare"), 1)),
              Texts({"0 first mare", "1 daughter two", "1 daughter one", "1 son of mare", "1 racer"}));
    EXPECT_EQ(Rows(FemaleFamily(*m_database, Horse(Category::broodmare, "first mare"), 0)), Texts({"0 first mare"}));
    // A mare without offspring, and a horse that is no mare, are trees of one.
    EXPECT_EQ(Rows(FemaleFamily(*m_database, Horse(Category::broodmare, "granddaughter"))), Texts({"0 granddaughter"}));
    EXPECT_EQ(Rows(FemaleFamily(*m_database, Horse(Category::active, "orphan"))), Texts({"0 orphan"}));
}

TEST_F(LinesTest, SireLineOpensTheStallionSonsWithTheirOffspring)
{
    Open();
    const CFamilyTree tree = SireLineTree(*m_database, Horse(Category::stallion, "founder"));
    EXPECT_EQ(Rows(tree), Texts({"0 founder", "1 son a", "2 grandson", "2 son of mare", "1 son b"}));
    std::vector<std::pair<std::uint32_t, std::uint32_t>> counts;
    for (const FamilyNode& node : tree.nodes)
        counts.emplace_back(node.descendants, node.offspring);
    // son a: grandson, son of mare, daughter one; son b: racer, daughter two, racer two, orphan.
    EXPECT_EQ(counts, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{4, 2}, {2, 3}, {0, 1}, {0, 0}, {0, 4}}));
    EXPECT_EQ(Rows(SireLineTree(*m_database, Horse(Category::stallion, "founder"), 1)),
              Texts({"0 founder", "1 son a", "1 son b"}));
}

// Damaged data: first mare's dam field names daughter one, whose dam is
// first mare, so first mare is her own granddam.
TEST_F(LinesTest, AMareThatIsHerOwnGranddamIsListedOnceAndNotOpenedAgain)
{
    Open([](DatabaseImage& image) {
        std::string& mares = image.recordFiles[CategoryIndex(Category::broodmare)];
        const auto recordOf = [&](std::string_view name) {
            for (std::size_t at = 0; at + record_layout::kRecordSize <= mares.size(); at += record_layout::kRecordSize)
                if (mares.compare(at + record_layout::kNameField, name.size(), name) == 0 &&
                    static_cast<unsigned char>(mares[at + record_layout::kNameLengthField]) == name.size())
                    return at;
            ADD_FAILURE() << name;
            return std::size_t{0};
        };
        const std::size_t first = recordOf("first mare");
        const std::size_t daughter = recordOf("daughter one");
        // The dam field takes the daughter's number.
        mares[first + record_layout::kDamField] = mares[daughter + record_layout::kNumberField];
        mares[first + record_layout::kDamField + 1] = mares[daughter + record_layout::kNumberField + 1];
    });
    EXPECT_EQ(Names(TailLine(*m_database, Horse(Category::broodmare, "granddaughter"), LineSide::dam)),
              Texts({"granddaughter", "daughter one", "first mare"}));
    EXPECT_EQ(Names(TailLine(*m_database, Horse(Category::broodmare, "first mare"), LineSide::dam)),
              Texts({"first mare", "daughter one"}));

    const CFamilyTree tree = FemaleFamily(*m_database, Horse(Category::broodmare, "first mare"));
    EXPECT_EQ(Rows(tree), Texts({"0 first mare", "1 daughter two", "2 grandson", "1 daughter one", "2 first mare",
                                "2 granddaughter", "2 racer two", "1 son of mare", "1 racer"}));
    EXPECT_TRUE(tree.nodes[4].repeated);
    EXPECT_FALSE(tree.nodes[4].opened);
    EXPECT_EQ(tree.nodes[4].descendants, 0u);
    EXPECT_EQ(tree.nodes[3].descendants, 3u);
    // From daughter one the loop closes the other way round.
    EXPECT_EQ(Rows(FemaleFamily(*m_database, Horse(Category::broodmare, "daughter one"))).size(), 9u);
}

}  // namespace
