/*
 * Checks the record files and name indexes of an open database and gathers what it finds as
 * faults, sorted by file and record. The chain ends are found first, because the checks of names,
 * parents and chains must all know which records are no horses. Each file is then checked by
 * itself, after that the ancestor loops that can run across files, and last the name chains, which
 * are walked from the index slots as a lookup would walk them. Results collect in one checker
 * object, made anew for each check. The search for a chain end is also offered by itself, to
 * callers that need no full check.
 */
#include "DatabaseCheck.h"

#include "AncestorLoops.h"
#include "BinaryFile.h"
#include "ShiftJis.h"
#include "WholeFile.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace record_layout;

namespace {

constexpr std::uint32_t kIndexBytes = kIndexSlotCount * kIndexSlotSize;
// U+FFFD in UTF-8, which a conversion puts in place of a code that has no character.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::string Number(long value)
{
    return std::to_string(value);
}

// The slot of a name's first byte, or -1 for a letter or kana that has none.
int SlotOfName(std::string_view name)
{
    const unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    if (CharClass(first) >= 2)
        return kOtherNamesSlot;
    // The 26 small letters and the 45 half-width kana from 0xB1 to 0xDD have a slot each, 71 in
    // all; the slot of the other names makes 72. Other initials of the letter and kana classes
    // fall through to -1.
    if ((first >= 'a' && first <= 'z') || (first >= 0xB1 && first <= 0xDD))
        return IndexSlotOf(first);
    return -1;
}

bool IsLetterOrKana(std::string_view name)
{
    // Wider than having a slot: a name may count as a letter or kana name here and still get -1
    // from SlotOfName.
    return !name.empty() && CharClass(static_cast<unsigned char>(name[0])) <= 1;
}

// Whether names are Shift-JIS text: no control byte, no byte that begins or
// continues no character of code page 932, and no double-byte code that the
// code page leaves unassigned. Each code is converted once and remembered.
class CShiftJisCodes {
public:
    bool IsText(std::string_view name)
    {
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto b = static_cast<unsigned char>(name[i]);
            if (b < 0x20 || b == 0x7F || b == 0x80 || b == 0xA0 || b >= 0xFD)
                return false;
            if (!IsSjisLeadByte(b))
                continue;
            // Moves on to the trail byte, so that the loop does not judge it again as a character
            // of its own. A lead byte at the very end is half a character.
            if (++i == name.size())
                return false;
            const auto trail = static_cast<unsigned char>(name[i]);
            if (!IsSjisTrailByte(trail) || !IsAssigned(name.substr(i - 1, 2)))
                return false;
        }
        return true;
    }

private:
    enum class Code : std::uint8_t { unseen, assigned, unassigned };
    bool IsAssigned(std::string_view pair)
    {
        // Lead and trail byte together form the index: 0x82 0xA0 is entry 0x82A0. The table has an
        // entry for each of the 65,536 pairs, so no range check is needed.
        Code& code = m_codes[static_cast<unsigned char>(pair[0]) << 8 | static_cast<unsigned char>(pair[1])];
        if (code == Code::unseen)
            code = SjisToUtf8(pair).find(kReplacementCharacter) == std::string::npos ? Code::assigned
                                                                                      : Code::unassigned;
        return code == Code::assigned;
    }
    std::vector<Code> m_codes = std::vector<Code>(0x10000, Code::unseen);
};

// Names compared as a lookup compares them: byte by byte as unsigned, the
// shorter as if blanks followed it.
int ComparePadded(std::string_view a, std::string_view b)
{
    // Running to the longer length makes "ab" equal to "ab" with blanks after it, while "ab" sorts
    // before "abc" because a blank is less than "c".
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
        const auto y = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// Whether a lookup of key stops at the name: the name, padded, sorts after
// key in key's first bytes.
bool SortsAfter(std::string_view name, std::string_view key)
{
    // Only as many bytes as the key has are compared: "ac" sorts after the key "ab", but "abc"
    // does not, although ComparePadded puts it after "ab".
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto x = i < name.size() ? static_cast<unsigned char>(name[i]) : ' ';
        const auto k = static_cast<unsigned char>(key[i]);
        if (x != k)
            return x > k;
    }
    return false;
}

// The first record of each name, for a file's records in order: a table of
// open addressing, since a file holds up to 32,767 names and the check must
// stay quick.
class CFirstNamed {
public:
    // At least twice as many places as names, rounded up to a power of two: 100 names get 256. The
    // table stays at most half full as long as Add is called no more than count times, and the
    // search in Add relies on that to end.
    explicit CFirstNamed(std::size_t count) : m_records(std::bit_ceil(std::max<std::size_t>(count * 2, 16)), kFree) {}
    // The record that bore name first, or record itself.
    template <class NameOf>
    std::uint32_t Add(std::string_view name, std::uint32_t record, NameOf nameOf)
    {
        // The size is a power of two, so this mask wraps a slot number round without a division.
        const std::size_t mask = m_records.size() - 1;
        // Tries one place after another from the hash until it meets the same name or a free
        // place.
        for (std::size_t slot = std::hash<std::string_view>{}(name) & mask;; slot = (slot + 1) & mask) {
            if (m_records[slot] == kFree) {
                m_records[slot] = record;
                return record;
            }
            // The table holds record numbers and no names, so nameOf must give the name of a
            // record of the same file that Add was given before.
            if (nameOf(m_records[slot]) == name)
                return m_records[slot];
        }
    }

private:
    static constexpr std::uint32_t kFree = 0xFFFFFFFF;
    std::vector<std::uint32_t> m_records;
};

