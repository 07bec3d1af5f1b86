/*
 * Checks that a shortlist keeps the horses of one category in the profile file and finds them
 * again in a stud book. What one list stores is read back through a new list, in two tests also
 * through a new profile on the same file, so the checks see what was saved. An entry is a number
 * and a name, and both must fit a record of the book before it resolves to a horse.
 */
#include "Shortlist.h"

#include "SmallStudBook.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

const std::string kBook =
    "0,northern star,,,\n"
    "0,castle rock,northern star,,\n"
    "1,velvet lily,,,\n"
    "1,moon dancer,,,\n";

class ShortlistTest : public ::testing::Test {
protected:
    std::filesystem::path ProfilePath() const { return m_folder / "ZENKORA.INI"; }

    TempFolder m_folder;
    SmallStudBook m_book{kBook};
};

TEST_F(ShortlistTest, KeepsItsHorsesInOrderAcrossARestart)
{
    const HorseRef star = m_book.Horse(Category::stallion, "northern star");
    const HorseRef castle = m_book.Horse(Category::stallion, "castle rock");
    const HorseRef lily = m_book.Horse(Category::broodmare, "velvet lily");
    {
        // The scope ends the first profile and its lists before the file is opened again, which
        // stands in for a restart.
        CIniProfile profile(ProfilePath());
        CShortlist stallions(profile, Category::stallion);
        CShortlist mares(profile, Category::broodmare);
        EXPECT_TRUE(stallions.Add(m_book.Database(), star));
        EXPECT_TRUE(stallions.Add(m_book.Database(), castle));
        // Add returns true for this call and the next as well, though neither lengthens the list,
        // so the result does not tell whether a horse was added.
        EXPECT_TRUE(stallions.Add(m_book.Database(), star));  // listed already
        EXPECT_TRUE(stallions.Add(m_book.Database(), lily));  // not a stallion
        EXPECT_TRUE(mares.Add(m_book.Database(), lily));
        // Moves index 1 up by one place: star, castle becomes castle, star.
        EXPECT_TRUE(stallions.Move(1, -1));
    }
    CIniProfile profile(ProfilePath());
    const CShortlist stallions(profile, Category::stallion);
    EXPECT_EQ(stallions.ResolvedHorses(m_book.Database()), (std::vector<HorseRef>{castle, star}));
    EXPECT_EQ(CShortlist(profile, Category::broodmare).ResolvedHorses(m_book.Database()),
              (std::vector<HorseRef>{lily}));
    EXPECT_TRUE(stallions.Contains(m_book.Database(), star));
}

TEST_F(ShortlistTest, RemoveAndClearShortenTheListOnDisk)
{
    {
        CIniProfile profile(ProfilePath());
        CShortlist mares(profile, Category::broodmare);
        mares.Add(m_book.Database(), m_book.Horse(Category::broodmare, "velvet lily"));
        mares.Add(m_book.Database(), m_book.Horse(Category::broodmare, "moon dancer"));
        EXPECT_TRUE(mares.Remove(0));
    }
    {
        CIniProfile profile(ProfilePath());
        CShortlist mares(profile, Category::broodmare);
        ASSERT_EQ(mares.Entries().size(), 1u);
        EXPECT_EQ(mares.Entries()[0].name, "moon dancer");
        EXPECT_TRUE(mares.Clear());
    }
    CIniProfile profile(ProfilePath());
    EXPECT_TRUE(CShortlist(profile, Category::broodmare).empty());
}

TEST_F(ShortlistTest, EntriesOfAnotherDataFolderShowAsUnresolved)
{
    CIniProfile profile(ProfilePath());
    CShortlist stallions(profile, Category::stallion);
    stallions.Add(m_book.Database(), m_book.Horse(Category::stallion, "northern star"));
    stallions.Add(m_book.Database(), m_book.Horse(Category::stallion, "castle rock"));
    // Another folder: the same numbers bear other names, or no record bears them.
    const SmallStudBook other("0,castle rock,,,\n1,velvet lily,,,\n");
    const CShortlist reread(profile, Category::stallion);
    ASSERT_EQ(reread.Entries().size(), 2u);
    EXPECT_FALSE(reread.Resolve(other.Database(), reread.Entries()[0]));
    // Castle rock is in the other book too, but not under the stored number, and the name alone
    // does not resolve it.
    EXPECT_FALSE(reread.Resolve(other.Database(), reread.Entries()[1]));
    EXPECT_TRUE(reread.ResolvedHorses(other.Database()).empty());
    EXPECT_EQ(reread.Entries()[1].name, "castle rock");
}

TEST_F(ShortlistTest, DamagedEntriesOfTheProfileAreLeftOut)
{
    // Five entries are announced and one is whole: Stallion2 has no number, Stallion3 has 99999
    // for one, Stallion4 lacks a name and Stallion5 is absent. The bad ones are skipped without an
    // error.
    WriteBytes(ProfilePath(), "[Shortlist]\nStallions=5\nStallion1=1,northern star\nStallion2=abc,x\n"
                              "Stallion3=99999,big\nStallion4=2\n");
    CIniProfile profile(ProfilePath());
    const CShortlist stallions(profile, Category::stallion);
    ASSERT_EQ(stallions.Entries().size(), 1u);
    EXPECT_EQ(stallions.Entries()[0], (ShortlistEntry{1, "northern star"}));
}

}  // namespace
