// What the document tests share: a temporary folder with a data and a text
// directory, a profile on a temporary file, a message box that records its
// calls, and writers for raw record and index files with byte-exact control.
#pragma once

#include "MessageBox.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// "未登録"
inline const std::string kUnknownHorse = "\x96\xa2\x93\x6f\x98\x5e";

class RecordingMessageBox : public IMessageBox {
public:
    struct Call {
        std::string text;
        std::string caption;
        UINT type;
    };
    int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
    void MessageBeep(UINT) override { ++beeps; }

    std::vector<Call> calls;
    int beeps = 0;
    int answer = IDOK;  // what every box answers
};

// One 40-byte record; nameLength is the name's length unless given.
struct RawRecord {
    RawRecord(std::int16_t number_, std::string name_, std::int16_t sire_ = 0, std::int16_t dam_ = 0,
              std::int16_t next_ = 0, std::int16_t display_ = 0)
        : number(number_), name(std::move(name_)), sire(sire_), dam(dam_), next(next_), display(display_)
    {
    }
    std::int16_t number;
    std::string name;
    std::int16_t sire;
    std::int16_t dam;
    std::int16_t next;
    std::int16_t display;
    std::optional<std::uint8_t> nameLength;
};

std::string EncodeRecord(const RawRecord& record);
// The records, then trailing bytes (a partial record).
void WriteRecordFile(const fs::path& file, const std::vector<RawRecord>& records, const std::string& trailing = {});
// 72 slots of 28 bytes, all zero but the given ones (slot -> head, name).
void WriteIndexFile(const fs::path& file, const std::map<int, std::pair<std::int16_t, std::string>>& slots);

// Horses by name for pedigree tests: each file begins with the unknown horse
// (number 1), and horses are numbered in the order they are added. Parents
// are named; an empty name is an unknown parent.
class HorseDatabase {
public:
    HorseDatabase();
    // Returns the record offset of the new horse in its category's file.
    long Add(int category, const std::string& name, const std::string& sire = {}, const std::string& dam = {},
             std::int16_t display = 0);
    // Ends the file's name chain as the builder does, with a record named to
    // sort after every name that the greatest letter or kana name names
    // next; horses added later stand after it in the file.
    long AddChainEnd(int category);
    void Write(const fs::path& dataDir) const;

private:
    std::int16_t NumberOf(int category, const std::string& name) const;
    std::vector<RawRecord> m_files[3];
};

// A horse of a slot pedigree: its name as stored and its display number.
struct SlotHorse {
    std::string name;
    std::int16_t display = 0;
};

// Record files whose pedigree is exactly slots (2^(G+1) - 1 of them): each
// slot a record of its own, sires in b0.pro, dams in b1.pro and the topic in
// the file of topicCategory, so that a name may stand at any slots without
// bringing its ancestors along. Returns the topic's offset.
long WriteSlotPedigree(const fs::path& dataDir, int topicCategory, const std::vector<SlotHorse>& slots);
// The slots of a pedigree of G generations, slot i named "h<i>" with the display number 1000 + i.
std::vector<SlotHorse> NumberedSlots(int generations);

// The made-up horses of the report illustration: Sample Star (a stallion)
// by Able Sire out of Bright Dam, both by Old Lord, so that three
// generations show Old Lord 2X2 and his parents Far Away and Gold Coin 3X3.
struct SampleStar {
    HorseDatabase database;
    long topic = 0;     // Sample Star in b0.pro
    long ableSire = 0;  // in b0.pro
    long brightDam = 0; // in b1.pro
    SampleStar();
};

// A document over <tmp>/dat with reports in <tmp>/text; the profile names both.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest();

    std::unique_ptr<CPedigreeDoc> OpenDocument();
    fs::path DataDir() const { return m_temp.Path() / "dat"; }
    fs::path TextDir() const { return m_temp.Path() / "text"; }
    fs::path ProfilePath() const { return m_temp.Path() / "ZENKORA.INI"; }

    TempFolder m_temp;
    std::unique_ptr<CIniProfile> m_profile;
    RecordingMessageBox m_messages;
};

// A document over the illustration's horses, and builds of any depth.
class SampleStarTest : public DocumentTest {
protected:
    void SetUp() override
    {
        m_sample.database.Write(DataDir());
        m_doc = OpenDocument();
    }

    void Build(int category, long offset, int generations)
    {
        m_doc->BuildPedigree(HorseRef::AtOffset(static_cast<Category>(category), static_cast<std::uint32_t>(offset)),
                             generations);
    }

    // The horses of the sample by their offsets, as the sample keeps them.
    static HorseRef Stallion(long offset) { return HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(offset)); }
    static HorseRef Broodmare(long offset) { return HorseRef::AtOffset(Category::broodmare, static_cast<std::uint32_t>(offset)); }
    static HorseRef Active(long offset) { return HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(offset)); }
    std::vector<std::string> HistoryNames() const
    {
        std::vector<std::string> names;
        for (const HistoryEntry& entry : m_doc->History())
            names.push_back(entry.name);
        return names;
    }
    // The horses of the history; a trial mating's foal has none and is left out.
    std::vector<HorseRef> HistoryHorses() const
    {
        std::vector<HorseRef> horses;
        for (const HistoryEntry& entry : m_doc->History())
            if (const std::optional<HorseRef> horse = HorseOf(entry.topic))
                horses.push_back(*horse);
        return horses;
    }
    std::vector<Category> HistoryCategories() const
    {
        std::vector<Category> categories;
        for (const HorseRef& horse : HistoryHorses())
            categories.push_back(horse.category);
        return categories;
    }

    SampleStar m_sample;
    std::unique_ptr<CPedigreeDoc> m_doc;
};
