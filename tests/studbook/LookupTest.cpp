// Name lookup: character classes, name comparison, index slots and both walks.
#include "DocumentFixture.h"
#include "TopicAt.h"
#include "TypedName.h"
#include "FileException.h"

#include "ShiftJis.h"
#include "Sjis.h"

#include <cstdio>
#include <fstream>
#include <optional>

namespace {

const std::string kKanji1 = "\x8a\xbf\x8e\x9a";  // 漢字
const std::string kKanji2 = "\x8a\xbf\x93\x81";  // 漢刀
const std::string kChainEnd = "\xff";            // sorts after every key

}  // namespace

TEST(CharClassTest, Boundaries)
{
    const std::pair<unsigned char, int> cases[] = {{0x00, 3}, {0x1F, 3}, {0x20, 2}, {0x30, 2}, {0x40, 2},
                                                   {0x41, 1}, {0x61, 1}, {0x7E, 1}, {0x7F, 3}, {0x81, 3},
                                                   {0xA0, 3}, {0xA1, 0}, {0xB6, 0}, {0xDF, 0}, {0xE0, 3},
                                                   {0xFF, 3}};
    for (const auto& [byte, charClass] : cases)
        EXPECT_EQ(record_layout::CharClass(byte), charClass) << int(byte);
}

TEST(CheckLookupNameTest, Table)
{
    using Fault = LookupNameFault;
    const std::pair<std::string, Fault> cases[] = {
        {"abc", Fault::none},
        {std::string(25, 'a'), Fault::none},
        {std::string(26, 'a'), Fault::tooLong},
        {Sjis("ハヤテクラウンハヤテクラウ"), Fault::none},  // 26 bytes, 13 once half-width
        {Sjis("ガギグゲゴザジズゼゾダヂヅ"), Fault::tooLong},  // 26 bytes either way
        {Sjis("漢字漢字漢字漢字漢字漢字漢"), Fault::tooLong},
        {"", Fault::empty},
        {"Abc", Fault::none},  // looked up as "abc"
        {"  ", Fault::empty},
        {"aBC", Fault::none},
        {"\x82\x60", Fault::none},  // a full-width Ａ is no Latin capital
        {"@", Fault::none},
        {"[", Fault::none},
    };
    for (const auto& [name, fault] : cases)
        EXPECT_EQ(CheckLookupName(name), fault) << name;
}

TEST(CompareNamesTest, Table)
{
    struct Case {
        std::string key, candidate;
        int result;
    };
    const Case cases[] = {
        {"ab", "ab", 0},       {"ab", "abc", 2},  {"ab", "ab ii", 2}, {"b", "ba", 2},
        {"ab", "aa", 3},       {"abc", "ab", 3},  {"a b", "a", 3},    {"ab", "b", 1},
        {"abc", "abd", 1},     {"b", "c", 1},     {"\xb6", "\xb6\xb0", 2},
        {std::string(25, 'z'), "", 3},  // beyond the 24 blanks of padding
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHorseDatabase::CompareNames(c.key, c.candidate), c.result) << c.key << " / " << c.candidate;
}

class LookupTest : public DocumentTest {
protected:
    // b0.pro: the unknown horse, then the chain in order, numbered from 2;
    // the last record's nextByName is endNext. Returns their offsets.
    std::vector<long> WriteChain(const std::vector<std::string>& names, std::int16_t endNext)
    {
        std::vector<RawRecord> records = {{1, kUnknownHorse}};
        std::vector<long> offsets;
        for (size_t i = 0; i < names.size(); ++i) {
            const auto number = static_cast<std::int16_t>(i + 2);
            const auto next = i + 1 < names.size() ? static_cast<std::int16_t>(number + 1) : endNext;
            records.push_back({number, names[i], 0, 0, next});
            offsets.push_back(static_cast<long>(i + 1) * 40);
        }
        WriteRecordFile(DataDir() / "b0.pro", records);
        return offsets;
    }

    // The index slot of the chain's first name, with head number 2.
    void WriteIndexFor(int slot, const std::string& firstName)
    {
        WriteIndexFile(DataDir() / "a3.dat", {{slot, {2, firstName}}});
    }

