/*
 * Reads fixed-size horse records from the files held in memory and turns the record numbers stored
 * in them into record indexes. The constructor opens the files and builds lookup tables; the
 * number, name-chain and child lookups then read those tables, while names and other fields come
 * straight from the record bytes. Index 0 serves both as the first record and as the answer when a
 * number finds nothing, so callers that must tell the two apart compare the stored number. Spans
 * and name views point into memory the database holds and must not outlive it.
 */
#include "HorseDatabase.h"

#include "WinPath.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

using namespace record_layout;

namespace {

// Records past the 32,767th cannot be reached by any record number.
constexpr std::uint32_t kReachableBytes = std::uint32_t{kMaxRecords} * kRecordSize;

// Stands in for a record wholly past the end of the file, so that reading one gives zero fields
// and an empty name instead of running off the buffer.
constexpr unsigned char kZeroRecord[kRecordSize] = {};

}  // namespace

CHorseDatabase::CHorseDatabase(std::string dataDir) : m_dataDir(std::move(dataDir))
{
    // A file that did not open still goes through the indexing, which gives it tables of zeros.
    // IndexChildren reads all the files, so it waits until the loop has opened them.
    for (Category category : kCategories) {
        CMemoryFile& file = m_files[CategoryIndex(category)];
        file.Open(DataFilePath(kRecordFileNames[CategoryIndex(category)]), kReachableBytes);
        if (file.IsOpen()) {
            const std::span<const unsigned char> held = file.Bytes();
            // The bytes after the last whole record: of 100 bytes, 80 are whole records and the
            // other 20 are copied, so that RecordBytes can hand out a buffer of its own for record
            // 2.
            const std::size_t whole = held.size() / kRecordSize * kRecordSize;
            std::copy(held.begin() + static_cast<std::ptrdiff_t>(whole), held.end(),
                      m_cutRecords[CategoryIndex(category)].begin());
        }
        IndexRecordNumbers(category);
    }
    IndexChildren();
}

std::string CHorseDatabase::DataFilePath(std::string_view fileName) const
{
    return m_dataDir + "\\" + std::string(fileName);
}

bool CHorseDatabase::HasDataFiles() const
{
    // The error_code overload makes a path that cannot be examined count as absent instead of
    // throwing. One file of either kind is enough.
    const auto present = [this](std::string_view name) {
        std::error_code ec;
        return std::filesystem::is_regular_file(MapWindowsPath(DataFilePath(name)), ec);
    };
    return std::any_of(std::begin(kRecordFileNames), std::end(kRecordFileNames), present) ||
           std::any_of(std::begin(kIndexFileNames), std::end(kIndexFileNames), present);
}

std::uint32_t CHorseDatabase::RecordCount(Category category) const
{
    // Rounds down, so a record cut short by the end of the file is not counted, though RecordBytes
    // still gives access to it.
    return File(category).GetLength() / kRecordSize;
}

const unsigned char* CHorseDatabase::RecordBytes(Category category, std::uint32_t record) const
{
    // Throws for a file that is not open, naming it.
    const std::span<const unsigned char> held = File(category).Bytes();
    // Widened to 64 bits so that a large record index cannot wrap round to an offset inside the
    // file.
    const std::uint64_t start = std::uint64_t{record} * kRecordSize;
    if (start + kRecordSize <= held.size())
        return held.data() + start;
    if (start < held.size())
        return m_cutRecords[CategoryIndex(category)].data();
    return kZeroRecord;
}

std::string_view CHorseDatabase::NameAt(Category category, std::uint32_t record) const
{
    const unsigned char* bytes = RecordBytes(category, record);
    // A damaged length byte may exceed the field; the cap keeps the view from running into the
    // fields beyond the name.
    const std::size_t length = std::min<std::size_t>(bytes[kNameLengthField], kNameFieldSize);
    return std::string_view(reinterpret_cast<const char*>(bytes + kNameField), length);
}

std::uint32_t CHorseDatabase::NextByName(Category category, std::uint32_t record) const
{
    const Table& next = m_nextByName[CategoryIndex(category)];
    // The table covers whole records only; a cut record or one past the end has its field read and
    // resolved here.
    if (record < next.size())
        return next[record];
    return RecordByNumber(category, Int16At(RecordBytes(category, record) + kNextByNameField));
}

std::optional<HorseRef> CHorseDatabase::HorseNumbered(Category category, long number) const
{
    const HorseRef horse{category, RecordByNumber(category, number)};
    // Index 0 is ambiguous. If record 0 bears 1, asking for 1 returns it, while asking for a 7
    // that no record bears also yields index 0, but 1 differs from 7 and the result is nullopt.
    // The size test keeps a number made up of padding zeros from passing as a stored one.
    if (horse.IsUnknown() && (HeldBytes(category) < sizeof(std::int16_t) || Number(horse) != number))
        return std::nullopt;
    return horse;
}

std::int16_t CHorseDatabase::Number(HorseRef horse) const
{
    return Int16At(RecordBytes(horse.category, horse.record) + kNumberField);
}

HorseRecord CHorseDatabase::Record(HorseRef horse) const
{
    const unsigned char* bytes = RecordBytes(horse.category, horse.record);
    HorseRecord record;
    record.horse = horse;
    record.number = Int16At(bytes + kNumberField);
    record.name = NameAt(horse.category, horse.record);
    record.sireNumber = Int16At(bytes + kSireField);
    record.damNumber = Int16At(bytes + kDamField);
    // The parent's file follows from the field, not from the child's category. An unresolved
    // number gives record 0, so the raw number is kept beside it to show what was stored.
    record.sire = {Category::stallion, RecordByNumber(Category::stallion, record.sireNumber)};
    record.dam = {Category::broodmare, RecordByNumber(Category::broodmare, record.damNumber)};
    record.nextByNameNumber = Int16At(bytes + kNextByNameField);
    record.nextByName = NextByName(horse.category, horse.record);
    record.displayNumber = Int16At(bytes + kDisplayNumberField);
    return record;
}