class CDatabaseChecker {
public:
    explicit CDatabaseChecker(const CHorseDatabase& database) : m_database(database) {}

    DatabaseCheck Run(const StopRequest& stop)
    {
        // One file that is not open ends the whole check, since the files refer to each other: a
        // horse's parents stand in other files than its own may be.
        for (Category category : kCategories)
            if (!m_database.IsOpen(category))
                m_result.unreadable.push_back(std::string(kRecordFileNames[CategoryIndex(category)]) + ": " +
                                              FileErrorText(m_database.OpenError(category)));
        // Asked only once every file is known to be open, so that a file gets one reason and not
        // two.
        if (m_result.unreadable.empty())
            if (const std::optional<Category> empty = FileWithoutRecords(m_database, kCategories))
                m_result.unreadable.push_back(std::string(kRecordFileNames[CategoryIndex(*empty)]) + ": " +
                                              NoWholeRecordReason(m_database, *empty));
        // The result is moved out here and at the end, so a checker serves for one run.
        if (!m_result.unreadable.empty())
            return std::move(m_result);
        const ChainEnds ends(m_database);
        // Done for all files before the first check, because CheckParents looks into the parents'
        // files and not only into the one being checked.
        for (Category category : kCategories) {
            m_chainEnd[CategoryIndex(category)] = ends.records[CategoryIndex(category)];
            std::vector<bool>& horses = m_isHorse[CategoryIndex(category)];
            horses.assign(m_database.RecordCount(category), true);
            // Record 0 is the unknown horse. It exists in each file, since files without a whole
            // record have ended the run above.
            horses[0] = false;
            // A chain end of 0 means that none was found, and then no further record is left out.
            if (m_chainEnd[CategoryIndex(category)] != 0)
                horses[m_chainEnd[CategoryIndex(category)]] = false;
        }
        for (Category category : kCategories) {
            // A stop is noticed between files and between stages, not inside a check.
            ThrowIfStopped(stop);
            CheckFileSize(category);
            CheckNumbers(category);
            CheckNames(category);
            CheckParents(category);
        }
        ThrowIfStopped(stop);
        CheckAncestorLoops();
        ThrowIfStopped(stop);
        for (Category category : kCategories)
            CheckNameChains(category);
        // Record files come first and index files after them, each group in category order, then
        // by record or slot. The sort is stable, so several faults of one record keep the order in
        // which the checks found them.
        std::stable_sort(m_result.faults.begin(), m_result.faults.end(),
                         [](const DatabaseFault& a, const DatabaseFault& b) {
                             const auto order = [](std::string_view file) {
                                 for (int i = 0; i < 3; ++i)
                                     if (file == kRecordFileNames[i])
                                         return i;
                                 for (int i = 0; i < 3; ++i)
                                     if (file == kIndexFileNames[i])
                                         return 3 + i;
                                 return 6;
                             };
                             return std::pair(order(a.file), a.record) < std::pair(order(b.file), b.record);
                         });
        return std::move(m_result);
    }

private:
    void Fault(Category category, std::uint32_t record, FaultKind kind, std::string detail)
    {
        // Reads the record's own number from its bytes, so the record must lie within the file;
        // faults about places past the end go through FileFault, which gives 0 instead.
        m_result.faults.push_back({kRecordFileNames[CategoryIndex(category)], record,
                                   Int16At(Bytes(category, record) + kNumberField), kind, std::move(detail)});
    }
    void FileFault(Category category, std::uint32_t record, FaultKind kind, std::string detail)
    {
        m_result.faults.push_back({kRecordFileNames[CategoryIndex(category)], record, 0, kind, std::move(detail)});
    }
    void SlotFault(std::string_view file, std::uint32_t slot, FaultKind kind, std::string detail)
    {
        // The slot stands in for both the record and its number, since an index slot has no number
        // of its own.
        m_result.faults.push_back({file, slot, static_cast<long>(slot), kind, std::move(detail)});
    }
    std::string_view Name(Category category, std::uint32_t record) const
    {
        return m_database.StoredName({category, record});
    }
    std::string Described(Category category, std::uint32_t record) const
    {
        return "record " + RecordNumberText(m_database, {category, record}) + " " + Quoted(Name(category, record));
    }
    static std::string Offset(std::uint32_t record) { return "offset " + Number(record * kRecordSize); }
    const unsigned char* Bytes(Category category, std::uint32_t record) const
    {
        // Does no range check: the record must be below RecordCount, so kNoRecord must be sorted
        // out before a call.
        return m_database.HeldFileBytes(category).data() + std::size_t{record} * kRecordSize;
    }
    bool Bears(Category category, std::uint32_t record, std::int16_t number) const
    {
        // The range is tested before the bytes are read. Asked about record 0, this tells a number
        // that the unknown horse bears from one that no record bears, as RecordByNumber gives 0
        // for both.
        return record < m_database.RecordCount(category) && Int16At(Bytes(category, record) + kNumberField) == number;
    }
    // A record that is no horse: the chain end, or a name like it.
    bool IsHorse(Category category, std::uint32_t record) const
    {
        const std::vector<bool>& horses = m_isHorse[CategoryIndex(category)];
        // The length is tested first, so a record past the end is simply no horse.
        return record < horses.size() && horses[record];
    }

