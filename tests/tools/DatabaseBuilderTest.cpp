/*
 * Builds database images from short CSV texts and the sample CSV, checks their records and name
 * indexes, and then checks how images reach the disk. Good input goes through BuildOrFail, which
 * runs the parser and then the builder; the ErrorCase rows go through MakeDatabase, so the files
 * on disk are covered as well. ExpectSoundNameIndex works out both name chains and the slot heads
 * from the record names alone and compares them with the stored links. Record numbers start at 1
 * and count within one category's file, where the unknown horse comes first and the chain end
 * last.
 */
#include "RecordLayout.h"
#include "DataFileReader.h"
#include "DatabaseBuilder.h"
#include "DatabaseWriter.h"
#include "MakeDatabase.h"
#include "ShiftJis.h"
#include "TestFiles.h"

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
namespace L = record_layout;

namespace {

const std::string kHeader = "category,name,sire,dam,number\n";

// Failures here are not fatal: after an error the caller gets an empty image and runs on, so a
// test must assert the number of records before it indexes them.
DatabaseImage BuildOrFail(const std::string& csv)
{
    const CHorseCsv::Result parsed = CHorseCsv::Parse(csv);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front().line << ": " << parsed.errors.front().reason;
    CDatabaseBuilder::Result built = CDatabaseBuilder::Build(parsed.horses);
    EXPECT_TRUE(built.errors.empty()) << built.errors.front().line << ": " << built.errors.front().reason;
    return built.image.value_or(DatabaseImage{});
}

// Sorts the first byte of a Shift-JIS name: half-width kana give 0, 0x41 to 0x7E give 1, 0x20 to
// 0x40 give 2 and the rest 3. Classes 0 and 1 share one chain, 2 and 3 the other. So 0xB6 gives 0,
// "a" gives 1, "1" gives 2 and a kanji's lead byte 0x8C gives 3. "_" (0x5F) gives 1 though it is
// no letter.
int CharClass(unsigned char b)
{
    if (b >= 0xA1 && b <= 0xDF)
        return 0;
    if (b >= 0x41 && b <= 0x7E)
        return 1;
    return b >= 0x20 && b <= 0x40 ? 2 : 3;
}

// Follows nextByName from the record numbered head; the numbers in walk order.
std::vector<int> Walk(const std::vector<ReadRecord>& records, int head, int stopAt)
{
    std::vector<int> walked;
    // The size limit ends the walk after records.size() + 1 steps, so links that form a loop
    // cannot hang the test. A number out of range is stored before the break: it shows up in the
    // comparison but is not used as an index.
    for (int number = head; walked.size() <= records.size(); number = records[number - 1].next) {
        walked.push_back(number);
        if (number == stopAt || number < 1 || number > static_cast<int>(records.size()))
            break;
    }
    return walked;
}

// The invariants that let both name walks of the lookup end by their own
// conditions: one ascending chain of letter and kana names into the chain end,
// one ascending chain of the other names into the unknown horse, and each
// slot pointing at its initial's first name.
void ExpectSoundNameIndex(const std::string& recordFile, const std::string& indexFile)
{
    const std::vector<ReadRecord> records = ReadRecords(recordFile);
    // An assertion in a void helper leaves only the helper; the calling test goes on. Two records
    // are the least a file holds, the unknown horse and the chain end.
    ASSERT_GE(records.size(), 2u);
    const int chainEnd = static_cast<int>(records.size());
    EXPECT_EQ(records.front().name, L::kUnknownHorse);
    EXPECT_EQ(records.back().name, L::kChainEnd);
    // Walk finds a record at index number - 1, which is right only if the numbers run 1, 2, 3
    // without a gap.
    for (std::size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(records[i].number, static_cast<int>(i) + 1);

    // std::string compares its chars as unsigned bytes, so the maps put kana such as 0xB6 after
    // the letters, the order the chains must have.
    std::map<std::string, int> lettersAndKana, others;  // name -> number, in byte order
    for (const ReadRecord& r : records)
        if (r.number != 1 && r.number != chainEnd)
            (CharClass(static_cast<unsigned char>(r.name[0])) <= 1 ? lettersAndKana : others)[r.name] = r.number;

    const std::vector<ReadSlot> slots = ReadSlots(indexFile);
    ASSERT_EQ(slots.size(), L::kIndexSlotCount);
    ASSERT_EQ(indexFile.size(), L::kIndexSlotCount * L::kIndexSlotSize);

    std::vector<int> expected;
    for (const auto& [name, number] : lettersAndKana)
        expected.push_back(number);
    expected.push_back(chainEnd);
    // The walk starts at the lowest name and not at a slot's head, so names that no slot reaches
    // are checked as part of the chain too.
    if (!lettersAndKana.empty()) {
        EXPECT_EQ(Walk(records, lettersAndKana.begin()->second, chainEnd), expected);
    }

    expected.clear();
    for (const auto& [name, number] : others)
        expected.push_back(number);
    expected.push_back(1);
    // Without such names the slot holds 0, not 1, although the chain itself would end in the
    // unknown horse.
    if (others.empty()) {
        EXPECT_EQ(slots[L::kOtherNamesSlot].head, 0);
    } else {
        EXPECT_EQ(slots[L::kOtherNamesSlot].head, others.begin()->second);
        EXPECT_EQ(slots[L::kOtherNamesSlot].name, others.begin()->first);
        EXPECT_EQ(Walk(records, slots[L::kOtherNamesSlot].head, 1), expected);
    }

    for (std::size_t slot = 0; slot < L::kOtherNamesSlot; ++slot) {
        // Slots 0 to 25 stand for "a" to "z", the later ones for half-width kana from 0xB1 on:
        // slot 26 gives 0x97 + 26 = 0xB1 and slot 31 gives 0xB6.
        const unsigned char initial = static_cast<unsigned char>(slot < 26 ? 0x61 + slot : 0x97 + slot);
        // The map is sorted, so the first name found with this initial is also the lowest one,
        // where a lookup has to enter the chain.
        const auto first = std::find_if(lettersAndKana.begin(), lettersAndKana.end(),
                                        [&](const auto& e) { return static_cast<unsigned char>(e.first[0]) == initial; });
        if (first == lettersAndKana.end()) {
            EXPECT_EQ(slots[slot].head, 0) << "slot " << slot;
        } else {
            EXPECT_EQ(slots[slot].head, first->second) << "slot " << slot;
            EXPECT_EQ(slots[slot].name, first->first) << "slot " << slot;
        }
    }

    // The chain end is nobody's parent and has none.
    EXPECT_EQ(records.back().sire, 0);
    EXPECT_EQ(records.back().dam, 0);
}

TEST(DatabaseBuilder, WritesRecordsInFileOrderAfterTheUnknownHorse)
{
    // A BOM, CR LF, comments, blank lines, quoting and blanks around fields.
    const std::string csv =
        "\xEF\xBB\xBF# sample\r\n" + kHeader +
        "0, Silver Arrow ,,,1980\r\n"
        "\r\n"
        "1,\"dawn, mist\",,,0\n"
        "1,\xe3\x82\xa2\xe3\x82\xa4,,,-12\n"                          // アイ
        "2,\"the \"\"quoted\"\" one\",silver arrow,\"dawn, mist\",2001\n"
        "0,\xe6\x9c\x88\xe5\xbd\xb1\xe4\xb8\xb8,silver arrow,,1990\n";  // 月影丸
    const DatabaseImage image = BuildOrFail(csv);

    // Two stallions between the unknown horse and the chain end make four records. "Silver Arrow"
    // is the first row of its category and so becomes number 2, trimmed and in lower case.
    const std::vector<ReadRecord> stallions = ReadRecords(image.recordFiles[0]);
    ASSERT_EQ(stallions.size(), 4u);
    // Spelled out in bytes, because ExpectSoundNameIndex compares with kUnknownHorse and would not
    // notice a change of that constant.
    EXPECT_EQ(stallions[0].name, "\x96\xa2\x93\x6f\x98\x5e");
    EXPECT_EQ(stallions[0].number, 1);
    EXPECT_EQ(stallions[1].name, "silver arrow");
    // The name's 12 bytes and 13 zero bytes fill a field of 25, which is why the NameOf26Bytes
    // case below is refused.
    EXPECT_EQ(stallions[1].nameField, std::string("silver arrow") + std::string(13, '\0'));
    EXPECT_EQ(stallions[1].displayNumber, 1980);
    EXPECT_EQ(stallions[2].name, "\x8c\x8e\x89\x65\x8a\xdb");
    EXPECT_EQ(stallions[2].sire, 2);
    EXPECT_EQ(stallions[2].dam, 0);

    const std::vector<ReadRecord> mares = ReadRecords(image.recordFiles[1]);
    ASSERT_EQ(mares.size(), 4u);
    EXPECT_EQ(mares[1].name, "dawn, mist");
    EXPECT_EQ(mares[1].displayNumber, 0);
    // The second byte of ア is 0x41, the code of "A": it is not lowered.
    EXPECT_EQ(mares[2].name, "\x83\x41\x83\x43");
    EXPECT_EQ(mares[2].displayNumber, -12);

    const std::vector<ReadRecord> active = ReadRecords(image.recordFiles[2]);
    ASSERT_EQ(active.size(), 3u);
    EXPECT_EQ(active[1].name, "the \"quoted\" one");
    EXPECT_EQ(active[1].sire, 2);
    // Sire and dam are both 2 and still two different horses: a sire's number counts in the
    // stallions' file, a dam's in the broodmares'.
    EXPECT_EQ(active[1].dam, 2);
    EXPECT_EQ(image.recordFiles[2].size(), 3 * L::kRecordSize);

    for (int c = 0; c < 3; ++c)
        ExpectSoundNameIndex(image.recordFiles[c], image.indexFiles[c]);
}

TEST(DatabaseBuilder, ChainsAndSlotsOfTheSampleDatabase)
{
    const DatabaseImage image = BuildOrFail(ReadBytes(ZENKORA_SAMPLE_CSV));
    for (int c = 0; c < 3; ++c) {
        // The helper reports its own lines on failure; the trace adds which category was being
        // checked.
        SCOPED_TRACE(c);
        ExpectSoundNameIndex(image.recordFiles[c], image.indexFiles[c]);
    }
}

TEST(DatabaseBuilder, LettersAndKanaOfOneInitialShareTheirSlot)
{
    // Prefixes sort before longer names; " ii" sorts after the bare name.
    const DatabaseImage image = BuildOrFail(kHeader +
                                            "0,abc,,,\n0,ab ii,,,\n0,ab,,,\n0,b,,,\n"
                                            "0,\xef\xbd\xb6\xef\xbe\x9e,,,\n"  // ｶﾞ
                                            "0,\xef\xbd\xb6,,,\n"              // ｶ
                                            "0,1st try,,,\n");
    // The rows take the numbers 2 to 8 in file order: abc 2, "ab ii" 3, ab 4, b 5, the longer kana
    // name 6, the shorter 7 and "1st try" 8. The chain end is 9.
    const std::vector<ReadSlot> slots = ReadSlots(image.indexFiles[0]);
    EXPECT_EQ(slots[0].head, 4);   // ab
    EXPECT_EQ(slots[1].head, 5);   // b
    EXPECT_EQ(slots[31].head, 7);  // ｶ, at byte offset 868
    EXPECT_EQ(slots[31].name, "\xb6");
    EXPECT_EQ(slots[71].head, 8);
    const std::vector<ReadRecord> records = ReadRecords(image.recordFiles[0]);
    // A blank (0x20) sorts before "c", so the walk goes ab, "ab ii", abc, then b, then both kana
    // names and the chain end. "1st try" is missing because it belongs to the chain of other
    // names.
    EXPECT_EQ(Walk(records, 4, 9), (std::vector<int>{4, 3, 2, 5, 7, 6, 9}));
    ExpectSoundNameIndex(image.recordFiles[0], image.indexFiles[0]);
}

// "_" (0x5F) lies below "a" and the kana 0xA6 below 0xB1, so neither initial has a slot. That is a
// warning and not an error: the image is still built and both names stand in their chain.
TEST(DatabaseBuilder, WarnsOfNamesThatNoSlotReaches)
{
    const CHorseCsv::Result parsed =
        CHorseCsv::Parse(kHeader + "0,_underscore,,,\n0,\xef\xbd\xa6\xef\xbe\x9d,,,\n0,fine,,,\n");  // ｦﾝ
    const CDatabaseBuilder::Result built = CDatabaseBuilder::Build(parsed.horses);
    ASSERT_TRUE(built.image);
    ASSERT_EQ(built.warnings.size(), 2u);
    EXPECT_EQ(built.warnings[0].line, 2);
    EXPECT_EQ(built.warnings[1].line, 3);
    ExpectSoundNameIndex(built.image->recordFiles[0], built.image->indexFiles[0]);
}

struct ErrorCase {
    const char* what;
    std::string csv;
    int line;
    const char* reason;  // a part of the reason
};

// GoogleTest finds this function through the namespace of ErrorCase, so the two must stay
// together; failures then show the case's name instead of the bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out)
{
    *out << c.what;
}

class DatabaseBuilderErrors : public testing::TestWithParam<ErrorCase> {};

// The data folder already holds a file, so a failed run has to prove two things: the old database
// is untouched, and nothing new appears in the folder or beside it.
TEST_P(DatabaseBuilderErrors, ReportLineAndReasonAndWriteNothing)
{
    const ErrorCase& c = GetParam();
    TempFolder folder;
    const fs::path dat = folder / "dat";
    fs::create_directory(dat);
    WriteBytes(dat / "b0.pro", "old");
    WriteBytes(folder / "horses.csv", c.csv);

    const MakeDatabaseReport report = MakeDatabase(folder / "horses.csv", dat);
    ASSERT_FALSE(report.errors.empty());
    // One input may give several errors, in an order the test leaves open, so any of them may be
    // the expected one.
    const bool found = std::any_of(report.errors.begin(), report.errors.end(), [&](const BuildIssue& e) {
        return e.line == c.line && e.reason.find(c.reason) != std::string::npos;
    });
    EXPECT_TRUE(found) << "first error: " << report.errors.front().line << ": " << report.errors.front().reason;

    EXPECT_EQ(ReadBytes(dat / "b0.pro"), "old");
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        entries.insert(entry.path().filename().string());
    EXPECT_EQ(entries, (std::set<std::string>{"dat", "horses.csv"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dat), fs::directory_iterator()), 1);
}

// Used for the kanji name: 13 characters take 39 bytes in UTF-8 but 26 in Shift-JIS, and it is the
// Shift-JIS length that counts.
std::string Repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Writes each index in base 26 after an "h", lowest digit first: 0 gives "h", 1 gives "hb" and 26
// gives "hab". No two indexes share a name, which matters because a repeated name would be an
// error of its own.
std::string ManyActiveHorses(int count)
{
    std::string csv = kHeader;
    for (int i = 0; i < count; ++i) {
        std::string name = "h";
        for (int n = i; n > 0; n /= 26)
            name += static_cast<char>('a' + n % 26);
        csv += "2," + name + ",,,\n";
    }
    return csv;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DatabaseBuilderErrors,
    testing::Values(
        ErrorCase{"UnknownSire", kHeader + "0,a,,,\n2,b,nobody,,\n", 3, "unknown sire \"nobody\""},
        ErrorCase{"UnknownDam", kHeader + "2,b,,nobody,\n", 2, "unknown dam \"nobody\""},
        ErrorCase{"SireIsBroodmare", kHeader + "1,mare,,,\n2,b,mare,,\n", 3, "is not a stallion but a broodmare"},
        ErrorCase{"DamIsStallion", kHeader + "0,stud,,,\n2,b,,stud,\n", 3, "is not a broodmare but a stallion"},
        ErrorCase{"DamIsActive", kHeader + "2,racer,,,\n2,b,,racer,\n", 3, "is not a broodmare but an active"},
        ErrorCase{"SameNameTwice", kHeader + "1,a,,,\n1,A,,,\n", 3, "already the name of the broodmare on line 2"},
        ErrorCase{"UnknownHorseName", kHeader + "0,\xe6\x9c\xaa\xe7\x99\xbb\xe9\x8c\xb2,,,\n", 2, "unknown horse"},
        ErrorCase{"NameOf26Bytes", kHeader + "0,abcdefghijklmnopqrstuvwxyz,,,\n", 2, "26 bytes long in Shift-JIS"},
        ErrorCase{"KanjiNameOf26Bytes", kHeader + "0," + Repeated("\xe6\x9c\x88", 13) + ",,,\n", 2, "26 bytes"},
        ErrorCase{"ParentNameTooLong", kHeader + "0,a,abcdefghijklmnopqrstuvwxyz,,\n", 2, "sire: "},
        ErrorCase{"NoShiftJis", kHeader + "0,caf\xc3\xa9 \xf0\x9f\x90\x8e,,,\n", 2, "holds \"\xc3\xa9\", which Shift-JIS cannot hold"},
        ErrorCase{"NotUtf8", kHeader + "0,ok,,,\n0,\xff\xfe,,,\n", 3, "not valid UTF-8"},
        ErrorCase{"EmptyName", kHeader + "0,  ,,,\n", 2, "name is empty"},
        ErrorCase{"ControlCharacter", kHeader + "0,\"a\tb\",,,\n", 2, "control character"},
        ErrorCase{"BadCategory", kHeader + "3,a,,,\n", 2, "category must be 0, 1 or 2"},
        ErrorCase{"BadNumber", kHeader + "0,a,,,19x0\n", 2, "display number"},
        ErrorCase{"NumberOutOfRange", kHeader + "0,a,,,40000\n", 2, "display number"},
        ErrorCase{"TooFewFields", kHeader + "0,a,,\n", 2, "expected 5 fields, found 4"},
        ErrorCase{"OpenQuote", kHeader + "0,\"a,,,\n", 2, "not closed"},
        ErrorCase{"TextAfterQuote", kHeader + "0,\"a\"b,,,\n", 2, "follows a closing quote"},
        ErrorCase{"NoHeader", "0,a,,,\n", 1, "header"},
        ErrorCase{"EmptyFile", "", 0, "no header"},
        ErrorCase{"TooManyRecords", ManyActiveHorses(32766), 32767, "more than 32767 records"},
        ErrorCase{"OwnSire", kHeader + "0,x,,,\n0,a,a,,\n", 3,
                  "\"a\" is its own ancestor: \"a\" (line 3) -> sire \"a\" (line 3)"},
        ErrorCase{"OwnDam", kHeader + "1,m,,m,\n", 2, "\"m\" (line 2) -> dam \"m\" (line 2)"},
        ErrorCase{"OwnGrandsire", kHeader + "1,m,s,,\n2,r,s,m,\n0,s,,m,\n", 4,
                  "\"s\" is its own ancestor: \"s\" (line 4) -> dam \"m\" (line 2) -> sire \"s\" (line 4)"},
        ErrorCase{"LoopAboveAnOffspring", kHeader + "2,r,a,,\n0,a,b,,\n0,b,c,,\n0,c,a,,\n", 3,
                  "\"a\" (line 3) -> sire \"b\" (line 4) -> sire \"c\" (line 5) -> sire \"a\" (line 3)"},
        // A loop is listed together with the other errors of the file.
        ErrorCase{"LoopBesideAnUnknownSire", kHeader + "2,r,nobody,,\n0,a,b,,\n0,b,a,,\n", 3,
                  "\"a\" (line 3) -> sire \"b\" (line 4) -> sire \"a\" (line 3)"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.what; });

// The largest file that fits: 32765 horses and the two fixed records. All names begin with "h", so
// a single slot leads into one chain through every horse.
TEST(DatabaseBuilder, HoldsAFullFileOf32767Records)
{
    const DatabaseImage image = BuildOrFail(ManyActiveHorses(32765));
    EXPECT_EQ(image.recordFiles[2].size(), 32767 * L::kRecordSize);
    ExpectSoundNameIndex(image.recordFiles[2], image.indexFiles[2]);
}

class DatabaseWriterTest : public testing::Test {
protected:
    // The one horse is a stallion, so its name ends up in b0.pro, where the tests look for it.
    DatabaseImage Image(const std::string& name)
    {
        return BuildOrFail(kHeader + "0," + name + ",,,\n");
    }
    TempFolder m_folder;
};

TEST_F(DatabaseWriterTest, CreatesTheFolderAndReplacesItAsAWhole)
{
    const fs::path dat = m_folder / "deep" / "dat";
    CDatabaseWriter::Write(dat, Image("first"));
    EXPECT_NE(ReadBytes(dat / "b0.pro").find("first"), std::string::npos);

    // Upper-case names from an old disk are data files too and go with the old folder.
    WriteBytes(dat / "B0.PRO", "old");
    // The trailing slash leaves the path without a last file name, so a writer that derives a
    // neighbouring path from it must cope with that.
    CDatabaseWriter::Write(dat.string() + "/", Image("second"));
    EXPECT_NE(ReadBytes(dat / "b0.pro").find("second"), std::string::npos);
    std::set<std::string> entries;
    for (const auto& entry : fs::directory_iterator(dat))
        entries.insert(entry.path().filename().string());
    EXPECT_EQ(entries, (std::set<std::string>{"a3.dat", "a4.dat", "a5.dat", "b0.pro", "b1.pro", "b2.pro"}));
    // Only "dat" may remain in the parent: neither the replaced folder nor a half-written one is
    // left.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder / "deep"), fs::directory_iterator()), 1);
}

// A folder with a foreign file in it and a path that is a plain file are both refused by an
// exception, before anything is written or removed.
TEST_F(DatabaseWriterTest, LeavesAFolderWithOtherFilesAlone)
{
    const fs::path dat = m_folder / "dat";
    fs::create_directory(dat);
    WriteBytes(dat / "notes.txt", "mine");
    EXPECT_THROW(CDatabaseWriter::Write(dat, Image("first")), std::runtime_error);
    EXPECT_EQ(ReadBytes(dat / "notes.txt"), "mine");
    EXPECT_FALSE(fs::exists(dat / "b0.pro"));

    WriteBytes(m_folder / "file", "x");
    EXPECT_THROW(CDatabaseWriter::Write(m_folder / "file", Image("first")), std::runtime_error);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.Path()), fs::directory_iterator()), 2);
}

}  // namespace
