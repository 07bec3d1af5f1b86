// Through whom each cross of a pedigree comes, and its full siblings, on a
// small stud book where every case stands once.
#include "CrossVia.h"
#include "Crosses.h"
#include "HorseName.h"
#include "SmallStudBook.h"

namespace {

// Builds one row with the columns category, name, sire, dam and number. The number is left empty,
// and an empty sire or dam means an unknown parent. The books below list parents ahead of their
// offspring.
std::string Line(int category, const std::string& name, const std::string& sire = {}, const std::string& dam = {})
{
    return std::to_string(category) + "," + name + "," + sire + "," + dam + ",\n";
}

// x out of s and d, both by cs: cs comes through a son and a daughter, and
// its own parents c and cm through cs alone. fs1 and fs2, the dams of s and
// d, are full siblings, so f and fm come through two daughters.
const std::string kBook = Line(0, "c") + Line(1, "cm") + Line(0, "cs", "c", "cm") + Line(0, "f") + Line(1, "fm") +
                          Line(1, "fs1", "f", "fm") + Line(1, "fs2", "f", "fm") + Line(0, "s", "cs", "fs1") +
                          Line(1, "d", "cs", "fs2") + Line(2, "x", "s", "d");

// A flat form of a CrossVia, so that a whole list can be compared in one EXPECT_EQ and a mismatch
// shows every cross at once.
struct ExpectedVia {
    std::string name;
    std::string offspring;  // "name sex" each, joined by blanks
    bool balanced;
};

// Flattens the crosses in their given order, keeping the order of offspring too, so a comparison
// also checks both orders. A cross through son s and daughter d becomes "s S d D", with the names
// in their pedigree form.
std::vector<ExpectedVia> Summary(const std::vector<CrossVia>& crosses)
{
    std::vector<ExpectedVia> summary;
    for (const CrossVia& cross : crosses) {
        ExpectedVia entry{cross.name, {}, cross.Balanced()};
        for (const CrossOffspring& o : cross.offspring)
            entry.offspring += (entry.offspring.empty() ? "" : " ") + o.name + " " + o.sex;
        // Checked here so that each caller gets it for free. It has to be EXPECT: the ASSERT
        // macros return without a value and do not compile in a function that returns one.
        EXPECT_EQ(cross.Lines(), static_cast<int>(cross.offspring.size()));
        summary.push_back(entry);
    }
    return summary;
}

// Comparing two vectors needs this operator. It must stay in the namespace of ExpectedVia, where
// lookup by argument type finds it from inside the library's templates.
bool operator==(const ExpectedVia& a, const ExpectedVia& b)
{
    return a.name == b.name && a.offspring == b.offspring && a.balanced == b.balanced;
}

// GoogleTest finds this by its name and argument type and uses it to print a failed comparison as
// text instead of raw bytes.
void PrintTo(const ExpectedVia& via, std::ostream* out)
{
    *out << via.name << ": " << via.offspring << (via.balanced ? " (balanced)" : "");
}

}  // namespace

