// The check of a database: a table of databases that the builder made and one
// damage then changed, each fault found with its file, record and kind; clean
// databases without a fault; the fuzz corpus's damaged databases checked
// without hanging.
#include "BuiltImage.h"
#include "DatabaseCheck.h"
#include "DatabaseDump.h"
#include "ShiftJis.h"

#include <functional>

namespace {

namespace L = record_layout;
namespace fs = std::filesystem;

// Stallions: 0 the unknown horse, 1 alpha, 2 bravo, 3 abc, 4 abd, 5 銀河号, 6 the
// chain end; numbers are the index + 1. The letter chain runs abc, abd,
// alpha, bravo to the chain end. Broodmares: 1 mare, 2 ｱｲ, 3 the chain end.
// Active horses: 1 foal, 2 zulu, 3 the chain end.
constexpr std::string_view kHorses =
    "category,name,sire,dam,number\n"
    "0,alpha,,,1\n"
    "0,bravo,alpha,,2\n"
    "0,abc,,,3\n"
    "0,abd,,,4\n"
    "0,銀河号,,,5\n"
    "1,mare,,,6\n"
    "1,ｱｲ,bravo,mare,7\n"
    "2,foal,bravo,ｱｲ,8\n"
    "2,zulu,,,9\n";

// Overwrites two bytes in place, low byte first. The value is made unsigned before the shift, so a
// negative one splits as expected: -5 is 0xFFFB and is stored as FB FF. The record is the
// zero-based index within the file.
void Put16(std::string& file, std::uint32_t record, std::uint32_t field, std::int16_t value)
{
    const auto v = static_cast<std::uint16_t>(value);
    file[record * L::kRecordSize + field] = static_cast<char>(v & 0xFF);
    file[record * L::kRecordSize + field + 1] = static_cast<char>(v >> 8);
}

// Replaces as many bytes as it writes, so the file keeps its size and later records stay where
// they are. When the new name is shorter, the old one's last bytes remain behind it, beyond the
// stored length. The name must fit its field, or it would run over what follows.
void PutName(std::string& file, std::uint32_t record, std::string_view name)
{
    file[record * L::kRecordSize + L::kNameLengthField] = static_cast<char>(name.size());
    file.replace(record * L::kRecordSize + L::kNameField, name.size(), name);
}

// One row of the table: a change to make to an undamaged image, and the place and kind of the
// fault it must cause. For an index file the record is the number of a slot. The place is where
// the fault is reported, which need not be where the bytes were changed.
struct Damage {
    const char* what;
    std::function<void(DatabaseImage&)> damage;
    std::string_view file;
    std::uint32_t record;
    FaultKind kind;
};

// These return references into the image, so a write through them changes the image itself. The
// files stand in category order: stallions, broodmares, active horses.
std::string& B0(DatabaseImage& image) { return image.recordFiles[0]; }
std::string& B1(DatabaseImage& image) { return image.recordFiles[1]; }
std::string& B2(DatabaseImage& image) { return image.recordFiles[2]; }

// Links to records are stored as index + 1, with 0 for none, while the record column holds the
// plain index. So writing 2 as bravo's next name leads to alpha, record 1. Several rows are
// reported away from the damage: when abc skips abd, the fault is at abd, record 4, and when the
// unknown horse takes alpha's number, it is at alpha, the later of the two. A file cut or extended
// within a record is reported at the incomplete one: b1.pro has records 0 to 3, so its 7 extra
// bytes are record 4.
const Damage kDamages[] = {
    {"bravo's next name leads back to alpha",
     [](DatabaseImage& db) { Put16(B0(db), 2, L::kNextByNameField, 2); }, "b0.pro", 2, FaultKind::chainLoop},
    {"銀河号's next name is itself", [](DatabaseImage& db) { Put16(B0(db), 5, L::kNextByNameField, 6); }, "b0.pro", 5,
     FaultKind::chainLoop},
    {"abd renamed abb stands after abc", [](DatabaseImage& db) { PutName(B0(db), 4, "abb"); }, "b0.pro", 4,
     FaultKind::chainOrder},
    {"abc's next name skips abd", [](DatabaseImage& db) { Put16(B0(db), 3, L::kNextByNameField, 2); }, "b0.pro", 4,
     FaultKind::chainSkip},
    {"zulu's next name is 0, not the chain end",
     [](DatabaseImage& db) { Put16(B2(db), 2, L::kNextByNameField, 0); }, "b2.pro", 2, FaultKind::chainEnd},
    {"mare's next name names no record", [](DatabaseImage& db) { Put16(B1(db), 1, L::kNextByNameField, 40); },
     "b1.pro", 1, FaultKind::chainEnd},
    {"the head of a is abd, after abc", [](DatabaseImage& db) { db.indexFiles[0][0] = 5; }, "a3.dat", 0,
     FaultKind::indexSlot},
    {"the head of a points past the file", [](DatabaseImage& db) { db.indexFiles[0][0] = 99; }, "a3.dat", 0,
     FaultKind::indexSlot},
    {"the slot of f is empty", [](DatabaseImage& db) { db.indexFiles[2].replace(5 * L::kIndexSlotSize, 2, 2, '\0'); },
     "a5.dat", 5, FaultKind::indexSlot},
    {"zulu is renamed foal", [](DatabaseImage& db) { PutName(B2(db), 2, "foal"); }, "b2.pro", 2,
     FaultKind::duplicateName},
    {"the unknown horse bears alpha's number", [](DatabaseImage& db) { Put16(B0(db), 0, L::kNumberField, 2); },
     "b0.pro", 1, FaultKind::duplicateNumber},
    {"zulu is numbered -5", [](DatabaseImage& db) { Put16(B2(db), 2, L::kNumberField, -5); }, "b2.pro", 2,
     FaultKind::recordNumber},
    {"zulu is numbered 2, below its place", [](DatabaseImage& db) { Put16(B2(db), 2, L::kNumberField, 1); }, "b2.pro",
     2, FaultKind::recordNumber},
    {"records past the 32,767th",
     [](DatabaseImage& db) { B2(db).resize((std::size_t{L::kMaxRecords} + 2) * L::kRecordSize, '\0'); }, "b2.pro",
     L::kMaxRecords, FaultKind::pastLastRecord},
    {"foal's sire field names no record", [](DatabaseImage& db) { Put16(B2(db), 1, L::kSireField, 99); }, "b2.pro", 1,
     FaultKind::unknownParent},
    // A record that is somebody's parent is a horse, whatever its name.
    {"foal's dam field names the chain end", [](DatabaseImage& db) { Put16(B2(db), 1, L::kDamField, 4); }, "b1.pro",
     3, FaultKind::nameEncoding},
    {"alpha's sire is bravo, its own son", [](DatabaseImage& db) { Put16(B0(db), 1, L::kSireField, 3); }, "b0.pro", 1,
     FaultKind::ownAncestor},
    {"zulu ends in a lead byte", [](DatabaseImage& db) { B2(db)[2 * L::kRecordSize + L::kNameField + 3] = '\x81'; },
     "b2.pro", 2, FaultKind::nameEncoding},
    {"zulu's name length is 26", [](DatabaseImage& db) { B2(db)[2 * L::kRecordSize + L::kNameLengthField] = 26; },
     "b2.pro", 2, FaultKind::nameLength},
    {"b1.pro ends in 7 bytes of a record", [](DatabaseImage& db) { B1(db) += std::string(7, 'x'); }, "b1.pro", 4,
     FaultKind::fileSize},
    {"a5.dat ends inside slot 3", [](DatabaseImage& db) { db.indexFiles[2].resize(100); }, "a5.dat", 3,
     FaultKind::fileSize},
};

class DatabaseCheckTest : public testing::Test {
protected:
    // Goes through real files: the image is written out and a new database opened over it.
    // Repeated calls in one test use the same folder, so the files of the last image are the ones
    // left there.
    DatabaseCheck Check(const DatabaseImage& image)
    {
        WriteImage(image, m_folder / "dat");
        const CHorseDatabase database((m_folder / "dat").string());
        return CheckDatabase(database);
    }