    void CheckFileSize(Category category)
    {
        // Opens the file again to get its full length, as the record count tells nothing of a
        // remainder.
        CBinaryFile file;
        if (!file.Open(m_database.DataFilePath(kRecordFileNames[CategoryIndex(category)])))
            return;
        const std::uint64_t length = file.GetLength();
        const std::uint64_t records = length / kRecordSize;
        // The fault is placed at the record that is cut short: ten whole records and 7 more bytes
        // give record 10 and a remainder of 7.
        if (length % kRecordSize != 0)
            FileFault(category, static_cast<std::uint32_t>(records), FaultKind::fileSize,
                  "the file is " + Number(static_cast<long>(length)) + " bytes, not a whole number of " +
                      Number(kRecordSize) + "-byte records: its last " + Number(static_cast<long>(length % kRecordSize)) +
                      " bytes are a record cut short");
        // Record numbers are signed 16-bit values and end at 32,767. A file of 32,770 records gets
        // one fault, for the 3 beyond that, and not one for each.
        if (records > static_cast<std::uint64_t>(kMaxRecords))
            FileFault(category, kMaxRecords, FaultKind::pastLastRecord,
                  Number(static_cast<long>(records - kMaxRecords)) +
                      " records past the 32,767th, which no record number reaches");
    }