std::pair<HorseRef, HorseRef> CHorseDatabase::Parents(HorseRef horse) const
{
    const unsigned char* bytes = RecordBytes(horse.category, horse.record);
    return {{Category::stallion, RecordByNumber(Category::stallion, Int16At(bytes + kSireField))},
            {Category::broodmare, RecordByNumber(Category::broodmare, Int16At(bytes + kDamField))}};
}

std::uint32_t CHorseDatabase::RecordByNumber(Category category, long number) const
{
    const std::uint32_t count = RecordCount(category);
    if (number < 1 || number > kMaxRecords || count == 0)
        return 0;
    return m_recordByNumber[CategoryIndex(category)][static_cast<std::size_t>(number)];
}

void CHorseDatabase::IndexRecordNumbers(Category category)
{
    Table& table = m_recordByNumber[CategoryIndex(category)];
    Table& next = m_nextByName[CategoryIndex(category)];
    table.assign(kMaxRecords + 1, 0);
    if (!IsOpen(category))
        return;
    const std::uint32_t count = RecordCount(category);
    // The search goes down from index number - 1, so the record bearing n at
    // the highest index below n is the answer; later duplicates overwrite
    // earlier ones, and a record at an index of n or above is never found.
    const unsigned char* bytes = File(category).Bytes().data();
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int16_t number = Int16At(bytes + i * kRecordSize + kNumberField);
        // With 3 borne at indexes 1, 2 and 3, the entry becomes 1, then 2, and index 3 is passed
        // over because it is not below 3.
        if (number > 0 && i < static_cast<std::uint32_t>(number))
            table[static_cast<std::size_t>(number)] = static_cast<std::uint16_t>(i);
    }
    next.resize(count);
    // Needs a second pass, since a record may name a later one as its next and the number table
    // must be complete first.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int16_t number = Int16At(bytes + i * kRecordSize + kNextByNameField);
        next[i] = number > 0 ? table[static_cast<std::size_t>(number)] : 0;
    }
}

void CHorseDatabase::IndexChildren()
{
    // A counting sort of each file's records by the record number in one
    // parent field: two passes over the file, no list per parent. Counted at
    // v + 2, the prefix sums leave the start of v at v + 1; placing moves it
    // to v + 1's start, so that v's children run from first[v] to first[v + 1].
    // A field is keyed by its 16 bits, so that a damaged parent numbered
    // below 0 finds the records that name it, as a comparison of the fields
    // would; 0 is "no parent recorded" and left out.
    constexpr std::size_t kValues = std::size_t{1} << 16;
    for (int parent = 0; parent < 2; ++parent) {
        const std::uint32_t field = parent == 0 ? kSireField : kDamField;
        for (Category child : kCategories) {
            ChildrenTable& table = m_children[parent][CategoryIndex(child)];
            // Sized before the open check, so that Children finds an empty range for a closed
            // file. The highest key, 65,535, counts at 65,537, the last entry.
            table.first.assign(kValues + 2, 0);
            if (!IsOpen(child))
                continue;
            const std::uint32_t count = RecordCount(child);
            const unsigned char* bytes = File(child).Bytes().data();
            auto valueAt = [&](std::uint32_t i) {
                return static_cast<std::uint16_t>(Int16At(bytes + i * kRecordSize + field));
            };
            for (std::uint32_t i = 0; i < count; ++i)
                if (const std::uint16_t v = valueAt(i); v != 0)
                    ++table.first[std::size_t{v} + 2];
            for (std::size_t v = 2; v < table.first.size(); ++v)
                table.first[v] = static_cast<std::uint16_t>(table.first[v] + table.first[v - 1]);
            table.records.resize(table.first.back());
            // With fields 0, 5, 7, 5 the starts are 0 for key 5 and 2 for key 7; placing gives 1,
            // 3, 2, and first[5] to first[6] then spans 0 to 2, records 1 and 3. Going upwards
            // keeps siblings in record order.
            for (std::uint32_t i = 0; i < count; ++i)
                if (const std::uint16_t v = valueAt(i); v != 0)
                    table.records[table.first[std::size_t{v} + 1]++] = static_cast<std::uint16_t>(i);
        }
    }
}

std::span<const std::uint16_t> CHorseDatabase::Children(Category parentFile, std::int16_t number,
                                                        Category childFile) const
{
    // Parent fields name only stallions and broodmares, so an active horse has no children; the
    // return also keeps its index out of m_children, which has just two parent rows.
    if (number == 0 || parentFile == Category::active)
        return {};
    const ChildrenTable& table = m_children[CategoryIndex(parentFile)][CategoryIndex(childFile)];
    const std::size_t v = static_cast<std::uint16_t>(number);
    return std::span<const std::uint16_t>(table.records).subspan(table.first[v], table.first[v + 1] - table.first[v]);
}

std::span<const std::uint16_t> CHorseDatabase::ChildrenOf(HorseRef parent, Category childFile) const
{
    // The match is by stored number, not by index: two records of one file bearing the same number
    // get the same children, even the one that RecordByNumber would not find.
    return Children(parent.category, Record(parent).number, childFile);
}
