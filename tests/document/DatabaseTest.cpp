// Directory settings, opening the record files, RecordOffset and damaged records.
#include "DocumentFixture.h"
#include "TopicAt.h"

#include "FileException.h"
#include "Sjis.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kDirectoryErrorText =
    Sjis(" ディレクトリの指定が間違っています \n [ﾌｧｲﾙ(F)]-[環境(E)] で指定してください ");
const std::string kDirectoryErrorCaption = Sjis("ディレクトリエラー");

void WriteMinimalFiles(const fs::path& dir)
{
    fs::create_directories(dir);
    for (const char* name : {"b0.pro", "b1.pro", "b2.pro"})
        WriteRecordFile(dir / name, {{1, kUnknownHorse}});
}

}  // namespace

class DirectorySettingsTest : public ::testing::Test {
protected:
    TempFolder m_temp;
    CIniProfile m_profile{m_temp.Path() / "ZENKORA.INI"};
    RecordingMessageBox m_messages;
};

TEST_F(DirectorySettingsTest, MissingKeysGiveDefaultsThatAreWrittenBack)
{
    WriteMinimalFiles(m_temp.Path() / "dat");
    CurrentDirectory cwd(m_temp.Path());
    CPedigreeDoc doc(m_profile, m_messages);

    EXPECT_EQ(doc.DataDir(), ".\\dat");
    EXPECT_EQ(doc.TextDir(), ".\\text");
    EXPECT_TRUE(m_messages.calls.empty());  // .\dat resolves against the current directory
    EXPECT_TRUE(doc.Database().IsOpen(static_cast<Category>(2)));
    CIniProfile reread(m_profile.Path());
    EXPECT_EQ(reread.GetString("Environ.", "Dir", "none"), ".\\dat");
    EXPECT_EQ(reread.GetString("Environ.", "TxtDir", "none"), ".\\text");
}

TEST_F(DirectorySettingsTest, OtherDirectoriesAreUsedAndNotWritten)
{
    const fs::path data = m_temp.Path() / "horses";
    WriteMinimalFiles(data);
    m_profile.WriteString("Environ.", "Dir", data.string());
    m_profile.WriteString("Environ.", "TxtDir", "/somewhere/reports");
    const std::string before = ReadBytes(m_profile.Path());

    CPedigreeDoc doc(m_profile, m_messages);

    EXPECT_EQ(doc.DataDir(), data.string());
    EXPECT_EQ(doc.TextDir(), "/somewhere/reports");
    EXPECT_TRUE(doc.Database().IsOpen(static_cast<Category>(0)));
    EXPECT_TRUE(m_messages.calls.empty());
    EXPECT_EQ(ReadBytes(m_profile.Path()), before);
}

// Directory settings are paths: a folder whose name code page 932 cannot
// hold, or holds only as a look-alike ("〜" U+301C comes back as U+FF5E),
// is used as the profile names it, for the data and for the reports.
TEST_F(DirectorySettingsTest, FoldersThatShiftJisCannotHoldAreUsed)
{
    for (const std::string name : {"馬〜dat", "josé-dat", "ソフト"}) {
        SCOPED_TRACE(name);
        const fs::path data = m_temp / name;
        WriteMinimalFiles(data);
        fs::create_directories(data / "текст");
        WriteBytes(m_profile.Path(), "[Environ.]\nDir=" + data.string() + "\nTxtDir=" + data.string() + "/текст\n");

        CPedigreeDoc doc(m_profile, m_messages);
        EXPECT_TRUE(m_messages.calls.empty());
        EXPECT_EQ(doc.DataDir(), data.string());
        for (Category file : kCategories)
            EXPECT_TRUE(doc.Database().IsOpen(file));
        doc.BuildPedigree(HorseAt(0, 0), 3);
        EXPECT_EQ(fs::path(doc.WriteTextReport(0)).parent_path(), data / "текст");
        EXPECT_EQ(std::distance(fs::directory_iterator(data / "текст"), {}), 1);
    }
}