    void CheckNumbers(Category category)
    {
        // Indexed by the record number itself, with -1 for a number not met yet; the extra entry
        // makes room for 32,767.
        std::vector<std::int32_t> firstBearer(kMaxRecords + 1, -1);
        const std::uint32_t count = m_database.RecordCount(category);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::int16_t number = Int16At(Bytes(category, i) + kNumberField);
            // Must come before the number is used as an index below. Record 0, the unknown horse,
            // may have such a number without a fault.
            if (number <= 0) {
                if (i != 0)
                    Fault(category, i, FaultKind::recordNumber,
                          "record number " + Number(number) + " at " + Offset(i) +
                              ": no lookup reaches a number of 0 or below");
                continue;
            }
            // Number 5 passes at record 4 or any earlier one, as gaps in the numbering shift
            // records forward; at record 5 or later it lies beyond the start of the search.
            if (i >= static_cast<std::uint32_t>(number))
                Fault(category, i, FaultKind::recordNumber,
                      "record number " + Number(number) + " stands at " + Offset(i) + ": the search for it starts at " +
                          Offset(static_cast<std::uint32_t>(number - 1)) + " and never reaches it");
            // The entry keeps the lowest record that bears the number, and later ones are all
            // reported against it: three records with number 9 give two faults.
            std::int32_t& first = firstBearer[static_cast<std::size_t>(number)];
            if (first >= 0)
                Fault(category, i, FaultKind::duplicateNumber,
                      "record number " + Number(number) + " at " + Offset(i) + " is also borne by the record at " +
                          Offset(static_cast<std::uint32_t>(first)) + ", which --number finds");
            else
                first = static_cast<std::int32_t>(i);
        }
    }

    void CheckNames(Category category)
    {
        const std::uint32_t count = m_database.RecordCount(category);
        std::vector<std::uint32_t> byName;
        byName.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string_view name = Name(category, i);
            // The unknown horse has its name's length and encoding checked as well, but is kept
            // out of the search for duplicates; the chain end is passed over altogether.
            if (i != 0 && !IsHorse(category, i))
                continue;
            // The length byte is taken as stored, so that a value above the field's 25 bytes shows
            // up here.
            const unsigned length = Bytes(category, i)[kNameLengthField];
            if (length > kNameFieldSize)
                Fault(category, i, FaultKind::nameLength,
                      "name length " + Number(length) + ", more than the 25 bytes of the name field");
            else if (length == 0)
                Fault(category, i, FaultKind::nameLength, "an empty name");
            if (!name.empty() && !m_codes.IsText(name))
                Fault(category, i, FaultKind::nameEncoding, "the name " + Quoted(name) + " is not Shift-JIS text");
            if (i != 0)
                byName.push_back(i);
        }
        // The list is complete by now, so the table gets its final size at once and does not have
        // to grow.
        CFirstNamed firstNamed(byName.size());
        for (const std::uint32_t i : byName) {
            const std::string_view name = Name(category, i);
            // Empty names were reported above; here they would all count as duplicates of one
            // another.
            if (name.empty())
                continue;
            // Gives back i itself when the name is new. With three records of one name, the second
            // and the third are both reported against the first.
            const std::uint32_t first = firstNamed.Add(name, i, [&](std::uint32_t r) { return Name(category, r); });
            if (first != i)
                Fault(category, i, FaultKind::duplicateName,
                      "the name " + Quoted(name) + " is also the name of record " +
                          RecordNumberText(m_database, {category, first}));
        }
    }

    void CheckParents(Category category)
    {
        const std::uint32_t count = m_database.RecordCount(category);
        for (std::uint32_t i = 1; i < count; ++i) {
            if (!IsHorse(category, i))
                continue;
            const unsigned char* bytes = Bytes(category, i);
            const auto [sire, dam] = m_database.Parents({category, i});
            const auto check = [&](std::int16_t field, HorseRef parent, const char* role) {
                // A field of 0 states no parent and is no fault.
                if (field == 0)
                    return;
                const std::string_view file = kRecordFileNames[CategoryIndex(parent.category)];
                // An unknown parent may mean two things: the number belongs to the unknown horse
                // itself, which is allowed, or no record bears it, which is the fault.
                if (parent.IsUnknown() && !Bears(parent.category, 0, field))
                    Fault(category, i, FaultKind::unknownParent,
                          std::string(role) + " field " + Number(field) + " names no record of " + std::string(file));
                else if (!parent.IsUnknown() && !IsHorse(parent.category, parent.record))
                    Fault(category, i, FaultKind::unknownParent,
                          std::string(role) + " field " + Number(field) + " names the chain end of " +
                              std::string(file) + ", which is no horse");
            };
            check(Int16At(bytes + kSireField), sire, "the sire");
            check(Int16At(bytes + kDamField), dam, "the dam");
        }
    }

    void CheckAncestorLoops()
    {
        for (const std::vector<HorseRef>& loop : FindAncestorLoops(m_database)) {
            std::string detail = Quoted(Name(loop[0].category, loop[0].record)) + " is its own ancestor: ";
            // Runs one step past the end and wraps round, so that the text closes the loop: for
            // two horses A and B it names A, B and A again.
            for (std::size_t k = 0; k <= loop.size(); ++k) {
                const HorseRef horse = loop[k % loop.size()];
                // The word goes by the horse arrived at: a stallion is the sire of the one named
                // before it, any other the dam.
                if (k > 0)
                    detail += horse.category == Category::stallion ? " -> sire " : " -> dam ";
                detail += Quoted(Name(horse.category, horse.record));
            }
            Fault(loop[0].category, loop[0].record, FaultKind::ownAncestor, std::move(detail));
        }
    }

    // The 72 slots as stored, zeros past the end of the file; nullopt when
    // the file cannot be read.
    std::optional<std::array<unsigned char, kIndexBytes>> ReadSlots(Category category)
    {
        const std::string_view fileName = kIndexFileNames[CategoryIndex(category)];
        CBinaryFile index;
        if (!index.Open(m_database.DataFilePath(fileName))) {
            // An index that cannot be opened is noted as unreadable, and the caller leaves out the
            // chain check of that one file; the others go on.
            m_result.unreadable.push_back(std::string(fileName) + ": " + FileErrorText(index.Error()));
            return std::nullopt;
        }
        // Zeros stand for what a short file lacks, and a slot whose number is 0 counts as empty
        // later on.
        std::array<unsigned char, kIndexBytes> slots{};
        const std::uint32_t length = index.GetLength();
        index.Seek(0);
        const std::uint32_t read = index.Read(slots.data(), kIndexBytes);
        // Whole slots read give the first incomplete one: ten slots and half of another put the
        // fault at slot 10.
        if (length < kIndexBytes)
            m_result.faults.push_back({fileName, read / kIndexSlotSize, 0, FaultKind::fileSize,
                                       "the file is " + Number(length) + " bytes, shorter than its " +
                                           Number(kIndexSlotCount) + " slots of " + Number(kIndexSlotSize) +
                                           " bytes: lookups of the names of the missing slots fail"});
        return slots;
    }

    // The heads of the slots: the record each names, 0 for none.
    std::array<std::uint32_t, kIndexSlotCount> SlotHeads(Category category,
                                                         const std::array<unsigned char, kIndexBytes>& slots)
    {
        const std::string_view fileName = kIndexFileNames[CategoryIndex(category)];
        const auto slotFault = [&](int slot, std::string detail) {
            SlotFault(fileName, static_cast<std::uint32_t>(slot), FaultKind::indexSlot,
                      "slot " + Number(slot) + ": " + std::move(detail));
        };
        // A slot that fails one of the tests below keeps 0, so no walk starts from a head that a
        // lookup could not use.
        std::array<std::uint32_t, kIndexSlotCount> heads{};
        for (int slot = 0; slot < kIndexSlotCount; ++slot) {
            const unsigned char* bytes = slots.data() + slot * kIndexSlotSize;
            const std::int16_t number = Int16At(bytes);
            if (number == 0)
                continue;
            const std::uint32_t head = m_database.RecordByNumber(category, number);
            // A result of 0 covers both a number without a record and the unknown horse's own
            // number, and neither can head a chain.
            if (head == 0) {
                slotFault(slot, "the head " + Number(number) + " names no record of " +
                                    std::string(kRecordFileNames[CategoryIndex(category)]));
                continue;
            }
            // A lookup starts at the head of its initial, so a head with another initial would put
            // it in the wrong part of the chain.
            if (SlotOfName(Name(category, head)) != slot) {
                slotFault(slot, "the head " + Number(number) + " is " + Described(category, head) +
                                    ", which does not begin with the slot's initial");
                continue;
            }
            // The lookup reads only the first byte of the slot's own name.
            const std::string_view slotName(reinterpret_cast<const char*>(bytes + kNameField),
                                            std::min<std::size_t>(bytes[kNameLengthField], kNameFieldSize));
            // The length is tested as well as the initial, so that an empty slot name is refused
            // whatever slot its missing first byte would give.
            if (SlotOfName(slotName) != slot || bytes[kNameLengthField] == 0) {
                slotFault(slot, "the slot's name " + Quoted(slotName) +
                                    " does not begin with its initial, so lookups of the initial find nothing");
                continue;
            }
            heads[static_cast<std::size_t>(slot)] = head;
        }
        return heads;
    }

    void CheckNameChains(Category category)
    {
        const std::optional<std::array<unsigned char, kIndexBytes>> slots = ReadSlots(category);
        if (!slots)
            return;
        const std::array<std::uint32_t, kIndexSlotCount> heads = SlotHeads(category, *slots);
        const std::uint32_t count = m_database.RecordCount(category);
        // Empty slots set the mark of record 0 too, which does no harm: a walk ends at record 0
        // before it looks at the mark.
        std::vector<bool> isHead(count, false);
        for (const std::uint32_t head : heads)
            if (head < count)
                isHead[head] = true;
        // By record, the walk that reached it first (0 for none); a walk that
        // meets its own number again has met a loop.
        std::vector<std::uint16_t> walkOf(count, 0);
        // The next by name of every record, read in file order first: the
        // walks then jump about the file only for the names.
        m_next.resize(count);
        const unsigned char* bytes = m_database.HeldFileBytes(category).data();
        for (std::uint32_t i = 0; i < count; ++i) {
            // Three cases are told apart: a record found, record 0 when the field is 0 or holds
            // the unknown horse's number, and kNoRecord when the number leads nowhere. Step
            // reports the last as a fault, while record 0 is judged by the walk.
            const std::int16_t next = Int16At(bytes + std::size_t{i} * kRecordSize + kNextByNameField);
            const std::uint32_t record = m_database.RecordByNumber(category, next);
            m_next[i] = record != 0 || next == 0 || Bears(category, 0, next) ? record : kNoRecord;
        }
        // Raised before each walk, so the first is 1 and 0 stays free for records that no walk has
        // reached.
        std::uint16_t walk = 0;
        for (int slot = 0; slot < kOtherNamesSlot; ++slot)
            if (heads[static_cast<std::size_t>(slot)] != 0)
                WalkLetterChain(category, heads[static_cast<std::size_t>(slot)], ++walk, isHead, walkOf);
        // Comes after the letter walks and follows rules of its own, as these names stand in no
        // order.
        if (heads[kOtherNamesSlot] != 0)
            WalkOtherChain(category, heads[kOtherNamesSlot], ++walk, walkOf);

        // By slot, the horse whose name a lookup of the initial must meet
        // first: the smallest of the initial (any of the unordered others).
        std::array<std::uint32_t, kIndexSlotCount> firstOfInitial{};
        // Runs after all the walks, since a record counts as left out only when none of them has
        // reached it.
        for (std::uint32_t i = 1; i < count; ++i) {
            if (!IsHorse(category, i))
                continue;
            const int slot = SlotOfName(Name(category, i));
            if (slot < 0)
                continue;  // no slot: no lookup finds it, wherever it stands
            std::uint32_t& first = firstOfInitial[static_cast<std::size_t>(slot)];
            // Among the other names the first in file order is kept, which serves only to show
            // that the slot should not be empty.
            if (first == 0 || (slot != kOtherNamesSlot && ComparePadded(Name(category, i), Name(category, first)) < 0))
                first = i;
            if (walkOf[i] == 0)
                Fault(category, i, FaultKind::chainSkip,
                      Quoted(Name(category, i)) + " is on no name chain that a lookup walks");
        }
        const std::string_view fileName = kIndexFileNames[CategoryIndex(category)];
        for (int slot = 0; slot < kIndexSlotCount; ++slot) {
            const auto s = static_cast<std::size_t>(slot);
            // The stored number is used here and not heads, so a slot whose head was refused above
            // is not called empty as well. With a head "bc" and a smallest name "ba", the lookup
            // starts behind "ba", which the second test reports.
            const std::int16_t stored = Int16At(slots->data() + slot * kIndexSlotSize);
            if (stored == 0 && firstOfInitial[s] != 0)
                SlotFault(fileName, static_cast<std::uint32_t>(slot), FaultKind::indexSlot,
                          "slot " + Number(slot) + " is empty, though " + Described(category, firstOfInitial[s]) +
                              " begins with its initial");
            else if (slot != kOtherNamesSlot && heads[s] != 0 && firstOfInitial[s] != 0 &&
                     ComparePadded(Name(category, firstOfInitial[s]), Name(category, heads[s])) < 0)
                SlotFault(fileName, static_cast<std::uint32_t>(slot), FaultKind::indexSlot,
                          "slot " + Number(slot) + ": the head is " + Described(category, heads[s]) + ", but " +
                              Described(category, firstOfInitial[s]) + " sorts before it and is never found");
        }
    }

    // The walk of the lookups of letters and kana, from one slot's head: in
    // ascending order to a chain end.
    void WalkLetterChain(Category category, std::uint32_t record, std::uint16_t walk, const std::vector<bool>& isHead,
                         std::vector<std::uint16_t>& walkOf)
    {
        // Sets the place read ahead for this walk; Step relies on it, so it must come before the
        // loop.
        StartWalk(record);
        std::string_view greatest;  // the greatest name since the last head
        std::uint32_t greatestRecord = 0;
        std::uint32_t previous = 0;
        for (;;) {
            const std::string_view name = Name(category, record);
            // Tested before anything else, because the chain end's name is no letter's or kana's
            // and would be reported as out of place below. Without a known chain end m_chainEnd is
            // 0, and the walk goes on until another test ends it.
            if (record != 0 && record == m_chainEnd[CategoryIndex(category)])
                return;
            // The walk starts at a real record, so previous has been set by the time record 0 can
            // be reached.
            if (record == 0) {
                Fault(category, previous, FaultKind::chainEnd,
                      "the letter-and-kana chain leads from " + Described(category, previous) +
                          " to the unknown horse, not to a chain end");
                return;
            }
            // Must be tested before the next condition, which would take the walk's own mark for
            // that of an earlier slot and miss the loop.
            if (walkOf[record] == walk) {
                Fault(category, previous, FaultKind::chainLoop,
                      "the name chain leads from " + Described(category, previous) + " back to " +
                          Described(category, record));
                return;
            }
            // On a sound chain the first walk runs through all the initials to the end, and each
            // later one stops here at its own head. The rest has been checked already and would
            // give the same faults twice.
            if (walkOf[record] != 0)
                return;  // on the chain of an earlier slot's walk from here on
            walkOf[record] = walk;
            // A lookup of this initial starts here, so greater names that stand before this head
            // cannot stop it.
            if (isHead[record])
                greatestRecord = 0;
            if (!IsLetterOrKana(name)) {
                Fault(category, record, FaultKind::chainOrder,
                      Quoted(name) + " begins with neither a letter nor a kana but stands on their chain");
            } else {
                // Compared with the greatest name and not with the one just before: after the head
                // "ada", both "abe" and "abo" are faults, although "abo" rightly follows "abe".
                if (greatestRecord != 0 && SortsAfter(greatest, name))
                    Fault(category, record, FaultKind::chainOrder,
                          Quoted(name) + " comes after " + Described(category, greatestRecord) +
                              ", where a lookup of it stops");
                // Misplaced smaller names leave the greatest as it is, and a name that is no
                // letter's or kana's does not get this far.
                if (greatestRecord == 0 || ComparePadded(name, greatest) > 0) {
                    greatest = name;
                    greatestRecord = record;
                }
            }
            previous = record;
            if (!Step(category, record))
                return;
        }
    }

    // Moves record on to the next by name; false, with the fault, when its
    // number names no record (a next of 0 leads to the unknown horse).
    void StartWalk(std::uint32_t record)
    {
        // Goes up to eight records forward. The count bounds this even in a loop, and it stops
        // early where the chain leads nowhere.
        m_ahead = record;
        for (int step = 0; step < kStepsAhead && m_ahead != kNoRecord; ++step)
            m_ahead = m_next[m_ahead];
    }
    bool Step(Category category, std::uint32_t& record)
    {
        const std::uint32_t previous = record;
        // Changes the caller's record even when the result is false; it is then kNoRecord and must
        // not be used as an index.
        record = m_next[record];
        // The names a few steps ahead are asked for before they are needed.
        if (m_ahead != kNoRecord) {
            // Moves on by one with each step and so stays eight ahead. It affects speed alone: the
            // walk itself goes by record.
            m_ahead = m_next[m_ahead];
            if (m_ahead != kNoRecord)
                __builtin_prefetch(Bytes(category, m_ahead));
        }
        if (record != kNoRecord)
            return true;
        // The faulty number is read from the previous record, because m_next holds only kNoRecord
        // for it.
        Fault(category, previous, FaultKind::chainEnd,
              "the next name " + Number(Int16At(Bytes(category, previous) + kNextByNameField)) + " of " +
                  Described(category, previous) + " names no record");
        return false;
    }

    // The walk of the other names: every name until a letter, a kana or the
    // unknown horse.
    void WalkOtherChain(Category category, std::uint32_t record, std::uint16_t walk, std::vector<std::uint16_t>& walkOf)
    {
        StartWalk(record);
        std::uint32_t previous = 0;
        for (;;) {
            const std::string_view name = Name(category, record);
            // All three are proper ends of this chain and give no fault. Record 0 is tested by
            // itself, whatever name it bears.
            if (record == 0 || name == kUnknownHorse || IsLetterOrKana(name))
                return;
            // Only this walk's own mark counts as a loop. A record that a letter walk has marked
            // is walked again and marked anew, and either mark shows that it was reached.
            if (walkOf[record] == walk) {
                Fault(category, previous, FaultKind::chainLoop,
                      "the name chain leads from " + Described(category, previous) + " back to " +
                          Described(category, record));
                return;
            }
            walkOf[record] = walk;
            previous = record;
            if (!Step(category, record))
                return;
        }
    }

    // A name as the details quote it: as stored, or its bytes in hex when
    // they are not Shift-JIS text.
    std::string Quoted(std::string_view name) const
    {
        if (m_codes.IsText(name))
            return "\"" + std::string(name) + "\"";
        std::string out = "<";
        for (const char c : name) {
            // Room for a blank, two hex digits and the closing zero; the first byte goes without
            // the blank, as in "<82 01>".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%s%02x", out.size() > 1 ? " " : "", static_cast<unsigned char>(c));
            out += hex;
        }
        return out + ">";
    }

    const CHorseDatabase& m_database;
    // Mutable because Quoted is const and yet fills in the table of codes as it meets them.
    mutable CShiftJisCodes m_codes;
    std::array<std::vector<bool>, 3> m_isHorse;
    std::array<std::uint32_t, 3> m_chainEnd{};
    static constexpr std::uint32_t kNoRecord = 0xFFFFFFFF;
    // The file being walked: by record, the record of its next name, or kNoRecord.
    std::vector<std::uint32_t> m_next;
    std::uint32_t m_ahead = kNoRecord;
    static constexpr int kStepsAhead = 8;
    DatabaseCheck m_result;
};

}  // namespace

