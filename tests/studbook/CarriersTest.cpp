// The carriers of an ancestor: the pass down the children table against one
// pedigree built for every horse, the patterns and blood, "cross only", and
// damaged files.
#include "Carriers.h"
#include "SmallStudBook.h"


namespace {

using Bred = CClosedPopulation;

// Stallions and mares in layers, bred from a few popular sires of the
// layer before (now and then of two before), some dams unknown, and active
// horses from the last layer: ancestors on both sides, more than once.
std::string ClosedPopulation(int layers, int perLayer, unsigned seed)
{
    Bred bred({.layers = layers, .perLayer = perLayer, .seed = seed, .twoLayersBackOneIn = 5, .damUnknownOneIn = 8});
    std::string lines = CsvLines(bred.Horses());
    for (int i = 0; i < perLayer; ++i) {
        const std::string dam = Bred::Name('m', layers - 1, bred.Below(perLayer));
        lines += CsvLine(2, "x" + std::to_string(i), Bred::Name('s', layers - 1, bred.Below(3)), dam);
    }
    return lines;
}

std::string Describe(const std::vector<CarrierHorse>& carriers)
{
    std::string text;
    for (const CarrierHorse& c : carriers)
        text += std::to_string(CategoryIndex(c.horse.category)) + ":" + std::to_string(c.horse.record) + " " +
                c.pattern + " " + std::to_string(c.percent) + "\n";
    return text;
}

}  // namespace

TEST(CarriersTest, TheOnePassFindsWhatEveryHorsesPedigreeHolds)
{
    const SmallStudBook book(ClosedPopulation(9, 10, 23));
    const CHorseDatabase& db = book.Database();
    int found = 0;
    for (const Category file : {Category::stallion, Category::broodmare}) {
        for (std::uint32_t record = 1; record < db.RecordCount(file); record += 2) {
            for (const int generations : {2, 4, 7}) {
                for (const bool crossOnly : {false, true}) {
                    CarrierQuery query{{file, record}, generations, {true, true, true}, crossOnly};
                    if (record % 3 == 0)
                        query.files = {false, true, record % 2 == 0};
                    SCOPED_TRACE(std::to_string(record) + " in " + std::to_string(CategoryIndex(file)) + ", " +
                                 std::to_string(generations) + (crossOnly ? ", cross only" : ""));
                    const std::vector<CarrierHorse> carriers = FindCarriers(db, query);
                    ASSERT_EQ(Describe(carriers), Describe(FindCarriersByPedigrees(db, query)));
                    found += static_cast<int>(carriers.size());
                }
            }
        }
    }
    EXPECT_GT(found, 2000);
}

