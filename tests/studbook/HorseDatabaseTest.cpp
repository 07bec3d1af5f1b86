// The stud book as a value: decoded records, the children table against a
// comparison of every record's parent fields, records cut short, and readers
// on several threads at once.
#include "DocumentFixture.h"
#include "FileException.h"
#include "HorseDatabase.h"

#include <thread>

namespace {

// Writes record files into DataDir(), some through HorseDatabase, which takes parents by name, and
// some raw through WriteRecordFile, which takes the numbers as stored. Each test then opens a
// CHorseDatabase on the folder and checks what it answers. Three ways of naming a horse meet here:
// its offset in the file, its record index from 0, and the number it bears, which is what parent
// fields hold. The number need not match the index and need not be unique.
class HorseDatabaseTest : public DocumentTest {};

TEST_F(HorseDatabaseTest, RecordsDecodeTheirFieldsAndResolveTheirParents)
{
    HorseDatabase horses;
    horses.Add(0, "sire", {}, {}, 1990);
    horses.Add(1, "dam", {}, {}, 1991);
    const long foal = horses.Add(2, "foal", "sire", "dam", 2000);
    horses.Write(DataDir());
    const CHorseDatabase database(DataDir().string());

    const HorseRecord record = database.Record(HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(foal)));
    EXPECT_EQ(record.name, "foal");
    EXPECT_EQ(record.displayNumber, 2000);
    // Both parents bear number 2, each in its own file: the sire field is resolved among the
    // stallions and the dam field among the broodmares, so equal numbers do not clash.
    EXPECT_EQ(record.sireNumber, 2);
    EXPECT_EQ(record.damNumber, 2);
    EXPECT_EQ(database.StoredName(record.sire), "sire");
    EXPECT_EQ(database.StoredName(record.dam), "dam");
    EXPECT_EQ(database.Parents(record.horse), std::make_pair(record.sire, record.dam));
    // The way back from number to record index, which must lead to the record just read.
    EXPECT_EQ(database.RecordByNumber(Category::active, record.number), record.horse.record);
}

TEST_F(HorseDatabaseTest, ChildrenAreTheRecordsWhoseParentFieldHoldsTheNumber)
{
    // Numbers as stored, damaged ones too: two stallions numbered 2, one
    // numbered -3, and fields naming numbers that no record bears.
    WriteRecordFile(DataDir() / "b0.pro", {{1, "unknown"}, {2, "a"}, {2, "b", 2}, {-3, "c"}, {4, "d", -3, 0}});
    WriteRecordFile(DataDir() / "b1.pro", {{1, "unknown"}, {2, "m", 2, 9}, {3, "n", 0, 2}});
    WriteRecordFile(DataDir() / "b2.pro", {{1, "unknown"}, {2, "x", 2, 2}, {3, "y", 9, 3}, {4, "z", 2, 0}});
    const CHorseDatabase database(DataDir().string());

    for (Category parentFile : {Category::stallion, Category::broodmare}) {
        for (Category childFile : kCategories) {
            // -3 is borne by c and named as sire by d; 9 is borne by no record but named by m and
            // y; 100 is neither borne nor named.
            for (std::int16_t number : {-3, 0, 1, 2, 3, 9, 100}) {
                std::vector<std::uint16_t> compared;
                // Going up by index also fixes the order in which Children must list the records.
                for (std::uint32_t i = 0; i < database.RecordCount(childFile); ++i) {
                    const HorseRecord child = database.Record({childFile, i});
                    const std::int16_t field = parentFile == Category::stallion ? child.sireNumber : child.damNumber;
                    // A parent field of 0 means no parent, so asking for the children of 0 must
                    // give nothing, although many fields hold it.
                    if (number != 0 && field == number)
                        compared.push_back(static_cast<std::uint16_t>(i));
                }
                const std::span<const std::uint16_t> children = database.Children(parentFile, number, childFile);
                EXPECT_EQ(std::vector<std::uint16_t>(children.begin(), children.end()), compared)
                    << int(parentFile) << " " << int(childFile) << " " << number;
            }
        }
    }
    // x bears number 2 among the active horses, but parent fields point only to stallions and
    // broodmares, so an active horse has no children.
    EXPECT_TRUE(database.Children(Category::active, 2, Category::active).empty());
    const std::span<const std::uint16_t> ofA = database.ChildrenOf({Category::stallion, 1}, Category::active);
    // Record 1 is a, number 2. Among the active horses x (record 1) and z (record 3) have 2 in
    // their sire field; y has 9.
    EXPECT_EQ(std::vector<std::uint16_t>(ofA.begin(), ofA.end()), (std::vector<std::uint16_t>{1, 3}));
}

TEST_F(HorseDatabaseTest, ARecordCutShortReadsZerosAndAMissingFileThrowsNamingIt)
{
    // The third record keeps only its first 20 bytes. Its sire is encoded as 2, so the 0 read
    // below cannot have come from the field itself.
    WriteRecordFile(DataDir() / "b0.pro", {{1, "unknown"}, {2, "whole"}}, EncodeRecord({3, "cut", 2, 0}).substr(0, 20));
    WriteRecordFile(DataDir() / "b1.pro", {{1, "unknown"}});
    const CHorseDatabase database(DataDir().string());

    // Only whole records are counted, yet index 2 can still be read for the bytes that are there.
    EXPECT_EQ(database.RecordCount(Category::stallion), 2u);
    const HorseRecord cut = database.Record({Category::stallion, 2});
    EXPECT_EQ(cut.name, "cut");
    EXPECT_EQ(cut.sireNumber, 0);  // beyond the bytes held
    const HorseRecord beyond = database.Record({Category::stallion, 7});
    EXPECT_TRUE(beyond.name.empty());
    EXPECT_EQ(beyond.number, 0);

    // No active file was written. Opening the database does not throw for it: the error is kept,
    // and the exception comes with the first read of that file.
    EXPECT_FALSE(database.IsOpen(Category::active));
    EXPECT_NE(database.OpenError(Category::active), 0);
    try {
        database.Record({Category::active, 0});
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_NE(std::string(e.what()).find("b2.pro"), std::string::npos) << e.what();
    }
}

TEST_F(HorseDatabaseTest, SeveralThreadsReadOneDatabaseAtOnce)
{
    HorseDatabase horses;
    horses.Add(0, "sire");
    horses.Add(1, "dam");
    for (int i = 0; i < 500; ++i)
        horses.Add(2, "foal " + std::to_string(i), "sire", "dam");
    horses.Write(DataDir());
    const CHorseDatabase database(DataDir().string());

    auto readAll = [&database] {
        std::size_t found = 0;
        for (int round = 0; round < 20; ++round) {
            // Each round adds the 500 foals of the first stallion, so the children table is read
            // along with the records and parents.
            found += database.ChildrenOf({Category::stallion, 1}, Category::active).size();
            for (std::uint32_t i = 0; i < database.RecordCount(Category::active); ++i)
                found += database.Record({Category::active, i}).name.size() + database.Parents({Category::active, i}).first.record;
        }
        return found;
    };
    // The sum found by one thread is the measure for the others.
    const std::size_t alone = readAll();
    std::vector<std::size_t> results(4);
    std::vector<std::thread> threads;
    // t is captured by value because the loop goes on changing it while the threads run. Each
    // thread writes only its own element, and results is not resized after this point.
    for (std::size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] { results[t] = readAll(); });
    // The results may be read only after the joins, and destroying a thread that was not joined
    // would end the program.
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t result : results)
        EXPECT_EQ(result, alone);
}

}  // namespace
