/*
 * Builds the record files, settings and message recorder that the document tests run on. Raw
 * records are encoded into 40-byte strings and joined into b0.pro, b1.pro and b2.pro, either from
 * horses added by name or from a list of pedigree slots. In both cases a record's number is its
 * one-based place in its file, so the returned offset is (number - 1) * 40. The test fixture puts
 * the folders into a profile, and documents are opened over that.
 */
#include "DocumentFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

int RecordingMessageBox::MessageBox(std::string_view text, std::string_view caption, UINT type)
{
    // The views may not outlive the call, so their text is copied.
    calls.push_back({std::string(text), std::string(caption), type});
    return answer;
}

namespace {

void PutInt16(std::string& bytes, size_t at, std::int16_t value)
{
    // Low byte first, through an unsigned type so that negative numbers keep their bit pattern: -2
    // becomes FE FF.
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[at] = static_cast<char>(bits & 0xFF);
    bytes[at + 1] = static_cast<char>(bits >> 8);
}

}  // namespace

std::string EncodeRecord(const RawRecord& record)
{
    std::string bytes(40, '\0');
    PutInt16(bytes, 0, record.number);
    // A given nameLength lets a record state a length that disagrees with its name. Otherwise the
    // full size is stored, even past the 25 bytes kept below: a 30-byte name stores 30.
    bytes[2] = static_cast<char>(record.nameLength.value_or(static_cast<std::uint8_t>(record.name.size())));
    // Equal counts are removed and inserted, so the record stays 40 bytes long and the name ends
    // before the sire at 28.
    bytes.replace(3, std::min<size_t>(record.name.size(), 25), record.name.substr(0, 25));
    PutInt16(bytes, 28, record.sire);
    PutInt16(bytes, 30, record.dam);
    PutInt16(bytes, 34, record.next);
    PutInt16(bytes, 36, record.display);
    return bytes;
}

void WriteRecordFile(const fs::path& file, const std::vector<RawRecord>& records, const std::string& trailing)
{
    std::string bytes;
    for (const RawRecord& record : records)
        bytes += EncodeRecord(record);
    WriteBytes(file, bytes + trailing);
}

void WriteIndexFile(const fs::path& file, const std::map<int, std::pair<std::int16_t, std::string>>& slots)
{
    std::string bytes(72 * 28, '\0');
    for (const auto& [slot, content] : slots) {
        const std::string record = EncodeRecord({content.first, content.second});
        // The first 28 bytes hold number, length and name; the parents are cut off. Slots run from
        // 0 to 71, the last filling bytes 1988 to 2015.
        bytes.replace(static_cast<size_t>(slot) * 28, 28, record.substr(0, 28));
    }
    WriteBytes(file, bytes);
}

HorseDatabase::HorseDatabase()
{
    for (auto& file : m_files)
        file.push_back({1, kUnknownHorse});
}

std::int16_t HorseDatabase::NumberOf(int category, const std::string& name) const
{
    if (name.empty())
        return 0;
    // The first match wins, so a later horse of the same name can't be named as a parent.
    for (const RawRecord& record : m_files[category])
        if (record.name == name)
            return record.number;
    throw std::invalid_argument("no parent named " + name);
}

long HorseDatabase::Add(int category, const std::string& name, const std::string& sire, const std::string& dam,
                        std::int16_t display)
{
    auto& file = m_files[category];
    // With only the unknown horse present, the new one gets number 2 and offset 40. An unknown
    // parent name throws before the file changes.
    RawRecord record{static_cast<std::int16_t>(file.size() + 1), name, NumberOf(0, sire), NumberOf(1, dam)};
    record.display = display;
    file.push_back(record);
    return static_cast<long>(file.size() - 1) * 40;
}

long HorseDatabase::AddChainEnd(int category)
{
    auto& file = m_files[category];
    // Letters and half-width kana: the names the chain runs through.
    auto onChain = [](const std::string& name) {
        // Unsigned, because kana bytes would be negative where char is signed. The unknown horse
        // starts with 0x96 and stays off the chain.
        const auto first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
        return (first >= 0x20 && first < 0x80) || (first >= 0xA1 && first <= 0xDF);
    };
    RawRecord* greatest = nullptr;
    for (RawRecord& record : file)
        if (onChain(record.name) && (greatest == nullptr || record.name > greatest->name))
            greatest = &record;
    const auto number = static_cast<std::int16_t>(file.size() + 1);
    // Must come before the push_back, which may reallocate the records and leave greatest
    // dangling.
    if (greatest != nullptr)
        greatest->next = number;
    file.push_back({number, std::string(record_layout::kChainEnd)});
    return static_cast<long>(file.size() - 1) * 40;
}

