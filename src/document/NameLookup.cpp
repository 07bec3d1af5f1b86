#include "PedigreeDoc.h"

#include "BinaryFile.h"
#include "RecordLayout.h"
#include "TypedName.h"

#include <algorithm>
#include <vector>

using namespace record_layout;

namespace {

// The index slot of a name's first byte: a to z, then ｱ to ﾝ, then one slot
// for every other byte. Bytes of classes 0 and 1 outside those ranges give a
// number outside 0..71 or another initial's slot, which fails the first-byte
// test.
int IndexSlotOf(unsigned char firstByte)
{
    switch (CPedigreeDoc::CharClass(firstByte)) {
    case 0: return firstByte - 0x97;
    case 1: return firstByte - 0x61;
    default: return kOtherNamesSlot;
    }
}

unsigned char FirstByte(std::string_view name)
{
    // A damaged record may hold an empty name; it begins like a control byte.
    return name.empty() ? 0 : static_cast<unsigned char>(name[0]);
}

}  // namespace

int CPedigreeDoc::CharClass(unsigned char byte)
{
    if (byte >= 0xA1 && byte <= 0xDF)
        return 0;
    if (byte >= 0x41 && byte <= 0x7E)
        return 1;
    if (byte >= 0x20 && byte <= 0x40)
        return 2;
    return 3;
}

int CPedigreeDoc::CompareNames(std::string_view key, std::string_view candidate)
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

long CPedigreeDoc::ReadIndexHead(int category, unsigned char firstByte)
{
    const int slot = IndexSlotOf(firstByte);
    if (slot < 0 || slot >= kIndexSlotCount || !IsCategory(category))
        return 0;

    // An index that cannot be opened or ends inside the slot throws, naming
    // the file: every horse of the category would otherwise look unregistered.
    CBinaryFile index;
    index.Open(m_dataDir + "\\" + std::string(kIndexFileNames[category]));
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

CPedigreeDoc::LookupNameFault CPedigreeDoc::CheckLookupName(std::string_view name)
{
    // A name typed in full width fits once in the stored form, where a
    // half-width kana is one byte.
    if (ConvertTypedName(name).size() > static_cast<size_t>(kMaxLookupNameBytes))
        return LookupNameFault::tooLong;
    if (name.empty())
        return LookupNameFault::empty;
    // Only the first byte is looked at.
    const auto first = static_cast<unsigned char>(name.front());
    return first >= 'A' && first <= 'Z' ? LookupNameFault::upperCase : LookupNameFault::none;
}

long CPedigreeDoc::FindHorse(int category, const std::string& name, IListBox& candidateList)
{
    m_category = category;
    m_lookupName = name;
    m_generations = kChartGenerations;
    if (!IsCategory(category) || name.empty())
        return 0;

    const long head = ReadIndexHead(category, FirstByte(name));
    if (head == 0)
        return 0;
    const long offset = RecordOffset(head);
    if (CharClass(FirstByte(name)) >= 2)
        return WalkOtherChain(offset, candidateList);
    return WalkLatinKanaChain(offset, candidateList);
}

// A walk reads only records that a record number reaches, and each of them
// once: the next record depends on nothing but the record, so a walk that
// comes back to one has met a cycle in nextByName and would only repeat what
// it has already done. It ends there, with the candidates found until then.
class CPedigreeDoc::VisitedRecords {
public:
    explicit VisitedRecords(std::uint32_t count) : m_seen(std::max<std::uint32_t>(count, 1), false) {}
    // False when the record at offset was visited before.
    bool Visit(long offset)
    {
        const auto index = static_cast<std::size_t>(offset) / kRecordSize;
        if (index >= m_seen.size() || m_seen[index])
            return false;
        m_seen[index] = true;
        return true;
    }

private:
    std::vector<bool> m_seen;
};

// Asks the processor for the record a few steps ahead on the name chain: the
// walks follow the chain in name order, which jumps about the file, and
// would otherwise wait for each record in turn.
class CPedigreeDoc::ChainPrefetch {
public:
    ChainPrefetch(const CPedigreeDoc& doc, long offset)
        : m_next(doc.m_nextIndexByIndex[doc.m_category]),
          m_records(doc.m_horseFiles[doc.m_category].Bytes().data()),
          m_ahead(static_cast<std::uint32_t>(offset) / kRecordSize)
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
    const Table<std::uint16_t>& m_next;
    const unsigned char* m_records;
    std::uint32_t m_ahead;
};

template <class OnRecord>
long CPedigreeDoc::WalkNameChain(long offset, OnRecord onRecord)
{
    VisitedRecords visited(RecordCount(m_category));
    ChainPrefetch prefetch(*this, offset);
    while (visited.Visit(offset)) {
        const auto position = static_cast<std::uint32_t>(offset);
        char buffer[kNameFieldSize];
        switch (onRecord(ReadNameAt(m_category, position, buffer), position)) {
        case ChainStep::Found: return offset;
        case ChainStep::End: return 0;
        case ChainStep::Next: break;
        }
        prefetch.Step();
        offset = NextByNameOffset(offset);
    }
    return 0;
}

long CPedigreeDoc::WalkLatinKanaChain(long offset, IListBox& candidates)
{
    return WalkNameChain(offset, [&](std::string_view name, std::uint32_t position) {
        switch (CompareNames(m_lookupName, name)) {
        case 0: return ChainStep::Found;
        case 1: return ChainStep::End;
        case 2: {
            char text[kNameFieldSize];
            std::copy(name.begin(), name.end(), text);
            FormatNameInPlace(text, name.size());
            candidates.AddItem(std::string_view(text, name.size()), position);
            break;
        }
        default: break;
        }
        return ChainStep::Next;
    });
}

long CPedigreeDoc::WalkOtherChain(long offset, IListBox& candidates)
{
    return WalkNameChain(offset, [&](std::string_view name, std::uint32_t position) {
        if (name == m_lookupName)
            return ChainStep::Found;
        if (CharClass(FirstByte(name)) <= 1 || name == kUnknownHorse)
            return ChainStep::End;
        candidates.AddItem(name, position);
        return ChainStep::Next;
    });
}

long CPedigreeDoc::FindTypedHorse(int category, const std::string& typed, IListBox& candidateList,
                                  std::string* foundName)
{
    CItemList typedCandidates, convertedCandidates;
    std::string name = typed;
    long offset = FindHorse(category, typed, typedCandidates);
    if (offset == 0) {
        const std::string converted = ConvertTypedName(typed);
        if (converted != typed) {
            offset = FindHorse(category, converted, convertedCandidates);
            name = converted;
        }
    }
    // Names that begin with a kanji are all walked by both lookups: a record
    // listed by the first is not listed again. The other group can hold most
    // of a file, so the records listed are looked up sorted, not one by one.
    std::vector<DWORD> listed;
    listed.reserve(typedCandidates.Items().size());
    for (const CItemList::Item& item : typedCandidates.Items()) {
        candidateList.AddItem(item.text, item.data);
        listed.push_back(item.data);
    }
    std::sort(listed.begin(), listed.end());
    for (const CItemList::Item& item : convertedCandidates.Items()) {
        if (!std::binary_search(listed.begin(), listed.end(), item.data))
            candidateList.AddItem(item.text, item.data);
    }
    if (offset != 0 && foundName != nullptr)
        *foundName = name;
    return offset;
}