    std::vector<std::pair<std::string, DWORD>> Items() const
    {
        std::vector<std::pair<std::string, DWORD>> items;
        for (const auto& item : m_list.Items())
            items.emplace_back(item.text, item.data);
        return items;
    }

    // The candidate list as the horse-name dialog fills it from a lookup:
    // the text a near name shows and its record offset.
    struct ListItem {
        std::string text;
        DWORD data = 0;
    };
    struct CandidateList {
        std::vector<ListItem> items;
        const std::vector<ListItem>& Items() const { return items; }
        void ResetContent() { items.clear(); }
        void AddString(std::string text) { items.push_back({std::move(text), 0}); }
    };

    // The offset of the exact match or 0, the near names appended to m_list.
    long Listed(const CPedigreeDoc& doc, Category category, const NameLookupResult& result)
    {
        std::array<char, record_layout::kNameFieldSize> buffer;
        for (const NearName& near : result.nearNames)
            m_list.items.push_back({std::string(doc.Database().NearNameText(category, near, buffer)),
                                    HorseRef{category, near.record}.Offset()});
        return static_cast<long>(HorseRef{category, result.match}.Offset());
    }
    long FindHorse(const CPedigreeDoc& doc, int category, const std::string& name)
    {
        return Listed(doc, static_cast<Category>(category), doc.FindHorse(static_cast<Category>(category), name));
    }
    long FindTypedHorse(const CPedigreeDoc& doc, int category, const std::string& typed, std::string* foundName)
    {
        const NameLookupResult result = doc.FindTypedHorse(static_cast<Category>(category), typed);
        if (result.match != 0)
            *foundName = result.matchedName;
        return Listed(doc, static_cast<Category>(category), result);
    }

    CandidateList m_list;
};

