#include "DatabaseCheck.h"

#include "AncestorLoops.h"
#include "BinaryFile.h"
#include "ShiftJis.h"
#include "WholeFile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace record_layout;

namespace {

constexpr std::uint32_t kIndexBytes = kIndexSlotCount * kIndexSlotSize;
// A lookup compares a name as if 24 blanks followed it.
constexpr std::size_t kPaddedName = kNameFieldSize + 24;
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
    if ((first >= 'a' && first <= 'z') || (first >= 0xB1 && first <= 0xDD))
        return IndexSlotOf(first);
    return -1;
}

bool IsLetterOrKana(std::string_view name)
{
    return !name.empty() && CharClass(static_cast<unsigned char>(name[0])) <= 1;
}

// Control bytes, and bytes that begin or continue no character of code page 932.
bool IsShiftJisText(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x20 || b == 0x7F || b == 0x80 || b == 0xA0 || b >= 0xFD)
            return false;
        if (IsSjisLeadByte(b)) {
            if (++i == name.size())
                return false;
            const auto trail = static_cast<unsigned char>(name[i]);
            if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
                return false;
        }
    }
    return SjisToUtf8(name).find(kReplacementCharacter) == std::string::npos;
}

std::string Quoted(std::string_view name)
{
    if (IsShiftJisText(name))
        return "\"" + std::string(name) + "\"";
    std::string out = "<";
    for (const char c : name) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%s%02x", out.size() > 1 ? " " : "", static_cast<unsigned char>(c));
        out += hex;
    }
    return out + ">";
}

// Compared byte by byte as unsigned, as the lookup compares.
using PaddedName = std::array<unsigned char, kPaddedName>;

PaddedName Padded(std::string_view name)
{
    PaddedName out;
    out.fill(' ');
    std::copy(name.begin(), name.end(), out.begin());
    return out;
}

// The part of a padded name that a lookup of key compares, against key:
// the lookup stops before key at a name that sorts after it there.
bool SortsAfter(const PaddedName& padded, std::string_view key)
{
    return std::memcmp(padded.data(), key.data(), key.size()) > 0;
}

class CDatabaseChecker {
public:
    explicit CDatabaseChecker(const CHorseDatabase& database) : m_database(database) {}

    DatabaseCheck Run()
    {
        for (Category category : kCategories)
            if (!m_database.IsOpen(category))
                m_result.unreadable.push_back(std::string(kRecordFileNames[CategoryIndex(category)]) + ": " +
                                              FileErrorText(m_database.OpenError(category)));
        if (!m_result.unreadable.empty())
            return std::move(m_result);
        for (Category category : kCategories) {
            CheckFileSize(category);
            CheckNumbers(category);
            CheckNames(category);
            CheckParents(category);
        }
        CheckAncestorLoops();
        for (Category category : kCategories)
            CheckNameChains(category);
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
        m_result.faults.push_back({kRecordFileNames[CategoryIndex(category)], record, kind, std::move(detail)});
    }
    std::string_view Name(Category category, std::uint32_t record) const
    {
        return m_database.StoredName({category, record});
    }
    std::string Described(Category category, std::uint32_t record) const
    {
        return "record " + Number(record) + " " + Quoted(Name(category, record));
    }
    const unsigned char* Bytes(Category category, std::uint32_t record) const
    {
        return m_database.HeldFileBytes(category).data() + std::size_t{record} * kRecordSize;
    }
    bool Bears(Category category, std::uint32_t record, std::int16_t number) const
    {
        return record < m_database.RecordCount(category) && Int16At(Bytes(category, record) + kNumberField) == number;
    }
    // A record that is no horse: the chain end, or a name like it.
    bool IsHorse(Category category, std::uint32_t record) const
    {
        return record != 0 && !IsChainEndName(Name(category, record));
    }

