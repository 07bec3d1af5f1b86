// The sample database as the document sees it: every horse can be looked up
// by its name, and the featured horses show the crosses they were bred for.
#include "SmallStudBook.h"
#include "TopicAt.h"
#include "RecordLayout.h"
#include "DataFileReader.h"
#include "ShiftJis.h"

#include <set>

namespace {

namespace L = record_layout;

// One database built from the sample CSV serves the whole suite, because building it anew for each
// test would repeat the same work. Its document is shared too and holds just the pedigree built
// last, so a test must build its own pedigree before it reads slot names, repeated flags or
// crosses, and must not count on what an earlier test left there.
class SampleDatabase : public testing::Test {
protected:
    static void SetUpTestSuite() { s_db = new SmallStudBook(SmallStudBook::Csv{ReadBytes(ZENKORA_SAMPLE_CSV)}); }
    static void TearDownTestSuite()
    {
        delete s_db;
        s_db = nullptr;
    }

    // The percent is an integer in hundredths of a percent: 5000 is 50 %. GoogleTest finds PrintTo
    // through the argument's type and uses it to show a mismatch readably.
    struct Cross {
        std::string pattern;
        int percent;
        bool operator==(const Cross&) const = default;
        friend void PrintTo(const Cross& c, std::ostream* out) { *out << c.pattern << " " << c.percent; }
    };

    // Replaces the shared document's pedigree with five generations of the named horse, so the
    // caller can go on to read that horse's slots. Without a cross, firstName keeps its old value.
    static std::vector<Cross> Crosses(int category, const std::string& name, std::string* firstName = nullptr)
    {
        CPedigreeDoc& doc = s_db->Doc();
        doc.BuildPedigree(s_db->Horse(static_cast<Category>(category), name), 5);
        std::vector<Cross> crosses;
        for (const CCrossEntry& entry : doc.Crosses())
            crosses.push_back({entry.m_pattern, entry.m_percent});
        if (firstName && !doc.Crosses().empty())
            *firstName = doc.Crosses().front().m_name;
        return crosses;
    }