TEST(CrossViaTest, OffspringOfEachCrossAndTheFullSiblingsOfAHorseAndOfItsTrialMating)
{
    const SmallStudBook book(kBook);
    const CHorseDatabase& db = book.Database();
    const HorseRef s = book.Horse(Category::stallion, "s"), d = book.Horse(Category::broodmare, "d");
    // Takes the expected names from the database and puts them through PedigreeName, so the test
    // does not depend on how a stored name is rewritten for display.
    auto shown = [&](Category category, const char* name) {
        return PedigreeName(db.StoredName(book.Horse(category, name)));
    };
    const std::string cs = shown(Category::stallion, "cs"), fs1 = shown(Category::broodmare, "fs1"),
                      fs2 = shown(Category::broodmare, "fs2"), sName = shown(Category::stallion, "s"),
                      dName = shown(Category::broodmare, "d");
    // The crosses come in order of their lowest slot: cs at 3, c at 7, cm at 8, f at 9, fm at 10.
    // Two lines alone do not make a cross balanced: cs has a son and a daughter, whereas f and fm
    // have two daughters.
    const std::vector<ExpectedVia> expected = {
        {cs, sName + " S " + dName + " D", true},
        {shown(Category::stallion, "c"), cs + " S", false},
        {shown(Category::broodmare, "cm"), cs + " S", false},
        {shown(Category::stallion, "f"), fs1 + " D " + fs2 + " D", false},
        {shown(Category::broodmare, "fm"), fs1 + " D " + fs2 + " D", false},
    };
    // The horse x and the trial mating of s with d have the same ancestors from slot 1 on, so one
    // expected list serves both.
    for (const CPedigree& pedigree :
         {BuildPedigree(db, book.Horse(Category::active, "x"), 5), BuildFoalPedigree(db, s.record, d.record, 5)}) {
        SCOPED_TRACE(pedigree.foal ? "trial mating" : "horse");
        const std::vector<CrossVia> via = ComputeCrossVia(pedigree);
        const std::vector<CCrossEntry> crosses = ComputeCrosses(pedigree);
        // Both functions must list the same crosses in the same order, so that entry i of one
        // belongs to entry i of the other. The size is asserted first because the loop indexes
        // both lists.
        ASSERT_EQ(via.size(), crosses.size());
        for (std::size_t i = 0; i < via.size(); ++i)
            EXPECT_EQ(via[i].name, crosses[i].m_name);
        EXPECT_EQ(Summary(via), expected);

        const std::vector<FullSiblings> siblings = FindFullSiblings(db, pedigree);
        // The pair is reported once, not again with its members exchanged, and the one at the
        // lower slot comes first: fs1 at 4, fs2 at 6. The horses s and d share a sire but not a
        // dam, so they are no pair.
        ASSERT_EQ(siblings.size(), 1u);
        EXPECT_EQ(siblings[0].first.name, fs1);
        EXPECT_EQ(siblings[0].first.pattern, "2");
        EXPECT_EQ(siblings[0].second.name, fs2);
        EXPECT_EQ(siblings[0].second.firstSlot, 6);
    }
}

TEST(CrossViaTest, SiblingsStandingTwiceAndParentsThatAreNotThere)
{
    // b1 and b2, full siblings, each stand on both sides; u1 and u2 share
    // only an unknown dam, which makes no siblings.
    const SmallStudBook book(Line(0, "p") + Line(1, "m") + Line(0, "b1", "p", "m") + Line(1, "b2", "p", "m") +
                             Line(0, "u") + Line(1, "u1", "u") + Line(1, "u2", "u") + Line(0, "s1", "b1", "u1") +
                             Line(1, "d1", "b1", "b2") + Line(0, "s2", "b1", "u2") + Line(1, "d2", "s1", "b2") +
                             Line(0, "s", "s1", "d1") + Line(1, "d", "s2", "d2") + Line(2, "x", "s", "d"));
    const CHorseDatabase& db = book.Database();
    const CPedigree pedigree = BuildPedigree(db, book.Horse(Category::active, "x"), 5);
    const std::vector<FullSiblings> siblings = FindFullSiblings(db, pedigree);
    // b1 stands at slots 7, 9, 11 and 27, b2 at 10 and 14. Their many pairings must still give a
    // single entry, whose patterns gather all the standings: two in generation 3 on the sire's
    // side and one each in 3 and 4 on the dam's make 3*3X3-4.
    ASSERT_EQ(siblings.size(), 1u);
    EXPECT_EQ(siblings[0].first.name, PedigreeName(db.StoredName(book.Horse(Category::stallion, "b1"))));
    EXPECT_EQ(siblings[0].first.pattern, "3*3X3-4");
    EXPECT_EQ(siblings[0].second.pattern, "3X3");
}

TEST(CrossViaTest, ASireThatIsAlsoTheDamsSireComesThroughTheTopicItself)
{
    const SmallStudBook book(Line(0, "p") + Line(1, "m") + Line(1, "d", "p", "m") + Line(2, "x", "p", "d"));
    const CHorseDatabase& db = book.Database();
    const CPedigree pedigree = BuildPedigree(db, book.Horse(Category::active, "x"), 5);
    const std::vector<CrossVia> via = ComputeCrossVia(pedigree);
    ASSERT_FALSE(via.empty());
    EXPECT_EQ(via[0].name, PedigreeName(db.StoredName(book.Horse(Category::stallion, "p"))));
    // p stands at slot 1 as the sire of x and at slot 5 as the sire of d. Slot 0 is the topic,
    // which is given "-" in place of a sex, so the cross has two lines and yet is not balanced.
    EXPECT_EQ(Summary(via)[0].offspring, pedigree.names[0] + " - " + pedigree.names[2] + " D");
    EXPECT_FALSE(via[0].Balanced());
}