TEST(CarriersTest, PatternsAndBloodAreTheCrossPanels)
{
    // A is the sire of S's sire and of S's dam, and the sire of D: twice on
    // the sire's side in the third generation, once on the dam's in the second.
    const SmallStudBook book(CsvLine(0, "a") + CsvLine(1, "m") + CsvLine(0, "ss", "a", "m") + CsvLine(1, "sd", "a", "m") +
                             CsvLine(0, "s", "ss", "sd") + CsvLine(1, "d", "a", "m") + CsvLine(2, "x", "s", "d") +
                             CsvLine(2, "y", "s", "m") + CsvLine(2, "z", "", "d") + CsvLine(0, "u"));
    const CHorseDatabase& db = book.Database();
    const HorseRef a = book.Horse(Category::stallion, "a");
    struct Case {
        int generations;
        const char* horse;
        const char* pattern;
        std::uint32_t percent;
    };
    const Case cases[] = {
        {3, "x", "3*3X2", 1250 + 1250 + 2500},
        {3, "y", "3*3", 2500},
        {3, "z", "2", 2500},
        {2, "x", "2", 2500},  // the third generation left out
        {3, "s", "2X2", 5000},
        {3, "d", "1", 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horse);
        const std::vector<CarrierHorse> carriers = FindCarriers(db, {a, c.generations, {true, true, true}, false});
        const auto it = std::find_if(carriers.begin(), carriers.end(), [&](const CarrierHorse& carrier) {
            return db.StoredName(carrier.horse) == c.horse;
        });
        ASSERT_NE(it, carriers.end());
        EXPECT_EQ(it->pattern, c.pattern);
        EXPECT_EQ(it->percent, c.percent);
    }

    // By file, each in record order; the ancestor itself, its parents' side
    // and an unrelated horse carry nothing.
    const std::vector<CarrierHorse> all = FindCarriers(db, {a, 3, {true, true, true}, false});
    std::vector<std::string> names;
    for (const CarrierHorse& carrier : all)
        names.emplace_back(db.StoredName(carrier.horse));
    EXPECT_EQ(names, (std::vector<std::string>{"ss", "s", "sd", "d", "x", "y", "z"}));

    std::vector<std::string> crosses;
    for (const CarrierHorse& carrier : FindCarriers(db, {a, 3, {true, true, true}, true}))
        crosses.emplace_back(db.StoredName(carrier.horse));
    EXPECT_EQ(crosses, (std::vector<std::string>{"s", "x", "y"}));

    EXPECT_TRUE(FindCarriers(db, {a, 3, {false, false, true}, false}).size() == 3);
    EXPECT_TRUE(FindCarriers(db, {book.Horse(Category::stallion, "u"), 7, {true, true, true}, false}).empty());
    // Not a stallion or broodmare: no one's ancestor.
    EXPECT_TRUE(FindCarriers(db, {book.Horse(Category::active, "x"), 7, {true, true, true}, false}).empty());
}

TEST(CarriersTest, ALoopInDamagedFilesEndsAtTheDepth)
{
    // A's sire field is made to hold its own son's number: A stands in its
    // own pedigree, as building that pedigree shows.
    SmallStudBook book(CsvLine(0, "a") + CsvLine(1, "m") + CsvLine(0, "b", "a", "m") + CsvLine(2, "x", "b", "m"));
    const HorseRef a = book.Horse(Category::stallion, "a");
    const HorseRef b = book.Horse(Category::stallion, "b");
    book.SetParentField(a, true, book.Database().Record(b).number);
    for (const auto& [generations, pattern] : {std::pair{2, "2"}, std::pair{7, "2*4*6"}}) {
        const CarrierQuery query{a, generations, {true, true, true}, false};
        const std::vector<CarrierHorse> carriers = FindCarriers(book.Database(), query);
        EXPECT_EQ(Describe(carriers), Describe(FindCarriersByPedigrees(book.Database(), query)));
        EXPECT_EQ(carriers.front().horse, a);
        EXPECT_EQ(carriers.front().pattern, pattern);
    }
}

TEST(CarriersTest, ARecordWhoseNumberAnotherBearsIsNoOnesParent)
{
    // Two stallions bear one number in damaged files: the parent fields
    // holding it resolve to one of them, as the pedigree shows.
    SmallStudBook book(CsvLine(0, "a") + CsvLine(0, "b") + CsvLine(1, "m") + CsvLine(2, "x", "a", "m"));
    const HorseRef a = book.Horse(Category::stallion, "a");
    const HorseRef b = book.Horse(Category::stallion, "b");
    const std::filesystem::path file = book.DataDir() / "b0.pro";
    // b's number field is overwritten with a's.
    std::string bytes = ReadBytes(file);
    bytes[b.Offset() + record_layout::kNumberField] = bytes[a.Offset() + record_layout::kNumberField];
    bytes[b.Offset() + record_layout::kNumberField + 1] = bytes[a.Offset() + record_layout::kNumberField + 1];
    WriteBytes(file, bytes);
    const CHorseDatabase db(book.DataDir().string());
    for (const HorseRef ancestor : {a, b}) {
        const CarrierQuery query{ancestor, 3, {true, true, true}, false};
        EXPECT_EQ(Describe(FindCarriers(db, query)), Describe(FindCarriersByPedigrees(db, query)));
    }
}
