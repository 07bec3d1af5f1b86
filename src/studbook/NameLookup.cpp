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
    ChainPrefetch(const Table& next, const unsigned char* records, std::uint32_t record)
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
    const Table& m_next;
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
    // The name as it stands first: a name stored in a form the user typed
    // exactly is found even where the forms below would change it.
    NameLookupResult asTyped = FindHorse(category, typed);
    if (asTyped.match != 0)
        return asTyped;
    std::vector<NameLookupResult> lookups;
    for (const std::string& form : StoredForms(typed)) {
        if (form == typed)
            continue;
        lookups.push_back(FindHorse(category, form));
        if (lookups.back().match != 0)
            break;
    }
    lookups.push_back(std::move(asTyped));
    // The stored forms' near names come first: they are what the user meant.
    // Names that begin with a kanji are all walked by every lookup; each
    // record is listed once.
    NameLookupResult result;
    std::vector<bool> listed(std::max<std::uint32_t>(RecordCount(category), 1), false);
    for (NameLookupResult& lookup : lookups) {
        if (result.match == 0 && lookup.match != 0) {
            result.match = lookup.match;
            result.matchedName = std::move(lookup.matchedName);
        }
        for (const NearName& near : lookup.nearNames) {
            if (near.record < listed.size() && listed[near.record])
                continue;
            if (near.record < listed.size())
                listed[near.record] = true;
            result.nearNames.push_back(near);
        }
    }
    return result;
}

std::string_view CHorseDatabase::NearNameText(Category category, const NearName& near,
                                              std::array<char, kNameFieldSize>& buffer) const
{
    const std::string_view stored = NameAt(category, near.record);
    if (!near.displayForm)
        return stored;
    std::copy(stored.begin(), stored.end(), buffer.begin());
    FormatNameInPlace(buffer.data(), stored.size());
    return std::string_view(buffer.data(), stored.size());
}