std::string RecordNumberText(const CHorseDatabase& database, HorseRef horse)
{
    const std::int16_t number = database.Number(horse);
    std::string text = std::to_string(number);
    // The offset is added where the number alone would not lead back to this record: it is 0 or
    // below, or a lookup of it finds another. Of two records with the same number, the one that
    // the lookup finds is shown without it.
    if (number <= 0 || database.RecordByNumber(horse.category, number) != horse.record)
        text += " (offset " + std::to_string(horse.Offset()) + ")";
    return text;
}

std::string_view FaultKindName(FaultKind kind)
{
    // There is no default, so a compiler that warns of unhandled enumerators points out a new kind
    // without a name here.
    switch (kind) {
    case FaultKind::chainLoop: return "chain-loop";
    case FaultKind::chainOrder: return "chain-order";
    case FaultKind::chainSkip: return "chain-skip";
    case FaultKind::chainEnd: return "chain-end";
    case FaultKind::indexSlot: return "index-slot";
    case FaultKind::duplicateName: return "duplicate-name";
    case FaultKind::duplicateNumber: return "duplicate-number";
    case FaultKind::recordNumber: return "record-number";
    case FaultKind::pastLastRecord: return "past-last-record";
    case FaultKind::unknownParent: return "unknown-parent";
    case FaultKind::ownAncestor: return "own-ancestor";
    case FaultKind::nameEncoding: return "name-encoding";
    case FaultKind::nameLength: return "name-length";
    case FaultKind::fileSize: return "file-size";
    }
    return "fault";
}