void HorseDatabase::Write(const fs::path& dataDir) const
{
    fs::create_directories(dataDir);
    for (int category = 0; category < 3; ++category)
        WriteRecordFile(dataDir / ("b" + std::to_string(category) + ".pro"), m_files[category]);
}

long WriteSlotPedigree(const fs::path& dataDir, int topicCategory, const std::vector<SlotHorse>& slots)
{
    std::vector<RawRecord> files[3];
    for (auto& file : files)
        file.push_back({1, kUnknownHorse});
    // Slot i has its sire at 2i + 1 and its dam at 2i + 2, so odd slots are stallions and even
    // ones mares.
    auto categoryOf = [&](size_t slot) { return slot == 0 ? topicCategory : slot % 2 == 1 ? 0 : 1; };
    // Numbers first, so that each record can name its parents.
    std::vector<std::int16_t> numbers(slots.size());
    std::vector<long> offsets(slots.size());
    std::size_t counts[3] = {1, 1, 1};
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        const int category = categoryOf(slot);
        // The offset uses the count before it is raised, the number the count after. For topic
        // category 0, slot 0 gets number 2 at offset 40 and slot 1 number 3 at offset 80.
        offsets[slot] = static_cast<long>(counts[category]) * 40;
        numbers[slot] = static_cast<std::int16_t>(++counts[category]);
    }
    // Same slot order as above, so each record lands at the place its number states.
    for (size_t slot = 0; slot < slots.size(); ++slot) {
        const size_t sire = 2 * slot + 1;
        RawRecord record{numbers[slot], slots[slot].name, sire < slots.size() ? numbers[sire] : std::int16_t{0},
                         sire + 1 < slots.size() ? numbers[sire + 1] : std::int16_t{0}};
        record.display = slots[slot].display;
        files[categoryOf(slot)].push_back(record);
    }
    fs::create_directories(dataDir);
    for (int category = 0; category < 3; ++category)
        WriteRecordFile(dataDir / ("b" + std::to_string(category) + ".pro"), files[category]);
    // Needs at least the topic's slot.
    return offsets[0];
}

std::vector<SlotHorse> NumberedSlots(int generations)
{
    std::vector<SlotHorse> slots;
    for (int i = 0; i < SlotCountFor(generations); ++i)
        slots.push_back({"h" + std::to_string(i), static_cast<std::int16_t>(1000 + i)});
    return slots;
}

SampleStar::SampleStar()
{
    HorseDatabase& db = database;
    // Parents come before their foals, since Add throws on a name not yet present. The topic and
    // bright dam both end up at offset 240, in different files.
    db.Add(0, "far away", "", "", 1960);
    db.Add(1, "gold coin", "", "", 1962);
    db.Add(0, "hill top", "", "", 1961);
    db.Add(1, "ice maid", "", "", 1965);
    db.Add(0, "last call", "", "", 1963);
    db.Add(1, "moon glow", "", "", 1967);
    db.Add(0, "old lord", "far away", "gold coin", 1970);
    db.Add(1, "calm lady", "hill top", "ice maid", 1975);
    db.Add(1, "dawn mist", "last call", "moon glow", 0);
    ableSire = db.Add(0, "able sire", "old lord", "calm lady", 1982);
    brightDam = db.Add(1, "bright dam", "old lord", "dawn mist", 1984);
    topic = db.Add(0, "sample star", "able sire", "bright dam", 1990);
}

DocumentTest::DocumentTest()
{
    // Done in the constructor, so that a derived fixture can already open a document in a member
    // initializer.
    fs::create_directories(DataDir());
    fs::create_directories(TextDir());
    m_profile = std::make_unique<CIniProfile>(ProfilePath());
    m_profile->WriteString("Environ.", "Dir", DataDir().string());
    m_profile->WriteString("Environ.", "TxtDir", TextDir().string());
}

std::unique_ptr<CPedigreeDoc> DocumentTest::OpenDocument()
{
    return std::make_unique<CPedigreeDoc>(*m_profile, m_messages);
}
