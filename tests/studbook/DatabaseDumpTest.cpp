// Dumping a database to the builder's CSV: a database that the builder made
// comes back byte for byte (the sample, a made-up one with every kind of name
// and the full-size one); one from elsewhere, numbered with gaps and out of
// name order, comes back with the same horses; and what the CSV cannot carry
// is told horse by horse while the rest still builds.
#include "BuiltImage.h"
#include "DatabaseDump.h"
#include "DocumentFixture.h"
#include "FullSizeDatabase.h"
#include "ShiftJis.h"
#include "Sjis.h"

#include <random>
#include <set>
#include <tuple>

namespace {

namespace L = record_layout;

// A horse as a user knows it: its file, name, parents' names and display number.
using KnownHorse = std::tuple<int, std::string, std::string, std::string, int>;

std::multiset<KnownHorse> KnownHorses(const CHorseDatabase& database)
{
    std::multiset<KnownHorse> horses;
    for (Category category : kCategories) {
        for (std::uint32_t i = 1; i < database.RecordCount(category); ++i) {
            const HorseRecord record = database.Record({category, i});
            if (record.name.starts_with("\xFF"))
                continue;
            horses.insert({CategoryIndex(category), std::string(record.name),
                           std::string(record.sire.IsUnknown() ? "" : database.StoredName(record.sire)),
                           std::string(record.dam.IsUnknown() ? "" : database.StoredName(record.dam)),
                           record.displayNumber});
        }
    }
    return horses;
}

// Made-up horses with names a CSV must quote or keep exactly (commas,
// quotes, blanks at the ends, kana, kanji, signs, formulas), parents listed before and
// after their offspring, display numbers of every sign.
std::string MadeUpCsv(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const std::vector<std::string> parts = {"star", "o'neil", "a, b", "say \"hi\"", " lead", "tail ", "ｱｲｳ", "ﾄｳｶｲ",
                                            "銀河", "王", "3rd", "#one", "x-ray", "de la", "=cmd|' /c calc'!a0",
                                            "+1", "-x", "@a", "-"};
    std::vector<std::vector<std::string>> names(3);
    std::set<std::string> taken[3];
    for (int category = 0; category < 3; ++category) {
        while (names[category].size() < 60) {
            std::string name = parts[random() % parts.size()] + parts[random() % parts.size()];
            if (name.size() <= 25 && taken[category].insert(name).second)
                names[category].push_back(name);
        }
    }
    const auto quoted = [](const std::string& s) {
        std::string out = "\"";
        for (char c : s)
            out += c == '"' ? std::string("\"\"") : std::string(1, c);
        return out + "\"";
    };
    std::string csv = "category,name,sire,dam,number\n";
    for (int category = 2; category >= 0; --category) {
        for (std::size_t i = 0; i < names[category].size(); ++i) {
            const std::string sire = random() % 4 == 0 ? "" : quoted(names[0][random() % names[0].size()]);
            const std::string dam = random() % 4 == 0 ? "" : quoted(names[1][random() % names[1].size()]);
            // Stallions and broodmares take parents of a later line only,
            // so that no horse is its own ancestor.
            const bool parents = category == 2 || random() % 2 == 0;
            const int number = static_cast<int>(random() % 65536) - 32768;
            csv += std::to_string(category) + "," + quoted(names[category][i]) + "," +
                   (parents && category != 0 ? sire : "") + "," + (parents && category == 2 ? dam : "") + "," +
                   std::to_string(number) + "\n";
        }
    }
    return csv;
}

class DatabaseDumpTest : public DocumentTest {
protected:
    // The dump of the database in DataDir(), and the builder's image of it.
    DatabaseImage RoundTrip(DatabaseDump* dumped = nullptr)
    {
        const CHorseDatabase database(DataDir().string());
        DatabaseDump dump = DumpDatabase(database);
        EXPECT_TRUE(dump.csv.starts_with(std::string(CHorseCsv::kHeader) + "\n"));
        const CHorseCsv::Result parsed = CHorseCsv::Parse(dump.csv);
        for (const BuildIssue& error : parsed.errors)
            ADD_FAILURE() << "the dump's line " << error.line << ": " << error.reason;
        const CDatabaseBuilder::Result built = CDatabaseBuilder::Build(parsed.horses);
        for (const BuildIssue& error : built.errors)
            ADD_FAILURE() << "the dump's line " << error.line << ": " << error.reason;
        if (dumped)
            *dumped = std::move(dump);
        return built.image.value_or(DatabaseImage{});
    }
};

TEST_F(DatabaseDumpTest, TheBuildersDatabasesComeBackByteForByte)
{
    const std::vector<std::pair<const char*, DatabaseImage>> databases = {
        {"the sample", ImageOfCsv(ReadBytes(ZENKORA_SAMPLE_CSV))},
        {"made-up names", ImageOfCsv(MadeUpCsv(7))},
        {"the full-size database", ImageOfHorses(GenerateFullSizeDatabase(kFullSizeSeed).horses)},
    };
    for (const auto& [what, image] : databases) {
        WriteImage(image, DataDir());
        DatabaseDump dump;
        const DatabaseImage again = RoundTrip(&dump);
        EXPECT_TRUE(dump.problems.empty()) << what << ": " << dump.problems.front().reason;
        // No name reaches a spreadsheet as a formula.
        for (const char* formula : {"\n0,=", "\n0,+", "\n0,@", "\n0,-x", ",=", ",+", ",@", ",-x"})
            EXPECT_EQ(dump.csv.find(formula), std::string::npos) << what << ": " << formula;
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(again.recordFiles[i] == image.recordFiles[i]) << what << " " << L::kRecordFileNames[i];
            EXPECT_TRUE(again.indexFiles[i] == image.indexFiles[i]) << what << " " << L::kIndexFileNames[i];
        }
    }
}