// A FIFO in place of a record or an index file would wait for a writer for
// ever: the start and a lookup go on at once, as with a missing file.
TEST_F(DirectorySettingsTest, AFifoInPlaceOfADataFileIsNotWaitedOn)
{
    const fs::path data = m_temp / "dat";
    WriteMinimalFiles(data);
    fs::remove(data / "b1.pro");
    ASSERT_EQ(::mkfifo((data / "b1.pro").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((data / "a3.dat").c_str(), 0600), 0);
    m_profile.WritePath("Environ.", "Dir", data.string());
    BlockingGuard guard(10);
    CPedigreeDoc doc(m_profile, m_messages);
    EXPECT_TRUE(doc.Database().IsOpen(static_cast<Category>(0)));
    EXPECT_FALSE(doc.Database().IsOpen(static_cast<Category>(1)));
    try {
        EXPECT_EQ(doc.FindHorse(Category::stallion, "a").match, 0u);
    } catch (const CFileException& e) {
        EXPECT_NE(e.m_strFileName.find("a3.dat"), std::string::npos);
    }
}

// A profile written by an earlier release is Shift-JIS: its folder names are converted
// once when it is read and written back in UTF-8.
TEST_F(DirectorySettingsTest, AShiftJisProfileNamesItsFoldersInShiftJis)
{
    const fs::path data = m_temp / "馬dat";
    WriteMinimalFiles(data);
    WriteBytes(m_profile.Path(), "[Environ.]\r\nDir=" + m_temp.Path().string() + "\\\x94\x6e" + "dat\r\n");
    CPedigreeDoc doc(m_profile, m_messages);
    EXPECT_TRUE(m_messages.calls.empty());
    EXPECT_TRUE(doc.Database().IsOpen(static_cast<Category>(0)));
    ASSERT_TRUE(m_profile.WriteInt("Environ.", "Append", 0));
    EXPECT_EQ(ReadBytes(m_profile.Path()),
              "[Environ.]\r\nDir=" + m_temp.Path().string() + "\\馬dat\r\nTxtDir=.\\text\r\nAppend=0\r\n");
}

TEST_F(DirectorySettingsTest, EmptyDirNamesTheRootAndIsNotWritten)
{
    m_profile.WriteString("Environ.", "Dir", "");
    m_profile.WriteString("Environ.", "TxtDir", "");
    const std::string before = ReadBytes(m_profile.Path());

    CPedigreeDoc doc(m_profile, m_messages);

    EXPECT_EQ(doc.DataDir(), "");  // so the files are "\b0.pro" ... at the root
    EXPECT_EQ(doc.TextDir(), "");
    EXPECT_EQ(m_messages.calls.size(), 1u);
    EXPECT_EQ(ReadBytes(m_profile.Path()), before);
}

TEST_F(DirectorySettingsTest, ThreeMissingFilesGiveExactlyOneDirectoryMessage)
{
    m_profile.WriteString("Environ.", "Dir", (m_temp.Path() / "nowhere").string());
    CPedigreeDoc doc(m_profile, m_messages);

    ASSERT_EQ(m_messages.calls.size(), 1u);
    EXPECT_EQ(m_messages.calls[0].text, kDirectoryErrorText);
    EXPECT_EQ(m_messages.calls[0].caption, kDirectoryErrorCaption);
    EXPECT_EQ(m_messages.calls[0].type, MB_ICONEXCLAMATION | MB_OK);
}

// An installed program names its sample database to a newcomer whose data
// directory is empty; a folder that holds some data files is a damaged
// database, and there the line would mislead.
TEST_F(DirectorySettingsTest, MessageNamesTheSampleOnlyWhenTheDirectoryHoldsNoDataFile)
{
    const std::string sampleLine = Sjis("\n サンプルのデータベースは /usr/share/zenkora/sample/dat にあります ");
    const fs::path data = m_temp.Path() / "DAT";
    fs::create_directories(data);
    m_profile.WriteString("Environ.", "Dir", (m_temp.Path() / "dat").string());
    const struct {
        const char* file;  // the one data file in the folder, or none
        std::string expected;
    } cases[] = {
        {nullptr, kDirectoryErrorText + sampleLine},
        {"A3.DAT", kDirectoryErrorText},  // found whatever its case
        {"b1.pro", kDirectoryErrorText},
    };
    for (const auto& c : cases) {
        if (c.file != nullptr)
            WriteRecordFile(data / c.file, {{1, kUnknownHorse}});
        m_messages.calls.clear();
        CPedigreeDoc doc(m_profile, m_messages, "\\usr\\share\\zenkora\\sample\\dat");
        ASSERT_EQ(m_messages.calls.size(), 1u);
        EXPECT_EQ(m_messages.calls[0].text, c.expected) << (c.file ? c.file : "empty");
        if (c.file != nullptr)
            fs::remove(data / c.file);
    }
}

TEST_F(DirectorySettingsTest, OnlyAMissingB0GivesTheMessage)
{
    const fs::path data = m_temp.Path() / "dat";
    fs::create_directories(data);
    WriteRecordFile(data / "b0.pro", {{1, kUnknownHorse}});
    m_profile.WriteString("Environ.", "Dir", data.string());

    CPedigreeDoc doc(m_profile, m_messages);

    EXPECT_TRUE(m_messages.calls.empty());
    EXPECT_FALSE(doc.Database().IsOpen(static_cast<Category>(1)));
}

TEST_F(DirectorySettingsTest, ReopenOpensTheNewDirectoryWithoutAMessage)
{
    m_profile.WriteString("Environ.", "Dir", (m_temp.Path() / "nowhere").string());
    CPedigreeDoc doc(m_profile, m_messages);
    const fs::path data = m_temp.Path() / "dat";
    WriteMinimalFiles(data);

    doc.ReopenHorseFiles(data.string(), "/reports");
    for (Category file : kCategories)
        EXPECT_TRUE(doc.Database().IsOpen(file));
    EXPECT_EQ(doc.DataDir(), data.string());
    EXPECT_EQ(doc.TextDir(), "/reports");

    doc.ReopenHorseFiles((m_temp.Path() / "gone").string(), "/reports");
    EXPECT_FALSE(doc.Database().IsOpen(static_cast<Category>(0)));
    EXPECT_EQ(m_messages.calls.size(), 1u);  // only the one of the construction
}

class RecordFileTest : public DocumentTest {};

TEST_F(RecordFileTest, RecordOffsetOnAFileNumbered1245)
{
    // A partial record bearing 3 at the end is no record.
    WriteRecordFile(DataDir() / "b0.pro", {{1, "a"}, {2, "b"}, {4, "d"}, {5, "e"}}, std::string("\x03\x00", 2));
    auto doc = OpenDocument();

    const std::pair<long, long> cases[] = {{1, 0}, {2, 40}, {3, 0}, {4, 80}, {5, 120},
                                           {9, 0}, {0, 0},  {-1, 0}, {32767, 0}};
    for (const auto& [number, offset] : cases)
        EXPECT_EQ(RecordOffsetIn(*doc, 0, number), offset) << "number " << number;
}

TEST_F(RecordFileTest, RecordOffsetGivesTheBackwardSearchsAnswersForDamagedNumbers)
{
    // Duplicates, numbers out of order, 0 and a negative number: the answer
    // is the first record bearing the number searching down from index
    // min(number, count) - 1.
    WriteRecordFile(DataDir() / "b0.pro",
                    {{1, "a"}, {3, "b"}, {3, "c"}, {2, "d"}, {7, "e"}, {5, "f"}, {0, "g"}, {-4, "h"}, {9, "i"}});
    WriteRecordFile(DataDir() / "b1.pro", {{1, "a"}, {2, "b"}, {2, "c"}});
    auto doc = OpenDocument();

    const std::pair<long, long> cases[] = {
        {1, 0},   {2, 0},    // 2 stands at index 3, above where the search begins
        {3, 80},  {4, 0},    {5, 0},  {6, 0}, {7, 160},
        {8, 0},   {9, 320},  {10, 0}, {0, 0}, {-4, 0}, {32767, 0}, {32768, 0}, {65535, 0},
    };
    for (const auto& [number, offset] : cases)
        EXPECT_EQ(RecordOffsetIn(*doc, 0, number), offset) << "number " << number;

    // Opening another folder answers from its files.
    const fs::path other = m_temp.Path() / "other";
    fs::create_directories(other);
    WriteRecordFile(other / "b0.pro", {{1, "a"}, {2, "b"}, {3, "c"}});
    doc->ReopenHorseFiles(other.string(), TextDir().string());
    EXPECT_EQ(RecordOffsetIn(*doc, 0, 2), 40);
    EXPECT_EQ(RecordOffsetIn(*doc, 0, 3), 80);
    EXPECT_EQ(RecordOffsetIn(*doc, 0, 7), 0);
    EXPECT_THROW(RecordOffsetIn(*doc, 1, 2), CFileException);  // not in the new folder
}

TEST_F(RecordFileTest, EmptyFileGivesNoRecord)
{
    WriteBytes(DataDir() / "b0.pro", "");
    WriteRecordFile(DataDir() / "b1.pro", {{1, "a"}});
    auto doc = OpenDocument();

    EXPECT_EQ(RecordOffsetIn(*doc, 0, 1), 0);
    EXPECT_FALSE(doc->HorseNumbered(Category::stallion, 1));
    EXPECT_EQ(doc->HorseNumbered(Category::broodmare, 1), (HorseRef{Category::broodmare, 0}));
}

TEST_F(RecordFileTest, ResolvingOnAFileThatIsNotOpenThrows)
{
    WriteRecordFile(DataDir() / "b0.pro", {{1, "a"}});
    auto doc = OpenDocument();
    EXPECT_THROW(RecordOffsetIn(*doc, 1, 1), CFileException);
}

TEST_F(RecordFileTest, DamagedRecordsReadOnlyZerosBeyondTheirBytes)
{
    // Topic: nameLength 200 with 25 name bytes; its sire: a record cut off by
    // the end of the file after 3 name bytes of the 5 it claims.
    RawRecord topic{2, std::string(25, 'x')};
    topic.nameLength = 200;
    topic.display = 1999;
    WriteRecordFile(DataDir() / "b0.pro",
                    {{1, kUnknownHorse}, topic}, EncodeRecord({3, "abcde"}).substr(0, 6));
    WriteRecordFile(DataDir() / "b1.pro", {{1, kUnknownHorse}});
    auto doc = OpenDocument();

    doc->BuildPedigree(HorseAt(0, 40), 2);
    EXPECT_EQ(doc->SlotNames()[0], "X" + std::string(24, 'x'));
    EXPECT_EQ(static_cast<std::int16_t>(doc->SlotNumbers()[0]), 1999);

    doc->BuildPedigree(HorseAt(0, 80));  // the partial record
    EXPECT_EQ(doc->SlotNames()[0], std::string("Abc\0\0", 5));
    EXPECT_EQ(doc->SlotNumbers()[0], 0u);
    EXPECT_EQ(doc->SlotOffsets()[1], 0u);  // parent field beyond the end: 0
    EXPECT_EQ(doc->SlotNames()[1], kUnknownHorse);
}