    // One line per fault for failure messages: file, record, kind and detail, parted by tabs. The
    // detail is in Shift-JIS and is converted so that it can be printed beside the UTF-8 text of
    // the tests.
    static std::string Listed(const DatabaseCheck& check)
    {
        std::string text;
        for (const DatabaseFault& fault : check.faults)
            text += std::string(fault.file) + "\t" + std::to_string(fault.record) + "\t" +
                    std::string(FaultKindName(fault.kind)) + "\t" + SjisToUtf8(fault.detail) + "\n";
        return text;
    }

    // GoogleTest makes a new fixture object for each test, so tests do not share this folder.
    TempFolder m_folder;
};

TEST_F(DatabaseCheckTest, EachDamageIsFoundWithItsFileRecordAndKind)
{
    // The undamaged image must have no faults first; otherwise a fault found below could not be
    // put down to its damage.
    ASSERT_TRUE(Check(ImageOfCsv(kHorses)).faults.empty());
    for (const Damage& damage : kDamages) {
        // Built again for each row so that damages do not add up.
        DatabaseImage image = ImageOfCsv(kHorses);
        damage.damage(image);
        const DatabaseCheck check = Check(image);
        // Looks for the expected fault among those found and does not ask for it to be the sole
        // one, since one changed link may upset more than one rule.
        const bool found = std::any_of(check.faults.begin(), check.faults.end(), [&](const DatabaseFault& fault) {
            return fault.file == damage.file && fault.record == damage.record && fault.kind == damage.kind;
        });
        EXPECT_TRUE(found) << damage.what << ": expected " << damage.file << " " << damage.record << " "
                           << FaultKindName(damage.kind) << ", found\n"
                           << Listed(check);
        // Even a file cut short counts as read: its damage belongs among the faults, not among the
        // unreadable files.
        EXPECT_TRUE(check.unreadable.empty()) << damage.what;
    }
}

TEST_F(DatabaseCheckTest, AnOwnAncestorNamesTheHorsesOfItsLoopInOrder)
{
    DatabaseImage image = ImageOfCsv(kHorses);
    Put16(B0(image), 1, L::kSireField, 3);  // alpha by bravo, bravo by alpha
    const DatabaseCheck check = Check(image);
    // Two horses are on the loop, but it is reported once, starting from alpha, the lower record.
    // The offspring ｱｲ and foal descend from the loop without being on it and get no fault of
    // their own.
    ASSERT_EQ(check.faults.size(), 1u) << Listed(check);
    EXPECT_EQ(SjisToUtf8(check.faults[0].detail), "\"alpha\" is its own ancestor: \"alpha\" -> sire \"bravo\" -> sire \"alpha\"");
}

TEST_F(DatabaseCheckTest, TheChainEndIsNoHorseWhereverItsNextNameLeadsAndWhateverItsName)
{
    // The builder's chain end leads to the unknown horse; another builder's
    // may lead to itself and bear another name that sorts after every name,
    // such as two bytes of 0xFC.
    for (const std::string_view name : {std::string_view("\xFE\xFF"), std::string_view("\xFC\xFC")}) {
        // As stored links, 0 names no record, 1 is the unknown horse and 7 is the chain end
        // itself, record 6. On a horse such as zulu a next name of 0 is a fault; on the chain end
        // none of the three is.
        for (const std::int16_t next : {std::int16_t{0}, std::int16_t{1}, std::int16_t{7}}) {
            DatabaseImage image = ImageOfCsv(kHorses);
            Put16(B0(image), 6, L::kNextByNameField, next);
            PutName(B0(image), 6, name);
            const DatabaseCheck check = Check(image);
            EXPECT_TRUE(check.faults.empty()) << next << "\n" << Listed(check);
        }
    }
}

// A horse whose first byte is damaged into one like the chain end's stays a
// horse: its name is a fault, wherever it stands on the chain.
TEST_F(DatabaseCheckTest, AHorseNamedLikeTheChainEndIsAHorseWithAFaultyName)
{
    const struct {
        const char* what;
        std::uint32_t record;
    } cases[] = {{"bravo, the last name before the chain end", 2}, {"abd, in the middle of the chain", 4}};
    for (const auto& c : cases) {
        DatabaseImage image = ImageOfCsv(kHorses);
        // Changes the first byte and leaves the length and the rest of the name, so the record
        // still has its links and its place on the chain.
        B0(image)[c.record * L::kRecordSize + L::kNameField] = '\xFD';
        const DatabaseCheck check = Check(image);
        const bool named = std::any_of(check.faults.begin(), check.faults.end(), [&](const DatabaseFault& fault) {
            return fault.file == "b0.pro" && fault.record == c.record && fault.kind == FaultKind::nameEncoding;
        });
        EXPECT_TRUE(named) << c.what << "\n" << Listed(check);
        WriteImage(image, m_folder / "dat");
        const CHorseDatabase database((m_folder / "dat").string());
        // The chain end must still be found at record 6, even when the record just before it bears
        // a name like the chain end's. Taking bravo for the end would drop a horse without a word.
        EXPECT_EQ(ChainEndRecord(database, Category::stallion), 6u) << c.what;
        // The dump leaves it out with a line saying so (and its offspring's
        // parent as unknown, with theirs).
        const DatabaseDump dump = DumpDatabase(database);
        ASSERT_FALSE(dump.problems.empty()) << c.what;
        EXPECT_EQ(dump.problems[0].horse, (HorseRef{Category::stallion, c.record})) << c.what;
    }
}

TEST_F(DatabaseCheckTest, TheSampleDatabaseIsClean)
{
    // The sample is read from a CSV whose path the build supplies, and goes through the same
    // builder as the small table.
    const DatabaseCheck check = Check(ImageOfCsv(ReadBytes(ZENKORA_SAMPLE_CSV)));
    EXPECT_TRUE(check.faults.empty()) << Listed(check);
    EXPECT_TRUE(check.unreadable.empty());
}

// データの点検 runs the check off the window's thread and stops it on close.
TEST_F(DatabaseCheckTest, AStopRequestEndsTheCheckBetweenItsPasses)
{
    WriteImage(ImageOfCsv(ReadBytes(ZENKORA_SAMPLE_CSV)), m_folder / "dat");
    const CHorseDatabase database((m_folder / "dat").string());
    int asked = 0;
    // The counter is raised before the comparison and so is never below 0: this run is never
    // stopped and merely counts how often the check asks.
    const DatabaseCheck unstopped = CheckDatabase(database, [&asked] { return ++asked < 0; });
    EXPECT_TRUE(unstopped.faults.empty()) << Listed(unstopped);
    ASSERT_GT(asked, 1);
    // Stops the check at each of its asks in turn. If it asked 4 times, the runs stop at asks 0,
    // 1, 2 and 3, and each must leave by throwing CStopped instead of returning a partial result.
    // This relies on the same database leading to the same asks every time.
    for (int stopAt = 0; stopAt < asked; ++stopAt) {
        int asks = 0;
        EXPECT_THROW(CheckDatabase(database, [&asks, stopAt] { return asks++ == stopAt; }), CStopped) << stopAt;
    }
}

TEST_F(DatabaseCheckTest, AFileThatCannotBeReadIsToldAndNothingElseChecked)
{
    WriteImage(ImageOfCsv(kHorses), m_folder / "dat");
    fs::remove(m_folder / "dat" / "a4.dat");
    // Opened after the file is removed, so that the database is met in that state from the start.
    const CHorseDatabase withoutIndex((m_folder / "dat").string());
    const DatabaseCheck check = CheckDatabase(withoutIndex);
    ASSERT_EQ(check.unreadable.size(), 1u);
    EXPECT_TRUE(check.unreadable[0].starts_with("a4.dat: ")) << check.unreadable[0];

    fs::remove(m_folder / "dat" / "b1.pro");
    const CHorseDatabase withoutRecords((m_folder / "dat").string());
    const DatabaseCheck none = CheckDatabase(withoutRecords);
    EXPECT_TRUE(none.faults.empty());
    // a4.dat is still missing too, yet b1.pro must come first in the list: an unreadable record
    // file is told ahead of an unreadable index file.
    EXPECT_TRUE(none.unreadable[0].starts_with("b1.pro: ")) << none.unreadable[0];
}

// The fuzz corpus's databases: six 16-bit lengths (0xFFFF for a missing
// file), then the files' bytes.
TEST_F(DatabaseCheckTest, TheFuzzCorpusDatabasesAreCheckedAtOnce)
{
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(ZENKORA_FUZZ_DATABASE_CORPUS)) {
        const std::string input = ReadBytes(entry.path());
        // Each input gets a folder of its own. In a shared one, a file left by an earlier input
        // could stand in for one that this input declares missing.
        const fs::path dat = m_folder.Path() / entry.path().filename() / "dat";
        fs::create_directories(dat);
        // The file bytes begin after the header of six lengths of 2 bytes each.
        std::size_t at = 12;
        // An input shorter than the header writes no files, and the check then runs on an empty
        // folder.
        for (int i = 0; i < 6 && input.size() >= 12; ++i) {
            // The low byte comes first, so 34 12 is 0x1234. The casts to unsigned char keep a byte
            // of 0x80 or more from turning negative and spoiling the combined value.
            const auto length = static_cast<std::size_t>(static_cast<unsigned char>(input[2 * i]) |
                                                         static_cast<unsigned char>(input[2 * i + 1]) << 8);
            if (length == 0xFFFF)
                continue;
            // The first three lengths belong to the record files, the last three to the index
            // files.
            const std::string_view name = i < 3 ? L::kRecordFileNames[i] : L::kIndexFileNames[i - 3];
            // substr shortens a length that runs past the end but throws when the start lies past
            // it, hence the min. With 20 bytes of input and lengths 5 and 10, the first file gets
            // bytes 12 to 16, the second the 3 that are left, and a third, starting at 27, is
            // written empty.
            WriteBytes(dat / name, input.substr(std::min(at, input.size()), length));
            at += length;
        }
        const CHorseDatabase database(dat.string());
        // What is found is printed and not compared: the test asks that the check comes back
        // without hanging or throwing, whatever the damage.
        const DatabaseCheck check = CheckDatabase(database);
        std::cout << entry.path().filename().string() << ": " << check.faults.size() << " faults, "
                  << check.unreadable.size() << " unreadable\n";
        ++checked;
    }
    // Without this, an empty corpus folder would let the test pass with nothing checked.
    EXPECT_GT(checked, 0);
}

}  // namespace