TEST_F(LookupTest, LatinWalks)
{
    struct Case {
        std::vector<std::string> chain;
        std::string key;
        int match;  // index into chain, or -1
        std::vector<int> candidates;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {{"aa", "ab", "abc", kChainEnd}, "ab", 1, {}, {}},
        {{"ba", "bb", "c", kChainEnd}, "b", -1, {0, 1}, {"Ba", "Bb"}},
        {{"ab", "abd", kChainEnd}, "abc", -1, {}, {}},
        {{"ab", "ab ii", kChainEnd}, "ab", 0, {}, {}},
        {{"a", "ab ii", "ab of a", "abc", kChainEnd}, "ab", -1, {1, 2, 3}, {"Ab II", "Ab of A", "Abc"}},
        // A candidate keeps the double-byte numeral as stored.
        {{"abc\x87\x55", "abd", kChainEnd}, "ab", -1, {0, 1}, {"Abc\x87\x55", "Abd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<long> offsets = WriteChain(c.chain, 0);
        WriteIndexFor(c.chain[0][0] - 'a', c.chain[0]);
        auto doc = OpenDocument();
        m_list.ResetContent();

        const long result = FindHorse(*doc, 0, c.key);
        EXPECT_EQ(result, c.match < 0 ? 0 : offsets[static_cast<size_t>(c.match)]);
        std::vector<std::pair<std::string, DWORD>> expected;
        for (size_t i = 0; i < c.candidates.size(); ++i)
            expected.emplace_back(c.texts[i], static_cast<DWORD>(offsets[static_cast<size_t>(c.candidates[i])]));
        EXPECT_EQ(Items(), expected);
        EXPECT_EQ(doc->Generations(), 5);
    }
}

TEST_F(LookupTest, KatakanaKeyReadsSlot31AtByte868)
{
    const std::vector<long> offsets = WriteChain({"\xb6\xb0", "\xb6\xb0\xc4", kChainEnd}, 0);
    std::string index(2016, '\0');
    index.replace(868, 5, std::string("\x02\x00\x02\xb6\xb0", 5));
    WriteBytes(DataDir() / "a3.dat", index);
    auto doc = OpenDocument();

    EXPECT_EQ(doc->Database().ReadIndexHead(Category::stallion, 0xB6), 2);
    EXPECT_EQ(FindHorse(*doc, 0, "\xb6\xb0\xc4"), offsets[1]);
    EXPECT_TRUE(m_list.Items().empty());
}

TEST_F(LookupTest, SlotOfOtherNamesServesOnlyKeysOfOtherNames)
{
    // Slot 71 is read for a digit or kanji key; its name must not begin with
    // a Latin letter or a kana.
    const std::pair<std::string, long> slots[] = {
        {kKanji1, 2}, {"1st run", 2}, {"@home", 2}, {"abc", 0}, {"Zed", 0}, {"\xb1\xb2", 0}, {"\xdd", 0}};
    for (const auto& [slotName, head] : slots) {
        SCOPED_TRACE(slotName);
        WriteIndexFor(71, slotName);
        auto doc = OpenDocument();
        EXPECT_EQ(doc->Database().ReadIndexHead(Category::stallion, '1'), head);
        EXPECT_EQ(doc->Database().ReadIndexHead(Category::stallion, 0x8a), head);
    }
}

TEST_F(LookupTest, KeysWithoutASlotOrWithAHeadOfZeroFindNothing)
{
    WriteChain({"aa", kChainEnd}, 0);
    // Slots that a wrong initial reaches: 26 (ｱ) for "{", 71 for "ﾞ"; and a
    // slot for "b" whose head is 0.
    WriteIndexFile(DataDir() / "a3.dat",
                   {{0, {2, "aa"}}, {1, {0, "b"}}, {26, {2, "\xb1"}}, {71, {2, kKanji1}}});
    auto doc = OpenDocument();

    for (const std::string key : {"[x", "{x", "\xde", "bb", "Ab"}) {
        m_list.ResetContent();
        m_list.AddString("kept");
        EXPECT_EQ(FindHorse(*doc, 0, key), 0) << key;
        ASSERT_EQ(m_list.Items().size(), 1u) << key;  // the list is not touched
    }
    EXPECT_EQ(FindHorse(*doc, 0, "aa"), 40);  // the index itself is sound
}

TEST_F(LookupTest, OtherNamesAreListedUnformattedUntilTheGroupEnds)
{
    struct Case {
        std::vector<std::string> chain;
        std::int16_t endNext;
        std::string key;
        int match;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // The chain leaves the group at a Latin name.
        {{kKanji1, kKanji2, "1st run", "x-ray"}, 0, kKanji2, 1, {kKanji1}},
        {{kKanji1, kKanji2, "1st run", "x-ray"}, 0, "\x8a\xbf", -1, {kKanji1, kKanji2, "1st run"}},
        // ... and at a half-width katakana name.
        {{kKanji1, "1st run", "\xb1\xb2", kKanji2}, 0, "\x8a\xbf", -1, {kKanji1, "1st run"}},
        // The chain ends at the unknown horse (number 1).
        {{kKanji1, "1st run"}, 1, "2nd", -1, {kKanji1, "1st run"}},
        // A candidate keeps the double-byte numeral as stored.
        {{kKanji1 + "\x87\x55", "x-ray"}, 0, "\x8a\xbf", -1, {kKanji1 + "\x87\x55"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.size());
        const std::vector<long> offsets = WriteChain(c.chain, c.endNext);
        WriteIndexFor(71, c.chain[0]);
        auto doc = OpenDocument();
        m_list.ResetContent();

        EXPECT_EQ(FindHorse(*doc, 0, c.key), c.match < 0 ? 0 : offsets[static_cast<size_t>(c.match)]);
        std::vector<std::string> texts;
        for (const auto& item : m_list.Items())
            texts.emplace_back(item.text);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(m_list.Items()[0].data, static_cast<DWORD>(offsets[0]));
    }
}

// A name typed with an input method: the kana chain holds the stored
// half-width names, the other group one full-width name and a kanji name.
TEST_F(LookupTest, TypedNamesAreLookedUpAsTheyStandThenInStoredForm)
{
    const auto sjis = [](const char* utf8) { return *Utf8ToSjis(utf8); };
    WriteRecordFile(DataDir() / "b0.pro", {{1, kUnknownHorse},
                                           {2, sjis("ﾊﾔﾃｸﾗｳﾝ"), 0, 0, 3},
                                           {3, sjis("ﾊﾔﾃﾏｰﾁ"), 0, 0, 4},
                                           {4, kChainEnd, 0, 0, 0},
                                           {5, sjis("ハヤテ"), 0, 0, 6},
                                           {6, kKanji1, 0, 0, 1}});
    WriteIndexFile(DataDir() / "a3.dat", {{0xCA - 0x97, {2, sjis("ﾊﾔﾃｸﾗｳﾝ")}}, {71, {5, sjis("ハヤテ")}}});
    const struct {
        const char* typed;
        int found;                    // record number, 0 for none
        const char* foundName;
        std::vector<int> candidates;  // record numbers, in list order
    } cases[] = {
        {"ﾊﾔﾃｸﾗｳﾝ", 2, "ﾊﾔﾃｸﾗｳﾝ", {}},
        {"ハヤテクラウン", 2, "ﾊﾔﾃｸﾗｳﾝ", {5, 6}},  // the stored form matches; the group's walk listed the others
        {"ハヤテ", 5, "ハヤテ", {}},                // as typed it matches first
        {"はやて", 0, "(none)", {2, 3, 5, 6}},      // the stored form's candidates first
        {"漢じ", 0, "(none)", {5, 6}},              // both walk the same group: each horse once
        {"  ﾊﾔﾃｸﾗｳﾝ　", 2, "ﾊﾔﾃｸﾗｳﾝ", {5, 6}},     // blanks at the ends; as typed it walks the others
        {"ＨＡＹＡＴＥ", 0, "(none)", {5, 6}},       // lower-cased "hayate": no such name here
    };
    auto doc = OpenDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_list.ResetContent();
        std::string foundName = "(none)";
        EXPECT_EQ(FindTypedHorse(*doc, 0, sjis(c.typed), &foundName), (c.found - 1) * 40L * (c.found != 0));
        std::vector<int> listed;
        for (const auto& item : m_list.Items())
            listed.push_back(static_cast<int>(item.data / 40 + 1));
        EXPECT_EQ(listed, c.candidates);
        EXPECT_EQ(SjisToUtf8(foundName), c.foundName);
    }
}

TEST_F(LookupTest, LoopingChainsEndWithTheCandidatesFoundSoFar)
{
    // aa -> ab -> aa -> ...: every name begins with the key, none matches.
    WriteChain({"aa", "ab"}, 2);
    WriteIndexFile(DataDir() / "a3.dat", {{0, {2, "aa"}}, {71, {2, kKanji1}}});
    auto doc = OpenDocument();

    EXPECT_EQ(FindHorse(*doc, 0, "a"), 0);
    const std::vector<std::pair<std::string, DWORD>> latin = {{"Aa", 40}, {"Ab", 80}};
    EXPECT_EQ(Items(), latin);  // each candidate once

    // The same for the other walk: a kanji chain that loops on itself.
    WriteChain({kKanji1, kKanji2}, 2);
    doc = OpenDocument();
    m_list.ResetContent();
    EXPECT_EQ(FindHorse(*doc, 0, "\x8a\xbf"), 0);
    const std::vector<std::pair<std::string, DWORD>> other = {{kKanji1, 40}, {kKanji2, 80}};
    EXPECT_EQ(Items(), other);
}

TEST_F(LookupTest, ALoopInAFileFarLargerThanNumbersReachIsWalkedOnce)
{
    // 16 MiB, sparse: 419,430 records, of which a number reaches the first
    // 32,767. The first record names itself as next, under both initials.
    for (const std::string& name : {std::string("ab"), kKanji1}) {
        SCOPED_TRACE(name.size());
        WriteRecordFile(DataDir() / "b0.pro", {{1, name, 0, 0, 1}});
        fs::resize_file(DataDir() / "b0.pro", 16u << 20);
        WriteIndexFile(DataDir() / "a3.dat", {{0, {1, "ab"}}, {71, {1, kKanji1}}});
        auto doc = OpenDocument();
        EXPECT_EQ(doc->Database().HeldBytes(Category::stallion), 32767u * 40);
        m_list.ResetContent();

        EXPECT_EQ(FindHorse(*doc, 0, name.substr(0, 1)), 0);
        const std::vector<std::pair<std::string, DWORD>> once = {{name == "ab" ? "Ab" : name, 0}};
        EXPECT_EQ(Items(), once);
    }
}

namespace {

// How many read calls the process has made, from the kernel's accounting.
std::optional<long> ReadCallsSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return std::nullopt;
}

}  // namespace

TEST_F(LookupTest, WalksAndBuildsReadNothingFromTheDiskWhateverTheNumbers)
{
    if (!ReadCallsSoFar())
        GTEST_SKIP() << "the kernel does not count read calls";
    // 32,767 records, sparse; records 1 to 200 bear numbers 30001 to 30200,
    // far above their indexes, and name each other in a chain "a001" to
    // "a200". A backward search from each number would read 30,000 records.
    std::vector<RawRecord> records = {{1, kUnknownHorse}};
    for (int i = 1; i <= 200; ++i) {
        char name[5];
        std::snprintf(name, sizeof name, "a%03d", i);
        const auto number = static_cast<std::int16_t>(30000 + i);
        records.push_back({number, name, 32767, 32767, static_cast<std::int16_t>(i < 200 ? number + 1 : 0)});
    }
    WriteRecordFile(DataDir() / "b0.pro", records);
    fs::resize_file(DataDir() / "b0.pro", 32767u * 40);
    WriteRecordFile(DataDir() / "b1.pro", {{1, kUnknownHorse}});
    fs::resize_file(DataDir() / "b1.pro", 32767u * 40);
    WriteIndexFile(DataDir() / "a3.dat", {{0, {30001, "a001"}}});
    auto doc = OpenDocument();

    const long before = *ReadCallsSoFar();
    EXPECT_EQ(FindHorse(*doc, 0, "a200"), 200 * 40);
    EXPECT_TRUE(m_list.Items().empty());
    EXPECT_LE(*ReadCallsSoFar() - before, 8);  // the index file, and this count's own

    // Seven generations of parents that no record bears (32767).
    const long beforeBuild = *ReadCallsSoFar();
    doc->BuildPedigree(HorseAt(0, 40), 7);
    EXPECT_LE(*ReadCallsSoFar() - beforeBuild, 2);
    EXPECT_EQ(doc->SlotNames()[0], "A001");
    EXPECT_EQ(doc->SlotOffsets()[1], 0u);
    EXPECT_EQ(doc->SlotNames()[254], kUnknownHorse);
}

// An index that cannot be read is a file error naming it, not an empty answer
// that would make every horse of the category look unregistered.
TEST_F(LookupTest, MissingOrShortIndexFileIsAFileErrorNamingIt)
{
    WriteChain({"aa", "zz", kChainEnd}, 0);
    auto doc = OpenDocument();
    const auto expectIndexError = [&](const char* name, CFileException::Cause cause) {
        try {
            FindHorse(*doc, 0, name);
            ADD_FAILURE() << name << ": no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, cause) << name;
            EXPECT_EQ(std::filesystem::path(e.m_strFileName), DataDir() / "a3.dat") << name;
        }
    };
    expectIndexError("aa", CFileException::notOpen);  // no a3.dat

    std::string index(28 * 25 + 10, '\0');  // ends inside the slot of "z"
    index.replace(0, 5, std::string("\x02\x00\x02" "aa", 5));
    index.replace(28 * 25, 5, std::string("\x03\x00\x02" "zz", 5));
    WriteBytes(DataDir() / "a3.dat", index);
    expectIndexError("zz", CFileException::endOfFile);
    EXPECT_EQ(FindHorse(*doc, 0, "aa"), 40);
    EXPECT_EQ(FindHorse(*doc, 0, "b"), 0) << "an empty slot is no error";
    EXPECT_TRUE(m_list.Items().empty());
}
