#include "HorseDatabase.h"

#include "BinaryFile.h"
#include "HorseName.h"
#include "TypedName.h"

#include <algorithm>
#include <vector>

using namespace record_layout;

namespace {

unsigned char FirstByte(std::string_view name)
{
    // A damaged record may hold an empty name; it begins like a control byte.
    return name.empty() ? 0 : static_cast<unsigned char>(name[0]);
}

}  // namespace

int CHorseDatabase::CompareNames(std::string_view key, std::string_view candidate)
{
    if (candidate == key)
        return 0;
    // The candidate compares as if it were followed by 24 blanks; should the
    // key reach even beyond those, the missing bytes count as 0.
    constexpr size_t kPadding = 24;
    for (size_t i = 0; i < key.size(); ++i) {
        const unsigned char c = i < candidate.size()            ? static_cast<unsigned char>(candidate[i])
                                : i < candidate.size() + kPadding ? ' '
                                                                  : 0;
        const auto k = static_cast<unsigned char>(key[i]);
        if (c != k)
            return c < k ? 3 : 1;
    }
    return 2;
}

long CHorseDatabase::ReadIndexHead(Category category, unsigned char firstByte) const
{
    const int slot = IndexSlotOf(firstByte);
    if (slot < 0 || slot >= kIndexSlotCount)
        return 0;

    // An index that cannot be opened or ends inside the slot throws, naming
    // the file: every horse of the category would otherwise look unregistered.
    CBinaryFile index;
    index.Open(DataFilePath(kIndexFileNames[CategoryIndex(category)]));
    unsigned char bytes[kIndexSlotSize] = {};
    index.Seek(static_cast<std::uint32_t>(slot) * kIndexSlotSize);
    index.ReadFully(bytes, sizeof bytes);

    // Only the first byte of the slot's name is examined.
    if (bytes[kNameLengthField] == 0)
        return 0;
    const unsigned char slotFirst = bytes[kNameField];
    const int keyClass = CharClass(firstByte);
    const bool accepted = keyClass <= 1 ? slotFirst == firstByte : CharClass(slotFirst) >= 2;
    return accepted ? Int16At(bytes) : 0;
}

// A walk reads only records that a record number reaches, and each of them
// once: the next record depends on nothing but the record, so a walk that
// comes back to one has met a cycle in nextByName and would only repeat what
// it has already done. It ends there, with the near names found until then.
class CHorseDatabase::VisitedRecords {
public:
    explicit VisitedRecords(std::uint32_t count) : m_seen(std::max<std::uint32_t>(count, 1), false) {}
    // False when the record was visited before.
    bool Visit(std::uint32_t record)
    {
        if (record >= m_seen.size() || m_seen[record])
            return false;
        m_seen[record] = true;
        return true;
    }

private:
    std::vector<bool> m_seen;
};

// Asks the processor for the record a few steps ahead on the name chain: the
// walks follow the chain in name order, which jumps about the file, and
// would otherwise wait for each record in turn.
class CHorseDatabase::ChainPrefetch {
public:
    ChainPrefetch(const std::vector<std::uint16_t>& next, const unsigned char* records, std::uint32_t record)
        : m_next(next), m_records(records), m_ahead(record)
    {
        for (int step = 0; step < kStepsAhead; ++step)
            Step();
    }
    void Step()
    {
        if (m_ahead >= m_next.size())
            return;
        m_ahead = m_next[m_ahead];
        __builtin_prefetch(m_records + m_ahead * kRecordSize);
    }

private:
    static constexpr int kStepsAhead = 6;
    const std::vector<std::uint16_t>& m_next;
    const unsigned char* m_records;
    std::uint32_t m_ahead;
};

template <class OnRecord>
std::uint32_t CHorseDatabase::WalkNameChain(Category category, std::uint32_t record, OnRecord onRecord) const
{
    VisitedRecords visited(RecordCount(category));
    ChainPrefetch prefetch(m_nextByName[CategoryIndex(category)], File(category).Bytes().data(), record);
    while (visited.Visit(record)) {
        switch (onRecord(NameAt(category, record), record)) {
        case ChainStep::found: return record;
        case ChainStep::end: return 0;
        case ChainStep::next: break;
        }
        prefetch.Step();
        record = NextByName(category, record);
    }
    return 0;
}

NameLookupResult CHorseDatabase::FindHorse(Category category, std::string_view name) const
{
    NameLookupResult result;
    if (name.empty())
        return result;
    const long head = ReadIndexHead(category, FirstByte(name));
    if (head == 0)
        return result;
    const std::uint32_t first = RecordByNumber(category, head);
    if (CharClass(FirstByte(name)) >= 2) {
        result.match = WalkNameChain(category, first, [&](std::string_view stored, std::uint32_t record) {
            if (stored == name)
                return ChainStep::found;
            if (CharClass(FirstByte(stored)) <= 1 || stored == kUnknownHorse)
                return ChainStep::end;
            result.nearNames.push_back({record, false});
            return ChainStep::next;
        });
    } else {
        result.match = WalkNameChain(category, first, [&](std::string_view stored, std::uint32_t record) {
            switch (CompareNames(name, stored)) {
            case 0: return ChainStep::found;
            case 1: return ChainStep::end;
            case 2: result.nearNames.push_back({record, true}); break;
            default: break;
            }
            return ChainStep::next;
        });
    }
    if (result.match != 0)
        result.matchedName = name;
    return result;
}

NameLookupResult CHorseDatabase::FindTypedHorse(Category category, std::string_view typed) const
{
    NameLookupResult result = FindHorse(category, typed);
    if (result.match != 0)
        return result;
    const std::string converted = ConvertTypedName(typed);
    if (converted == typed)
        return result;
    NameLookupResult second = FindHorse(category, converted);
    result.match = second.match;
    result.matchedName = std::move(second.matchedName);
    // Names that begin with a kanji are all walked by both lookups: a record
    // listed by the first is not listed again. The other group can hold most
    // of a file, so the records listed are looked up sorted, not one by one.
    std::vector<std::uint32_t> listed;
    listed.reserve(result.nearNames.size());
    for (const NearName& near : result.nearNames)
        listed.push_back(near.record);
    std::sort(listed.begin(), listed.end());
    for (const NearName& near : second.nearNames)
        if (!std::binary_search(listed.begin(), listed.end(), near.record))
            result.nearNames.push_back(near);
    return result;
}

std::string CHorseDatabase::NearNameText(Category category, const NearName& near) const
{
    std::string text(NameAt(category, near.record));
    if (near.displayForm)
        FormatNameInPlace(text.data(), text.size());
    return text;
}