    void CheckFileSize(Category category)
    {
        CBinaryFile file;
        if (!file.Open(m_database.DataFilePath(kRecordFileNames[CategoryIndex(category)])))
            return;
        const std::uint64_t length = file.GetLength();
        const std::uint64_t records = length / kRecordSize;
        if (length % kRecordSize != 0)
            Fault(category, static_cast<std::uint32_t>(records), FaultKind::fileSize,
                  "the file is " + Number(static_cast<long>(length)) + " bytes, not a whole number of " +
                      Number(kRecordSize) + "-byte records: its last " + Number(static_cast<long>(length % kRecordSize)) +
                      " bytes are a record cut short");
        if (records > static_cast<std::uint64_t>(kMaxRecords))
            Fault(category, kMaxRecords, FaultKind::pastLastRecord,
                  Number(static_cast<long>(records - kMaxRecords)) +
                      " records past the 32,767th, which no record number reaches");
    }

    void CheckNumbers(Category category)
    {
        std::vector<std::int32_t> firstBearer(kMaxRecords + 1, -1);
        const std::uint32_t count = m_database.RecordCount(category);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::int16_t number = Int16At(Bytes(category, i) + kNumberField);
            if (number <= 0) {
                if (i != 0)
                    Fault(category, i, FaultKind::recordNumber,
                          "record number " + Number(number) + ": no lookup reaches a number of 0 or below");
                continue;
            }
            if (i >= static_cast<std::uint32_t>(number))
                Fault(category, i, FaultKind::recordNumber,
                      "record number " + Number(number) + " stands at record " + Number(i) +
                          ": the search for it starts at record " + Number(number - 1) + " and never reaches it");
            std::int32_t& first = firstBearer[static_cast<std::size_t>(number)];
            if (first >= 0)
                Fault(category, i, FaultKind::duplicateNumber,
                      "record number " + Number(number) + " is also borne by record " + Number(first));
            else
                first = static_cast<std::int32_t>(i);
        }
    }

    void CheckNames(Category category)
    {
        const std::uint32_t count = m_database.RecordCount(category);
        std::vector<std::uint32_t> byName;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string_view name = Name(category, i);
            if (IsChainEndName(name))
                continue;
            const unsigned length = Bytes(category, i)[kNameLengthField];
            if (length > kNameFieldSize)
                Fault(category, i, FaultKind::nameLength,
                      "name length " + Number(length) + ", more than the 25 bytes of the name field");
            else if (length == 0)
                Fault(category, i, FaultKind::nameLength, "an empty name");
            if (!name.empty() && !IsShiftJisText(name))
                Fault(category, i, FaultKind::nameEncoding, "the name " + Quoted(name) + " is not Shift-JIS text");
            if (i != 0)
                byName.push_back(i);
        }
        std::stable_sort(byName.begin(), byName.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return Name(category, a) < Name(category, b); });
        for (std::size_t k = 1; k < byName.size(); ++k) {
            if (Name(category, byName[k]) != Name(category, byName[k - 1]) || Name(category, byName[k]).empty())
                continue;
            std::size_t first = k - 1;
            while (first > 0 && Name(category, byName[first - 1]) == Name(category, byName[k]))
                --first;
            Fault(category, byName[k], FaultKind::duplicateName,
                  "the name " + Quoted(Name(category, byName[k])) + " is also the name of record " +
                      Number(byName[first]));
        }
    }

    void CheckParents(Category category)
    {
        const std::uint32_t count = m_database.RecordCount(category);
        for (std::uint32_t i = 1; i < count; ++i) {
            if (!IsHorse(category, i))
                continue;
            const HorseRecord record = m_database.Record({category, i});
            const auto check = [&](std::int16_t field, HorseRef parent, const char* role) {
                if (field == 0)
                    return;
                const std::string_view file = kRecordFileNames[CategoryIndex(parent.category)];
                if (parent.IsUnknown() && !Bears(parent.category, 0, field))
                    Fault(category, i, FaultKind::unknownParent,
                          std::string(role) + " field " + Number(field) + " names no record of " + std::string(file));
                else if (!parent.IsUnknown() && !IsHorse(parent.category, parent.record))
                    Fault(category, i, FaultKind::unknownParent,
                          std::string(role) + " field " + Number(field) + " names record " + Number(parent.record) +
                              " of " + std::string(file) + ", which is no horse");
            };
            check(record.sireNumber, record.sire, "the sire");
            check(record.damNumber, record.dam, "the dam");
        }
    }

    void CheckAncestorLoops()
    {
        for (const std::vector<HorseRef>& loop : FindAncestorLoops(m_database)) {
            std::string detail = Quoted(Name(loop[0].category, loop[0].record)) + " is its own ancestor: ";
            for (std::size_t k = 0; k <= loop.size(); ++k) {
                const HorseRef horse = loop[k % loop.size()];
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
            m_result.unreadable.push_back(std::string(fileName) + ": " + FileErrorText(index.Error()));
            return std::nullopt;
        }
        std::array<unsigned char, kIndexBytes> slots{};
        const std::uint32_t length = index.GetLength();
        index.Seek(0);
        const std::uint32_t read = index.Read(slots.data(), kIndexBytes);
        if (length < kIndexBytes)
            m_result.faults.push_back({fileName, read / kIndexSlotSize, FaultKind::fileSize,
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
            m_result.faults.push_back({fileName, static_cast<std::uint32_t>(slot), FaultKind::indexSlot,
                                       "slot " + Number(slot) + ": " + std::move(detail)});
        };
        std::array<std::uint32_t, kIndexSlotCount> heads{};
        for (int slot = 0; slot < kIndexSlotCount; ++slot) {
            const unsigned char* bytes = slots.data() + slot * kIndexSlotSize;
            const std::int16_t number = Int16At(bytes);
            if (number == 0)
                continue;
            const std::uint32_t head = m_database.RecordByNumber(category, number);
            if (head == 0) {
                slotFault(slot, "the head " + Number(number) + " names no record of " +
                                    std::string(kRecordFileNames[CategoryIndex(category)]));
                continue;
            }
            if (SlotOfName(Name(category, head)) != slot) {
                slotFault(slot, "the head " + Number(number) + " is " + Described(category, head) +
                                    ", which does not begin with the slot's initial");
                continue;
            }
            // The lookup reads only the first byte of the slot's own name.
            const std::string_view slotName(reinterpret_cast<const char*>(bytes + kNameField),
                                            std::min<std::size_t>(bytes[kNameLengthField], kNameFieldSize));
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
        std::vector<bool> isHead(count, false);
        for (const std::uint32_t head : heads)
            if (head < count)
                isHead[head] = true;
        // By record, the walk that reached it first (0 for none); a walk that
        // meets its own number again has met a loop.
        std::vector<std::uint16_t> walkOf(count, 0);
        std::uint16_t walk = 0;
        for (int slot = 0; slot < kOtherNamesSlot; ++slot)
            if (heads[static_cast<std::size_t>(slot)] != 0)
                WalkLetterChain(category, heads[static_cast<std::size_t>(slot)], ++walk, isHead, walkOf);
        if (heads[kOtherNamesSlot] != 0)
            WalkOtherChain(category, heads[kOtherNamesSlot], ++walk, walkOf);

        // By slot, the horse whose name a lookup of the initial must meet
        // first: the smallest of the initial (any of the unordered others).
        std::array<std::uint32_t, kIndexSlotCount> firstOfInitial{};
        for (std::uint32_t i = 1; i < count; ++i) {
            if (!IsHorse(category, i))
                continue;
            const int slot = SlotOfName(Name(category, i));
            if (slot < 0)
                continue;  // no slot: no lookup finds it, wherever it stands
            std::uint32_t& first = firstOfInitial[static_cast<std::size_t>(slot)];
            if (first == 0 || (slot != kOtherNamesSlot && Padded(Name(category, i)) < Padded(Name(category, first))))
                first = i;
            if (walkOf[i] == 0)
                Fault(category, i, FaultKind::chainSkip,
                      Quoted(Name(category, i)) + " is on no name chain that a lookup walks");
        }
        const std::string_view fileName = kIndexFileNames[CategoryIndex(category)];
        for (int slot = 0; slot < kIndexSlotCount; ++slot) {
            const auto s = static_cast<std::size_t>(slot);
            const std::int16_t stored = Int16At(slots->data() + slot * kIndexSlotSize);
            if (stored == 0 && firstOfInitial[s] != 0)
                m_result.faults.push_back({fileName, static_cast<std::uint32_t>(slot), FaultKind::indexSlot,
                                           "slot " + Number(slot) + " is empty, though " +
                                               Described(category, firstOfInitial[s]) + " begins with its initial"});
            else if (slot != kOtherNamesSlot && heads[s] != 0 && firstOfInitial[s] != 0 &&
                     Padded(Name(category, firstOfInitial[s])) < Padded(Name(category, heads[s])))
                m_result.faults.push_back({fileName, static_cast<std::uint32_t>(slot), FaultKind::indexSlot,
                                           "slot " + Number(slot) + ": the head is " + Described(category, heads[s]) +
                                               ", but " + Described(category, firstOfInitial[s]) +
                                               " sorts before it and is never found"});
        }
    }

    // The walk of the lookups of letters and kana, from one slot's head: in
    // ascending order to a chain end.
    void WalkLetterChain(Category category, std::uint32_t record, std::uint16_t walk, const std::vector<bool>& isHead,
                         std::vector<std::uint16_t>& walkOf)
    {
        PaddedName greatest{};  // the greatest padded name since the last head
        std::uint32_t greatestRecord = 0;
        std::uint32_t previous = 0;
        for (;;) {
            const std::string_view name = Name(category, record);
            if (record != 0 && IsChainEndName(name))
                return;
            if (record == 0) {
                Fault(category, previous, FaultKind::chainEnd,
                      "the letter-and-kana chain leads from " + Described(category, previous) +
                          " to the unknown horse, not to a chain end");
                return;
            }
            if (walkOf[record] == walk) {
                Fault(category, previous, FaultKind::chainLoop,
                      "the name chain leads from " + Described(category, previous) + " back to " +
                          Described(category, record));
                return;
            }
            if (walkOf[record] != 0)
                return;  // on the chain of an earlier slot's walk from here on
            walkOf[record] = walk;
            if (isHead[record])
                greatestRecord = 0;
            if (!IsLetterOrKana(name)) {
                Fault(category, record, FaultKind::chainOrder,
                      Quoted(name) + " begins with neither a letter nor a kana but stands on their chain");
            } else {
                if (greatestRecord != 0 && SortsAfter(greatest, name))
                    Fault(category, record, FaultKind::chainOrder,
                          Quoted(name) + " comes after " + Described(category, greatestRecord) +
                              ", where a lookup of it stops");
                const PaddedName padded = Padded(name);
                if (greatestRecord == 0 || padded > greatest) {
                    greatest = padded;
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
    bool Step(Category category, std::uint32_t& record)
    {
        const std::int16_t next = Int16At(Bytes(category, record) + kNextByNameField);
        const std::uint32_t previous = record;
        record = m_database.RecordByNumber(category, next);
        if (record != 0 || next == 0 || Bears(category, 0, next))
            return true;
        Fault(category, previous, FaultKind::chainEnd,
              "the next name " + Number(next) + " of " + Described(category, previous) + " names no record");
        return false;
    }

    // The walk of the other names: every name until a letter, a kana or the
    // unknown horse.
    void WalkOtherChain(Category category, std::uint32_t record, std::uint16_t walk, std::vector<std::uint16_t>& walkOf)
    {
        std::uint32_t previous = 0;
        for (;;) {
            const std::string_view name = Name(category, record);
            if (record == 0 || name == kUnknownHorse || IsLetterOrKana(name))
                return;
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

    const CHorseDatabase& m_database;
    DatabaseCheck m_result;
};

}  // namespace

std::string_view FaultKindName(FaultKind kind)
{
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

bool IsChainEndName(std::string_view name)
{
    return !name.empty() && static_cast<unsigned char>(name[0]) >= 0xFD;
}

DatabaseCheck CheckDatabase(const CHorseDatabase& database)
{
    return CDatabaseChecker(database).Run();
}