    static inline SmallStudBook* s_db = nullptr;
};

TEST_F(SampleDatabase, EveryHorseIsFoundByItsExactName)
{
    for (int category = 0; category < 3; ++category) {
        const std::vector<ReadRecord> records =
            ReadRecords(ReadBytes(s_db->DataDir() / L::kRecordFileNames[category]));
        ASSERT_GT(records.size(), 30u);
        // Record 0 and the last record are left out. The match must be the record's own index, so
        // a name that also stood in an earlier or later record and was found there would fail.
        for (std::size_t i = 1; i + 1 < records.size(); ++i) {
            EXPECT_EQ(s_db->Doc().FindHorse(static_cast<Category>(category), records[i].name).match, i)
                << "category " << category << ", record " << i + 1;
        }
    }
}

TEST_F(SampleDatabase, EveryWayToTheCoefficientAgreesOnEveryHorse)
{
    // The sum over the common ancestors against the sweep over every
    // ancestor and the pairwise recursion, exactly, at the chart's depth and
    // at the deepest; and the sample has inbred horses.
    int inbred = 0;
    for (int category = 0; category < 3; ++category) {
        const std::size_t records = ReadRecords(ReadBytes(s_db->DataDir() / L::kRecordFileNames[category])).size();
        for (std::size_t i = 1; i < records; ++i) {
            // Horses are addressed by byte offset in their category's record file, hence index
            // times record size.
            const auto offset = static_cast<long>(i * L::kRecordSize);
            for (const int generations : {5, 30}) {
                CPedigreeDoc& doc = s_db->Doc();
                const CInbreeding common = doc.InbreedingOf(HorseAt(category, offset), generations);
                ASSERT_TRUE(common.Coefficient());
                for (const auto method : {CInbreeding::Method::everyAncestor, CInbreeding::Method::pairwise}) {
                    const CInbreeding other = doc.InbreedingOf(HorseAt(category, offset), generations, method);
                    ASSERT_TRUE(other.Coefficient());
                    EXPECT_EQ(common.Coefficient()->Decimal(18), other.Coefficient()->Decimal(18))
                        << "category " << category << ", record " << i + 1 << ", " << generations << " generations";
                }
                // Counts per horse and depth, so a horse inbred at both 5 and 30 generations adds
                // two towards the limit below.
                inbred += common.Coefficient()->IsZero() ? 0 : 1;
            }
        }
    }
    EXPECT_GT(inbred, 50);
}

TEST_F(SampleDatabase, FeaturedHorseShowsItsCrossesAndFormattedNames)
{
    std::string first;
    // Each occurrence adds its share, cut to hundredths: 3X4 gives 1250 + 625 = 1875, 4X5 gives
    // 625 + 312 = 937, and 5X5 gives 312 + 312 = 624, not 625.
    EXPECT_EQ(Crosses(2, "lantern of the moor", &first),
              (std::vector<Cross>{{"3X4", 1875}, {"4X5", 937}, {"4X5", 937}, {"4-4", 1250},
                                  {"5X5", 624}, {"5-5", 624}, {"5-5", 624}}));
    EXPECT_EQ(first, "Copper Falcon");

    // Still the pedigree that Crosses built. Slot n has its sire at 2n+1 and its dam at 2n+2, with
    // the topic at 0.
    const CPedigreeDoc& doc = s_db->Doc();
    EXPECT_EQ(doc.SlotNames()[0], "Lantern of the Moor");
    EXPECT_EQ(doc.SlotNames()[1], "St. Morwen");
    EXPECT_EQ(doc.SlotNames()[3], "North Ember II");
    EXPECT_EQ(doc.SlotNames()[5], "\xca\xd4\xc3\xb8\xd7\xb3\xdd II");  // ﾊﾔﾃｸﾗｳﾝⅡ
    EXPECT_EQ(doc.SlotNames()[10], "A Touch of Frost");
    std::set<int> repeated;
    for (std::size_t slot = 0; slot < doc.SlotRepeated().size(); ++slot)
        if (doc.SlotRepeated()[slot])
            repeated.insert(static_cast<int>(slot));
    // Slots 9 and 27 make the 3X4, and their parents 19, 20 and 55, 56 the two 4X5. Slots 28 and
    // 30 make the 4-4, their parents 57, 58 and 61, 62 the two 5-5, and 33 with 51 the 5X5.
    EXPECT_EQ(repeated, (std::set<int>{9, 19, 20, 27, 28, 30, 33, 51, 55, 56, 57, 58, 61, 62}));
}

TEST_F(SampleDatabase, FeaturedHorseHasSevenFullGenerations)
{
    s_db->Doc().BuildPedigree(s_db->Horse(Category::active, "lantern of the moor"), 7);
    const CPedigreeDoc& doc = s_db->Doc();
    // Topic and seven generations: 1 + 2 + 4 + ... + 128 = 255 slots.
    ASSERT_EQ(doc.SlotNames().size(), 255u);
    for (std::size_t slot = 0; slot < doc.SlotNames().size(); ++slot)
        EXPECT_NE(doc.SlotNames()[slot], L::kUnknownHorse) << "slot " << slot;
}

TEST_F(SampleDatabase, StallionBredByHalfSiblingsIsTwoByTwo)
{
    std::string first;
    const std::vector<Cross> crosses = Crosses(0, "st. wendel", &first);
    ASSERT_GE(crosses.size(), 3u);
    EXPECT_EQ(crosses[0], (Cross{"2X2", 5000}));
    // Slot 3 is the sire's sire and slot 5 the dam's sire; the same horse in both gives 2500 +
    // 2500 = 5000.
    EXPECT_EQ(first, s_db->Doc().SlotNames()[3]);
    EXPECT_EQ(first, s_db->Doc().SlotNames()[5]);
}

}  // namespace

// Names typed as a user types them find the sample's horses: capitals, blanks
// at the ends, a Roman numeral as the chart shows it; and a converted name's
// near names come before those of the name as typed.
TEST(SampleTypedNames, AreLookedUpAsAUserTypesThem)
{
    const SmallStudBook db(SmallStudBook::Csv{ReadBytes(ZENKORA_SAMPLE_CSV)});
    const CHorseDatabase& database = db.Database();
    const struct {
        Category category;
        const char* typed;
        const char* stored;
    } cases[] = {
        {Category::active, "Lantern of the Moor", "lantern of the moor"},
        {Category::active, "  lantern of the moor ", "lantern of the moor"},
        {Category::stallion, "ﾊﾔﾃｸﾗｳﾝ II", "ﾊﾔﾃｸﾗｳﾝⅡ"},
        {Category::stallion, "ハヤテクラウン ii", "ﾊﾔﾃｸﾗｳﾝⅡ"},
    };
    for (const auto& c : cases) {
        const NameLookupResult result = database.FindTypedHorse(c.category, *Utf8ToSjis(c.typed));
        // Match 0 stands for no horse found.
        ASSERT_NE(result.match, 0u) << c.typed;
        EXPECT_EQ(SjisToUtf8(database.StoredName({c.category, result.match})), c.stored) << c.typed;
    }
    const NameLookupResult momiji = database.FindTypedHorse(Category::active, *Utf8ToSjis("もみじ"));
    // Stops the test before front() would be called on an empty list.
    ASSERT_FALSE(momiji.nearNames.empty());
    EXPECT_TRUE(SjisToUtf8(database.StoredName({Category::active, momiji.nearNames.front().record})).starts_with("ﾓﾐｼﾞ"));
}
