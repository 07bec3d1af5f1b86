// The text report: layout, file names, append mode, safety of names and
// failures, and the report sequence of the text-output dialog.
#include "DocumentFixture.h"
#include "PedigreeReport.h"
#include "TopicAt.h"

#include "FileException.h"
#include "Sjis.h"

#include <unistd.h>

namespace {

// The report illustration of three generations, every line ending in CR LF.
const std::string kSampleStarReport =
    "================================ Sample Star 1990 =========================03\r\n"
    "       Old Lord 1970                 Far Away 1960\r\n"
    "    Able Sire 1982                   Gold Coin 1962\r\n"
    "       Calm Lady 1975                Hill Top 1961\r\n"
    "                                     Ice Maid 1965\r\n"
    " Sample Star 1990 -----------------------------------------------------------\r\n"
    "       Old Lord 1970                 Far Away 1960\r\n"
    "    Bright Dam 1984                  Gold Coin 1962\r\n"
    "       Dawn Mist                     Last Call 1963\r\n"
    "                                     Moon Glow 1967\r\n"
    "=============================================================================\r\n"
    "                                                            By Zenkorama\r\n"
    "========================= Sample Star 1990 Cross List 0%" + Sjis("以上") + " ================\r\n"
    "Old Lord                 1970: 50.00%:2X2\r\n"
    "Far Away                 1960: 25.00%:3X3\r\n"
    "Gold Coin                1962: 25.00%:3X3\r\n";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    return lines;
}

std::set<std::string> NamesIn(const fs::path& dir)
{
    return TempFolder::NamesIn(dir);
}

}  // namespace