namespace {

// The chain end's tests: nobody's parent, and the next record by name.
class CChainEndFinder {
public:
    CChainEndFinder(const CHorseDatabase& database, Category file) : m_database(database), m_file(file) {}

    std::uint32_t Find() const
    {
        // First the greatest letter or kana name is found, then the last such name that leads out
        // of the letter chain, and from there the records that follow are tried as the end.
        const std::uint32_t count = m_database.RecordCount(m_file);
        unsigned char greatestFirst = 0;  // the greatest first byte of a letter or kana name
        bool letters = false;
        std::uint32_t greatest = 0;  // the greatest letter or kana name
        // Starts at 1 because the unknown horse is not part of the comparison; 0 can then mean
        // that nothing was found.
        for (std::uint32_t i = 1; i < count; ++i) {
            const std::string_view name = Name(i);
            if (!IsLetterOrKana(name))
                continue;
            letters = true;
            greatestFirst = std::max(greatestFirst, static_cast<unsigned char>(name[0]));
            if (greatest == 0 || ComparePadded(name, Name(greatest)) > 0)
                greatest = i;
        }
        if (!letters)
            return WithoutLetterNames(count);
        // The last letter or kana name of the chain: of those that name a
        // record of another name next, the greatest. On a sound chain that is
        // the greatest name of all, and the file is read again only when not.
        const auto namesAnotherNameNext = [&](std::uint32_t record) {
            // A next of 0 does not count, whether the number leads nowhere or to the unknown
            // horse.
            const std::uint32_t next = Next(record);
            return next != 0 && !IsLetterOrKana(Name(next));
        };
        // When the greatest name leads out of the letters, the loop below does not run at all.
        std::uint32_t last = namesAnotherNameNext(greatest) ? greatest : 0;
        for (std::uint32_t i = 1; last != greatest && i < count; ++i)
            if (IsLetterOrKana(Name(i)) && namesAnotherNameNext(i) &&
                (last == 0 || ComparePadded(Name(i), Name(last)) > 0))
                last = i;
        // Every lookup stops at a name whose first byte, being no letter's
        // or kana's, sorts after every letter and kana name's first byte.
        const auto stopsEveryLookup = [&](std::uint32_t record) {
            // Comparing first bytes is enough: a greater first byte settles the order against each
            // letter and kana name, whatever follows.
            const std::string_view name = Name(record);
            return record != 0 && record < count && !name.empty() && !IsLetterOrKana(name) &&
                   static_cast<unsigned char>(name[0]) > greatestFirst && IsNobodysParent(record);
        };
        // No letter or kana name leads out of the chain, so there is no place to look for an end.
        if (last == 0)
            return 0;
        // Horses damaged into such names may stand before the end: the end
        // is the last of the first run of records that stop every lookup.
        std::vector<bool> seen(count, false);
        std::uint32_t end = 0;
        // Records that fail the test are passed over until the first one that meets it; after
        // that, one that fails ends the search. If X fails, P and Q pass and R fails, the end is
        // Q. The seen marks end a chain that runs in a circle.
        for (std::uint32_t record = Next(last); record != 0 && !seen[record] && !IsLetterOrKana(Name(record));
             record = Next(record)) {
            seen[record] = true;
            if (stopsEveryLookup(record))
                end = record;
            else if (end != 0)
                break;
        }
        return end;
    }

private:
    std::string_view Name(std::uint32_t record) const { return m_database.StoredName({m_file, record}); }
    std::uint32_t Next(std::uint32_t record) const
    {
        const unsigned char* bytes = m_database.HeldFileBytes(m_file).data() + std::size_t{record} * kRecordSize;
        // Gives 0 for a number that no record bears as well as for the unknown horse, and the
        // callers treat both as the end of the chain.
        return m_database.RecordByNumber(m_file, Int16At(bytes + kNextByNameField));
    }