// The window's CSV command runs the dump off its thread and stops it when a
// newer one replaces it: each pass asks, and a stop leaves no half dump.
TEST_F(DatabaseDumpTest, AStopRequestEndsTheDumpBetweenItsPasses)
{
    WriteImage(ImageOfCsv(ReadBytes(ZENKORA_SAMPLE_CSV)), DataDir());
    const CHorseDatabase database(DataDir().string());
    const std::string whole = DumpDatabase(database).csv;
    int asked = 0;
    EXPECT_EQ(DumpDatabase(database, [&asked] { return ++asked < 0; }).csv, whole) << "asked, never stopped";
    ASSERT_GT(asked, 1);
    for (int stopAt = 0; stopAt < asked; ++stopAt) {
        int asks = 0;
        EXPECT_THROW(DumpDatabase(database, [&asks, stopAt] { return asks++ == stopAt; }), CStopped) << stopAt;
    }
}

TEST_F(DatabaseDumpTest, ADatabaseOutOfOrderComesBackWithTheSameHorses)
{
    // Numbers with gaps, names in no order, the chain end in the middle (the
    // greatest name, zeta, names it next), and the full-size database shifted
    // past missing numbers.
    WriteRecordFile(DataDir() / "b0.pro",
                    {{1, kUnknownHorse}, {3, "zeta", 0, 0, 7}, {5, "alpha", 3}, {7, "\xff"}, {9, "mid", 5}});
    WriteRecordFile(DataDir() / "b1.pro", {{1, kUnknownHorse}, {4, "mare", 9, 0, 0, -4}, {6, Sjis("ｱｲ"), 3, 4}});
    WriteRecordFile(DataDir() / "b2.pro", {{1, kUnknownHorse}, {4, "foal", 5, 6, 0, 2001}, {5, Sjis("銀河号"), 9}});
    const CHorseDatabase original(DataDir().string());
    const std::multiset<KnownHorse> horses = KnownHorses(original);
    ASSERT_EQ(horses.size(), 7u);
    DatabaseDump dump;
    WriteImage(RoundTrip(&dump), TextDir() / "again");
    EXPECT_TRUE(dump.problems.empty());
    EXPECT_EQ(KnownHorses(CHorseDatabase((TextDir() / "again").string())), horses);

    WriteImage(BuildFullSizeImage(GenerateFullSizeDatabase(kFullSizeSeed)), DataDir());
    WriteImage(RoundTrip(&dump), TextDir() / "full");
    EXPECT_TRUE(dump.problems.empty());
    EXPECT_EQ(KnownHorses(CHorseDatabase((TextDir() / "full").string())), KnownHorses(CHorseDatabase(DataDir().string())));
}

struct Refusal {
    const char* what;
    std::vector<RawRecord> stallions;
    std::vector<RawRecord> actives;
    // The horses told, and the horses the CSV still holds.
    std::vector<HorseRef> told;
    std::size_t written;
};

TEST_F(DatabaseDumpTest, WhatTheCsvCannotCarryIsToldHorseByHorse)
{
    const RawRecord unknown{1, kUnknownHorse};
    const std::vector<Refusal> refusals = {
        {"two stallions named alpha, the foal by the second",
         {unknown, {2, "alpha"}, {3, "alpha"}},
         {unknown, {2, "foal", 3}},
         {{Category::stallion, 2}, {Category::active, 1}},
         2},
        {"a sire that no record bears", {unknown, {2, "alpha"}}, {unknown, {2, "foal", 9}}, {{Category::active, 1}}, 2},
        {"a stallion that is its own sire", {unknown, {2, "alpha", 2}}, {unknown}, {{Category::stallion, 1}}, 1},
        {"two stallions each the other's sire",
         {unknown, {2, "alpha", 3}, {3, "bravo", 2}},
         {unknown},
         {{Category::stallion, 2}},
         2},
        {"a name that is no Shift-JIS", {unknown, {2, "ab\x81"}}, {unknown, {2, "foal", 2}},
         {{Category::stallion, 1}, {Category::active, 1}}, 1},
        {"a name with a capital", {unknown, {2, "Alpha"}}, {unknown}, {{Category::stallion, 1}}, 0},
    };
    for (const Refusal& refusal : refusals) {
        WriteRecordFile(DataDir() / "b0.pro", refusal.stallions);
        WriteRecordFile(DataDir() / "b1.pro", {unknown});
        WriteRecordFile(DataDir() / "b2.pro", refusal.actives);
        DatabaseDump dump;
        RoundTrip(&dump);
        std::vector<HorseRef> told;
        for (const DumpProblem& problem : dump.problems) {
            told.push_back(problem.horse);
            EXPECT_TRUE(IsValidUtf8(problem.reason)) << refusal.what;
        }
        EXPECT_EQ(told, refusal.told) << refusal.what << "\n" << (dump.problems.empty() ? "" : dump.problems[0].reason);
        EXPECT_EQ(static_cast<std::size_t>(std::count(dump.csv.begin(), dump.csv.end(), '\n')), refusal.written + 1)
            << refusal.what << "\n" << dump.csv;
    }
}

}  // namespace