TEST(OverlayTextTest, Table)
{
    struct Case {
        std::string line, text;
        int col;
        std::string result;
    };
    const Case cases[] = {
        {"==========", "ab", 2, "== ab ===="},  // col blank, text, closing blank
        {"==========", "", 3, "===  ====="},
        {"------", "abc", 0, " abc -"},
        {"======", "abcd", 2, "== abcd"},  // past the end: the line grows and ends with the text
        {"=====", "ab", 2, "== ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverlayReportText(c.line, c.text, c.col), c.result) << c.line << " " << c.text;
}

class ReportTest : public SampleStarTest {
protected:
    // A pedigree of G generations with the broodmare topic as given: slot i
    // "h<i>" (shown "H<i>") with the display number 1000 + i, but for the
    // horses that repeated places.
    void SetPedigree(int generations, const std::string& topic, std::int16_t topicNumber = 0)
    {
        m_generations = generations;
        m_slots = NumberedSlots(generations);
        m_slots[0] = {topic, topicNumber};
        Rebuild();
    }

    // The horse name, numbered number, at each of slots (repeated where they are more than one).
    void SetHorse(const std::string& name, std::int16_t number, std::initializer_list<size_t> slots)
    {
        for (size_t slot : slots)
            m_slots[slot] = {name, number};
        Rebuild();
    }

private:
    // In a data directory of its own, so that the illustration's stays.
    void Rebuild()
    {
        const fs::path slotDir = DataDir() / "slots";
        const long topic = WriteSlotPedigree(slotDir, 1, m_slots);
        m_doc->ReopenHorseFiles(slotDir.string(), TextDir().string());
        Build(1, topic, m_generations);
    }

    int m_generations = 0;
    std::vector<SlotHorse> m_slots;
};

TEST_F(ReportTest, IllustrationByteForByte)
{
    Build(0, m_sample.topic, 3);
    const std::string path = m_doc->WriteTextReport(0);
    EXPECT_EQ(path, (TextDir() / "Sample3.TXT").string());
    EXPECT_EQ(ReadBytes(path), kSampleStarReport);
    EXPECT_EQ(m_doc->SlotNames()[0], "Sample Star");  // the pedigree is untouched
}

TEST_F(ReportTest, InbreedingLineOnlyWithTheSettingOn)
{
    Build(0, m_sample.topic, 3);
    for (const int setting : {0, 2}) {
        m_profile->WriteInt("Environ.", "COI", setting);
        EXPECT_EQ(ReadBytes(m_doc->WriteTextReport(0)), kSampleStarReport) << setting;
    }
    // Able Sire and Bright Dam are both by Old Lord.
    m_profile->WriteInt("Environ.", "COI", 1);
    EXPECT_EQ(ReadBytes(m_doc->WriteTextReport(0)),
              kSampleStarReport + Sjis("近交係数 3代 12.50% / 30代 12.50%\r\n"));
}

TEST_F(ReportTest, FileNamesFromTheTopicsName)
{
    const std::tuple<std::string, int, std::string> cases[] = {
        {"Mr. Big", 4, "Mr__Bi4.TXT"},
        {"Abc", 5, "Abc___5.TXT"},
        {"Sample Star", 7, "Sample7.TXT"},
        // Bytes that would leave the text directory, control bytes, and a
        // double-byte character cut off by the six-byte limit become "_".
        {"a/b\\c", 3, "A_b_c_3.TXT"},
        {"\x01\x7f" "ab\x1f", 3, "__ab__3.TXT"},
        {"abcde\x8a\xbf", 3, "Abcde_3.TXT"},
        {"\x8a/ab\x8a\x7f", 3, "__ab__3.TXT"},  // lead bytes without a trail byte
        {"\x8a\xbf\x8e\x9a" "ab", 3, "\xe6\xbc\xa2\xe5\xad\x97" "ab3.TXT"},  // 漢字ab
        {"\x83\x5c" "a", 3, "\xe3\x82\xbd" "a___3.TXT"},                   // ソ, trail byte 0x5C
        {"..", 3, "______3.TXT"},
    };
    m_messages.answer = IDYES;  // two of the topics share a file name
    for (const auto& [topic, generations, fileName] : cases) {
        SCOPED_TRACE(fileName);
        SetPedigree(generations, topic);
        const std::string path = m_doc->WriteTextReport(0);
        EXPECT_EQ(path, (TextDir() / fileName).string());
        EXPECT_TRUE(fs::is_regular_file(path));
    }
    EXPECT_EQ(NamesIn(m_temp.Path()), (std::set<std::string>{"dat", "text", "ZENKORA.INI"}));
}

// Two horses whose names agree in their first six bytes share a file name:
// the report of the other horse is replaced only when the user says yes; the
// same horse's report is replaced without a question.
TEST_F(ReportTest, AnotherHorsesReportIsReplacedOnlyWhenTheUserSaysYes)
{
    SetPedigree(3, "Sample Moon");
    const std::string first = m_doc->WriteTextReport(0);
    const std::string moonReport = ReadBytes(first);
    EXPECT_EQ(m_doc->WriteTextReport(0), first);
    EXPECT_TRUE(m_messages.calls.empty()) << "the same horse again";

    m_doc->ReopenHorseFiles(DataDir().string(), TextDir().string());
    Build(0, m_sample.topic, 3);
    m_messages.answer = IDNO;
    EXPECT_EQ(m_doc->WriteTextReport(0), "");
    EXPECT_EQ(ReadBytes(first), moonReport);
    ASSERT_EQ(m_messages.calls.size(), 1u);
    EXPECT_EQ(m_messages.calls[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(m_messages.calls[0].text,
              first + Sjis("\nには ") + "Sample Moon" + Sjis(" の血統表が入っています。\n上書きしますか？"));

    // The tool decides without a box; appending never asks.
    std::vector<std::pair<std::string, std::string>> asked;
    const auto refuse = [&](const std::string& path, const std::string& horse) {
        asked.emplace_back(path, horse);
        return false;
    };
    EXPECT_EQ(m_doc->WriteTextReport(0, refuse), "");
    EXPECT_EQ(asked, (decltype(asked){{first, "Sample Moon"}}));
    m_profile->WriteString("Environ.", "FileName", "Sample3.TXT");
    EXPECT_EQ(m_doc->WriteTextReport(1, refuse), first);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(ReadBytes(first), moonReport + "\r\n" + kSampleStarReport);

    m_messages.answer = IDYES;
    EXPECT_EQ(m_doc->WriteTextReport(0), first);
    EXPECT_EQ(ReadBytes(first), kSampleStarReport);
    EXPECT_EQ(m_messages.calls.size(), 2u);
}

TEST_F(ReportTest, AppendModeCreatesThenExtendsTheFile)
{
    Build(0, m_sample.topic, 3);
    const std::string path = m_doc->WriteTextReport(1);
    EXPECT_EQ(path, (TextDir() / "ped.txt").string());
    EXPECT_EQ(ReadBytes(path), "\r\n" + kSampleStarReport);

    EXPECT_EQ(m_doc->WriteTextReport(1), path);
    EXPECT_EQ(ReadBytes(path), "\r\n" + kSampleStarReport + "\r\n" + kSampleStarReport);

    // What the file held before stays in front; other values are not append mode.
    m_profile->WriteString("Environ.", "FileName", "averylongname.txt");
    WriteBytes(TextDir() / "averylongname.txt", "old\r\n");
    EXPECT_EQ(m_doc->WriteTextReport(1), (TextDir() / "averylongname.txt").string());
    EXPECT_EQ(ReadBytes(TextDir() / "averylongname.txt"), "old\r\n\r\n" + kSampleStarReport);
    EXPECT_EQ(m_doc->WriteTextReport(2), (TextDir() / "Sample3.TXT").string());
}

TEST_F(ReportTest, FileNameThatLeavesTheTextDirectoryIsRefused)
{
    Build(0, m_sample.topic, 3);
    // Control bytes make names that no one can see or type.
    const std::vector<std::string> names = {"..", ".", ".. ", "", "   ", "a/b.txt", "sub\\p.txt", "..\\x.txt",
                                            "/tmp/x", "\x8a/x.txt", "a\tb.txt", std::string("a\0b", 3),
                                            "\x01.txt", "ped\x7f", "x\x1b[2J"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        m_profile->WriteString("Environ.", "FileName", name);
        try {
            m_doc->WriteTextReport(1);
            ADD_FAILURE() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::badPath);
            EXPECT_FALSE(e.m_strReason.empty());
        }
    }
    EXPECT_TRUE(NamesIn(TextDir()).empty());
    EXPECT_EQ(NamesIn(m_temp.Path()), (std::set<std::string>{"dat", "text", "ZENKORA.INI"}));

    // A 0x5C that is the trail byte of a character is no separator: "ソ.txt".
    m_profile->WriteString("Environ.", "FileName", "\x83\x5c.txt");
    EXPECT_EQ(m_doc->WriteTextReport(1), (TextDir() / "\xe3\x82\xbd.txt").string());
}

TEST_F(ReportTest, TopicNumberInTheHeaderAndTopicLines)
{
    const std::tuple<std::string, std::int16_t, std::string> cases[] = {
        {"Zero", 0, "Zero "}, {"Neg", -5, "Neg   -5"}, {"Big", 12345, "Big 12345"}, {"Low", -32768, "Low -32768"}};
    for (const auto& [name, number, text] : cases) {
        SCOPED_TRACE(text);
        SetPedigree(3, name, number);
        const auto lines = Lines(ReadBytes(m_doc->WriteTextReport(0)));
        ASSERT_EQ(lines.size(), 13u);
        EXPECT_EQ(lines[0], std::string(32, '=') + " " + text + " " + std::string(75 - 34 - text.size(), '=') + "13");
        EXPECT_EQ(lines[5], " " + text + " " + std::string(75 - text.size(), '-'));
    }
}

TEST_F(ReportTest, TopicWithDisplayNumberZero)
{
    SetPedigree(3, "Zero");
    const auto lines = Lines(ReadBytes(m_doc->WriteTextReport(0)));
    // Without crosses the file ends with the cross title line.
    EXPECT_EQ(lines.back(), std::string(25, '=') + " Zero  Cross List 0%" + Sjis("以上") + " " + std::string(27, '='));
    EXPECT_EQ(lines.size(), 13u);
}

TEST_F(ReportTest, CrossLines)
{
    SetPedigree(3, "Topic", 7);
    SetHorse("abcdefghijklmnopqrstuvw\x87\x5b", 0, {3, 5});  // 28 bytes when shown, number 0
    SetHorse("Wide", 12345, {4, 6});
    SetHorse("Negative", -5, {7, 9, 11});
    const auto lines = Lines(ReadBytes(m_doc->WriteTextReport(0)));
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[13], "Abcdefghijklmnopqrstuvw V    : 50.00%:2X2");
    EXPECT_EQ(lines[14], "Wide                     12345: 50.00%:2X2");
    EXPECT_EQ(lines[15], "Negative                   -5: 37.50%:3*3X3");
}

TEST_F(ReportTest, LastGenerationCutsALongTextBeforeIt)
{
    // Slot 3 shares line 1 with slot 7 of the last generation, which stands at
    // column 3G + 28 and cuts what runs into it.
    SetPedigree(3, "Topic", 7);
    SetHorse("abcdefghijklmnopqrstuvw\x87\x5b", 1234, {3});  // shown 28 bytes long
    const auto lines = Lines(ReadBytes(m_doc->WriteTextReport(0)));
    EXPECT_EQ(lines[1], std::string(7, ' ') + "Abcdefghijklmnopqrstuvw VIII 1" + "H7 1007");
    EXPECT_EQ(lines[1].find("H7"), 37u);
}

TEST_F(ReportTest, SevenGenerations)
{
    SetPedigree(7, "Seven", 1);
    const auto lines = Lines(ReadBytes(m_doc->WriteTextReport(0)));
    ASSERT_EQ(lines.size(), 160u + 3u);
    EXPECT_EQ(lines[0].substr(75), "17");
    // The last generation from position 49; slot 127 with its sire's sire's ... line.
    EXPECT_EQ(lines[1], std::string(19, ' ') + "H63 1063" + std::string(22, ' ') + "H127 1127");
    EXPECT_EQ(lines[4], std::string(49, ' ') + "H130 1130");
    // Every rule line carries a horse: generation 4 on line 5, generation 3
    // on line 10, and the dashes before them are gone.
    EXPECT_EQ(lines[5], std::string(13, ' ') + "H15 1015 " + std::string(55, '-'));
    EXPECT_EQ(lines[10], std::string(10, ' ') + "H7 1007 " + std::string(59, '-'));
    EXPECT_EQ(lines[80], " Seven    1 " + std::string(65, '-'));
    EXPECT_EQ(lines[159], std::string(49, ' ') + "H254 1254");
}

TEST_F(ReportTest, MissingTextDirectoryIsCreatedWithItsParents)
{
    Build(0, m_sample.topic, 3);
    m_doc->ReopenHorseFiles(m_doc->DataDir(), (m_temp.Path() / "new" / "text").string());
    EXPECT_EQ(ReadBytes(m_doc->WriteTextReport(0)), kSampleStarReport);
    m_doc->ReopenHorseFiles(m_doc->DataDir(), (m_temp.Path() / "other").string());
    EXPECT_EQ(ReadBytes(m_doc->WriteTextReport(1)), "\r\n" + kSampleStarReport);

    // A folder that cannot be made is named, with the reason.
    WriteBytes(m_temp.Path() / "plain", "");
    m_doc->ReopenHorseFiles(m_doc->DataDir(), (m_temp.Path() / "plain" / "text").string());
    try {
        m_doc->WriteTextReport(0);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_strFileName, (m_temp.Path() / "plain" / "text").string());
        EXPECT_TRUE(e.UserReason().starts_with("フォルダを作成できません（")) << e.UserReason();
        EXPECT_EQ(e.m_access, CFileException::Access::write);
    }
}

TEST_F(ReportTest, ReadOnlyTextDirectoryIsReportedAndKeepsOldContent)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    Build(0, m_sample.topic, 3);
    WriteBytes(TextDir() / "ped.txt", "old\r\n");
    fs::permissions(TextDir(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(m_doc->WriteTextReport(1), CFileException);
    fs::permissions(TextDir(), fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(TextDir() / "ped.txt"), "old\r\n");
}

class ReportSequenceTest : public ReportTest {
protected:
    // The chart shows Able Sire, reached from Sample Star: two history entries.
    void OpenChart()
    {
        m_doc->ClearHistory();
        Build(0, m_sample.topic, 5);
        Build(0, m_sample.ableSire, 5);
        m_before = Snapshot();
    }

    struct State {
        std::vector<std::string> names;
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint16_t> numbers;
        std::vector<std::uint8_t> repeated;
        int topicCategory, generations;
        std::vector<HistoryEntry> history;
        bool operator==(const State&) const = default;
    };

    State Snapshot() const
    {
        return {m_doc->SlotNames(),         m_doc->SlotOffsets(),    m_doc->SlotNumbers(),
                m_doc->SlotRepeated(),      TopicCategoryOf(*m_doc),  m_doc->Generations(),
                m_doc->History()};
    }

    State m_before;
};

TEST_F(ReportSequenceTest, ChartAndHistoryAreAsBefore)
{
    OpenChart();
    m_profile->WriteInt("Environ.", "DataMode", 4);
    const std::string path = m_doc->WriteReportFor(HorseAt(1, m_sample.brightDam));
    EXPECT_EQ(path, (TextDir() / "Bright7.TXT").string());
    const auto lines = Lines(ReadBytes(path));
    EXPECT_EQ(lines[0].substr(75), "17");
    EXPECT_EQ(lines.size(), 163u);
    EXPECT_TRUE(Snapshot() == m_before);
    EXPECT_EQ(m_doc->Generations(), 5);
}

// Before any chart the report is written and the document still has no
// topic: the report's horse does not linger as an unseen pedigree.
TEST_F(ReportSequenceTest, WithoutAChartTheReportLeavesNoTopic)
{
    m_profile->WriteInt("Environ.", "DataMode", 0);
    EXPECT_EQ(m_doc->WriteReportFor(HorseAt(1, m_sample.brightDam)), (TextDir() / "Bright3.TXT").string());
    EXPECT_EQ(m_doc->HistorySize(), 0);
    EXPECT_TRUE(m_doc->Pedigree().empty());
    EXPECT_FALSE(m_doc->CurrentTopic());
}

TEST_F(ReportSequenceTest, OddSettingsCountAsTheirDefaults)
{
    OpenChart();
    const std::tuple<int, int, std::string> cases[] = {
        {9, 0, "Sample5.TXT"}, {-1, 2, "Sample5.TXT"}, {1, 1, "ped.txt"}, {3, 0, "Sample6.TXT"}};
    for (const auto& [dataMode, append, fileName] : cases) {
        m_profile->WriteInt("Environ.", "DataMode", dataMode);
        m_profile->WriteInt("Environ.", "Append", append);
        EXPECT_EQ(m_doc->WriteReportFor(HorseAt(0, m_sample.topic)), (TextDir() / fileName).string());
    }
    EXPECT_TRUE(Snapshot() == m_before);
}

TEST_F(ReportSequenceTest, FailuresLeaveChartAndHistoryAsBefore)
{
    OpenChart();
    m_profile->WriteInt("Environ.", "DataMode", 4);

    WriteBytes(m_temp.Path() / "plain", "");
    m_doc->ReopenHorseFiles(m_doc->DataDir(), (m_temp.Path() / "plain").string());  // the write fails
    EXPECT_THROW(m_doc->WriteReportFor(HorseAt(1, m_sample.brightDam)), CFileException);
    EXPECT_TRUE(Snapshot() == m_before);

    m_doc->ReopenHorseFiles(m_doc->DataDir(), TextDir().string());
    m_profile->WriteInt("Environ.", "Append", 1);
    m_profile->WriteString("Environ.", "FileName", "..");  // the name is refused
    EXPECT_THROW(m_doc->WriteReportFor(HorseAt(1, m_sample.brightDam)), CFileException);
    EXPECT_TRUE(Snapshot() == m_before);

    // The build fails: the data directory has no b2.pro for an active horse.
    const fs::path partial = m_temp.Path() / "partial";
    fs::create_directories(partial);
    for (const char* name : {"b0.pro", "b1.pro"})
        fs::copy_file(DataDir() / name, partial / name);
    m_doc->ReopenHorseFiles(partial.string(), TextDir().string());
    OpenChart();
    m_profile->WriteInt("Environ.", "Append", 0);
    EXPECT_THROW(m_doc->WriteReportFor(HorseAt(2, 40)), CFileException);
    EXPECT_TRUE(Snapshot() == m_before);
    EXPECT_TRUE(NamesIn(TextDir()).empty());
}

TEST_F(ReportSequenceTest, ATrialMatingWithoutBothParentsWritesNothing)
{
    OpenChart();
    for (const TrialMating& mating : {TrialMating{}, MatingAt(m_sample.ableSire, 0), MatingAt(0, m_sample.brightDam)})
        EXPECT_EQ(m_doc->WriteReportFor(mating), "");
    EXPECT_TRUE(NamesIn(TextDir()).empty());
    EXPECT_TRUE(Snapshot() == m_before);
}