    bool IsNobodysParent(std::uint32_t record) const
    {
        // Horses of this file are taken to be nobody's parents, so there are no children to look
        // for.
        if (m_file == Category::active)
            return true;
        // Children are looked for in each file, and one in any of them rules the record out.
        for (const Category child : kCategories)
            if (!m_database.ChildrenOf({m_file, record}, child).empty())
                return false;
        return true;
    }

    std::uint32_t WithoutLetterNames(std::uint32_t count) const
    {
        // With the unknown horse alone there is no record that could be the end.
        if (count < 2)
            return 0;
        // Without letter or kana names no chain leads to the end, so only the file's last record
        // is considered, and on strict terms.
        const std::uint32_t last = count - 1;
        if (!IsNobodysParent(last) || Name(last).empty())
            return 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            if (i == last)
                continue;
            // One record that leads to it, or one name that is equal or greater, rules the last
            // record out. The unknown horse at record 0 is compared too.
            if (Next(i) == last || ComparePadded(Name(i), Name(last)) >= 0)
                return 0;
        }
        return last;
    }

    const CHorseDatabase& m_database;
    Category m_file;
};

}  // namespace

std::uint32_t ChainEndRecord(const CHorseDatabase& database, Category file)
{
    // A closed file gives 0 just as a file without a chain end does, so callers that must tell
    // them apart have to ask IsOpen first.
    if (!database.IsOpen(file))
        return 0;
    return CChainEndFinder(database, file).Find();
}

ChainEnds::ChainEnds(const CHorseDatabase& database)
{
    // Each file is searched on its own, which reads its names at least once, so the result is
    // worth keeping and not asking for again.
    for (const Category category : kCategories)
        records[CategoryIndex(category)] = ChainEndRecord(database, category);
}

std::optional<Category> FileWithoutRecords(const CHorseDatabase& database, std::span<const Category> files)
{
    // Names the first such file in the order the caller gave, even if more of them have no record.
    for (const Category file : files)
        if (database.RecordCount(file) == 0)
            return file;
    return std::nullopt;
}

std::string NoWholeRecordReason(const CHorseDatabase& database, Category file)
{
    // Gives the count of bytes held, with the singular for one: "it is 1 byte" but "it is 0
    // bytes".
    return "it is " + Number(database.HeldBytes(file)) + (database.HeldBytes(file) == 1 ? " byte" : " bytes") +
           ", shorter than one " + Number(kRecordSize) + "-byte record";
}

DatabaseCheck CheckDatabase(const CHorseDatabase& database, const StopRequest& stop)
{
    // The checker refers to the database without copying it and lives for this call alone, so the
    // database must stay open and unchanged until it returns.
    return CDatabaseChecker(database).Run(stop);
}
