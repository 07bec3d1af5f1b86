#include "Profile.h"
#include "TestFiles.h"

#include <chrono>
#include <climits>
#include <fstream>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const std::string kMsMincho = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";  // "ＭＳ 明朝"

class ProfileTest : public testing::Test {
protected:
    fs::path File() const { return m_dir / "cfg" / "ZENKORA.INI"; }
    void Store(const std::string& text)
    {
        fs::create_directories(File().parent_path());
        WriteBytes(File(), text);
    }

    TempFolder m_dir;
    CIniProfile m_profile{m_dir / "cfg" / "ZENKORA.INI"};
};

TEST_F(ProfileTest, ReadsValuesAndNumbers)
{
    Store("; the old settings\r\n"
          "Stray=before any section\r\n"
          "[Environ.]\r\n"
          "  Dir = C:\\horse\\dat \t\r\n"
          "Empty=\r\n"
          "Num=12abc\r\n"
          "Neg=-7\r\n"
          "Plus=+3\r\n"
          "Abc=abc\r\n"
          "Big=99999999999\r\n"
          "Small=-99999999999\r\n"
          "Num=99\r\n"
          "[ window info. ]\r\n"
          "Code=2\r\n"
          "[Environ.]\r\n"
          "Late=1\r\n");
    const struct {
        const char* section;
        const char* key;
        std::optional<std::string> text;  // nullopt: absent
        int number;
    } cases[] = {
        {"Environ.", "Dir", "C:\\horse\\dat", 0},
        {"ENVIRON.", "dIR", "C:\\horse\\dat", 0},
        {"Environ.", "Empty", "", 0},
        {"Environ.", "Num", "12abc", 12},  // the first of two keys counts
        {"Environ.", "Neg", "-7", -7},
        {"Environ.", "Plus", "+3", 3},
        {"Environ.", "Abc", "abc", 0},
        {"Environ.", "Big", "99999999999", INT_MAX},
        {"Environ.", "Small", "-99999999999", INT_MIN},
        {"Window Info.", "code", "2", 2},
        {"Environ.", "Code", std::nullopt, 0},
        {"Environ.", "Stray", std::nullopt, 0},
        {"Environ.", "Late", std::nullopt, 0},  // in a second section of the same name
        {"Other", "Dir", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(m_profile.GetString(c.section, c.key, "default"), c.text.value_or("default"));
        EXPECT_EQ(m_profile.GetInt(c.section, c.key, 55), c.text ? c.number : 55);
    }
}

TEST_F(ProfileTest, CutsLongValuesWithoutSplittingACharacter)
{
    std::string kanji;
    for (int i = 0; i < 130; ++i)
        kanji += "未";
    Store("[s]\nascii=" + std::string(300, 'a') + "\nkanji=" + kanji + "\n");
    EXPECT_EQ(m_profile.GetString("s", "ascii", ""), std::string(259, 'a'));
    std::string cut = m_profile.GetString("s", "kanji", "");
    EXPECT_EQ(cut.size(), 258u);
    EXPECT_EQ(cut.substr(0, 2), "\x96\xa2");
    EXPECT_EQ(m_profile.GetString("s", "missing", std::string(300, 'd')).size(), 259u);
}

// A profile written by an earlier release is Shift-JIS; it reads as it was written and is
// rewritten as UTF-8. A UTF-8 value that code page 932 cannot hold reads
// with "?" in place of that character.
TEST_F(ProfileTest, ReadsShiftJisFilesAndWritesUtf8)
{
    Store("[Environ.]\r\nJpnFont=" + kMsMincho + "\r\n");
    EXPECT_EQ(m_profile.GetString("Environ.", "JpnFont", ""), kMsMincho);

    ASSERT_TRUE(m_profile.WriteString("Environ.", "Dir", "\x83\x5c"));
    EXPECT_EQ(ReadBytes(File()), "[Environ.]\r\nJpnFont=ＭＳ 明朝\r\nDir=ソ\r\n");
    EXPECT_EQ(m_profile.GetString("Environ.", "JpnFont", ""), kMsMincho);
    EXPECT_EQ(m_profile.GetString("Environ.", "Dir", ""), "\x83\x5c");

    Store("\xEF\xBB\xBF[Environ.]\nJpnFont=ＭＳ 明朝😀\n");
    EXPECT_EQ(m_profile.GetString("Environ.", "JpnFont", ""), kMsMincho + "?");
    ASSERT_TRUE(m_profile.WriteInt("Environ.", "Append", 1));
    EXPECT_EQ(ReadBytes(File()), "\xEF\xBB\xBF[Environ.]\nJpnFont=ＭＳ 明朝😀\nAppend=1\n");
}

// Paths are kept exactly as they are, in UTF-8, whatever code page 932 holds.
TEST_F(ProfileTest, PathsStayInUtf8)
{
    ASSERT_TRUE(m_profile.WritePath("Environ.", "Dir", "/home/josé/馬〜dat"));
    EXPECT_EQ(m_profile.GetPath("Environ.", "Dir", ""), "/home/josé/馬〜dat");
    EXPECT_EQ(m_profile.GetString("Environ.", "Dir", ""), "/home/jos?/\x94\x6e\x81\x60" "dat");
    EXPECT_EQ(m_profile.GetPath("Environ.", "TxtDir", ".\\text"), ".\\text");
    EXPECT_FALSE(m_profile.WritePath("Environ.", "Dir", "\x83\x5c"));  // Shift-JIS is no UTF-8
    EXPECT_EQ(ReadBytes(File()), "[Environ.]\nDir=/home/josé/馬〜dat\n");
}

TEST_F(ProfileTest, WritingKeepsEverythingElse)
{
    const std::string before = "; kept comment\n"
                               "[Environ.]\n"
                               "DIR = old   ; the value is all that changes\n"
                               "junk line\n"
                               "\n"
                               "[Recent File List]\n"
                               "File1=a.txt\n"
                               "\n"
                               "[Window Info.]\n"
                               "size=1,2,3,4,5,6,7,8";
    Store(before);
    ASSERT_TRUE(m_profile.WriteString("environ.", "Dir", "D:\\dat"));
    ASSERT_TRUE(m_profile.WriteString("Environ.", "TxtDir", ".\\text"));
    ASSERT_TRUE(m_profile.WriteInt("Window Info.", "mode", -1));
    ASSERT_TRUE(m_profile.WriteInt("Settings", "New", 3));
    EXPECT_EQ(ReadBytes(File()), "; kept comment\n"
                                 "[Environ.]\n"
                                 "DIR=D:\\dat\n"
                                 "junk line\n"
                                 "TxtDir=.\\text\n"
                                 "\n"
                                 "[Recent File List]\n"
                                 "File1=a.txt\n"
                                 "\n"
                                 "[Window Info.]\n"
                                 "size=1,2,3,4,5,6,7,8\n"
                                 "mode=-1\n"
                                 "\n"
                                 "[Settings]\n"
                                 "New=3\n");
    EXPECT_EQ(m_dir.Names(), std::set<std::string>{"cfg"});
    EXPECT_EQ(TempFolder::NamesIn(File().parent_path()).size(), 1u);  // no temporary left

    // Names are trimmed on writing as on reading: a second write finds the first.
    ASSERT_TRUE(m_profile.WriteInt(" Settings\t", " New ", 4));
    ASSERT_TRUE(m_profile.WriteInt("Settings", "New ", 4));
    EXPECT_EQ(m_profile.GetInt("settings", "  new", 0), 4);
    EXPECT_TRUE(ReadBytes(File()).ends_with("[Settings]\nNew=4\n"));

    // A line break would make a value into a line of its own, and these
    // names into other entries than the ones written.
    EXPECT_FALSE(m_profile.WriteString("Environ.", "Dir", "a\n[Evil]"));
    for (const auto& [section, key] : {std::pair{"Environ.", "Dir=x"}, {"Environ.", " ;Dir"}, {"Environ.", "[Dir]"},
                                       {"a]b", "Dir"}})
        EXPECT_FALSE(m_profile.WriteString(section, key, "y")) << section << "/" << key;
    // 0x5D is "]" alone but the second byte of "‐" (81 5D) in a name.
    ASSERT_TRUE(m_profile.WriteString("a\x81\x5d", "k\x81\x5d", "1"));
    EXPECT_EQ(m_profile.GetInt("a\x81\x5d", "k\x81\x5d", 0), 1);
    EXPECT_EQ(m_profile.GetString("Environ.", "Dir", ""), "D:\\dat");
}

TEST_F(ProfileTest, CreatesTheFileAndItsFolder)
{
    ASSERT_TRUE(m_profile.WriteString("Environ.", "Dir", ".\\dat"));
    ASSERT_TRUE(m_profile.WriteInt("Environ.", "DataMode", 4));
    EXPECT_EQ(ReadBytes(File()), "[Environ.]\nDir=.\\dat\nDataMode=4\n");
    EXPECT_EQ(m_profile.GetInt("Environ.", "DataMode", 2), 4);
}

// Settings that exist but cannot be read must not be replaced by a write.
TEST_F(ProfileTest, AnUnreadableProfileIsNeverReplaced)
{
    fs::create_directories(File() / "sub");  // a folder where the file should be
    EXPECT_EQ(m_profile.GetString("Environ.", "Dir", "def"), "def");
    EXPECT_EQ(m_profile.GetInt("Environ.", "Dir", 7), 7);
    EXPECT_FALSE(m_profile.WriteString("Environ.", "Dir", "x"));
    EXPECT_TRUE(fs::is_directory(File() / "sub"));

    WriteBytes(m_dir / "blocker", "");
    CIniProfile blocked(m_dir / "blocker" / "ZENKORA.INI");  // its folder cannot be made
    EXPECT_FALSE(blocked.WriteInt("Environ.", "Append", 0));
}

TEST_F(ProfileTest, AReadOnlyProfileIsNotReplaced)
{
    ASSERT_TRUE(m_profile.WriteString("Environ.", "Dir", "D:\\dat"));
    const std::string before = ReadBytes(File());
    fs::permissions(File(), fs::perms(0444));
    EXPECT_FALSE(m_profile.WriteString("Environ.", "Dir", "x"));
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(m_profile.GetString("Environ.", "Dir", ""), "D:\\dat");
}

// Every kind of line end is one; each line keeps its own, new lines take the
// file's, and writing a value a second time changes nothing.
TEST_F(ProfileTest, ReadsAndKeepsEachKindOfLineEnd)
{
    for (const std::string end : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(end));
        Store("[Environ.]" + end + "Dir=x" + end + "[Window Info.]" + end + "Code=2");
        EXPECT_EQ(m_profile.GetString("Environ.", "Dir", ""), "x");
        EXPECT_EQ(m_profile.GetInt("Window Info.", "Code", 0), 2);
        ASSERT_TRUE(m_profile.WriteString("Environ.", "Dir", "y"));
        ASSERT_TRUE(m_profile.WriteInt("Environ.", "Append", 1));
        const std::string written = ReadBytes(File());
        EXPECT_EQ(written, "[Environ.]" + end + "Dir=y" + end + "Append=1" + end + "[Window Info.]" + end +
                               "Code=2");
        ASSERT_TRUE(m_profile.WriteString("Environ.", "Dir", "y"));
        EXPECT_EQ(ReadBytes(File()), written);
    }
    Store("[s]\ra=1\r\nb=2\nc=3\r\r");  // mixed: a blank line at the end
    ASSERT_TRUE(m_profile.WriteInt("s", "b", 5));
    EXPECT_EQ(ReadBytes(File()), "[s]\ra=1\r\nb=5\nc=3\r\r");
    EXPECT_EQ(m_profile.GetInt("s", "c", 0), 3);
}

// Two instances writing settings at once lose none of them.
TEST_F(ProfileTest, TwoProcessesWritingKeepEverySetting)
{
    constexpr int kKeys = 100;
    const bool ok = RunInProcesses(2, [&](int process) {
        CIniProfile profile(File());
        for (int i = 0; i < kKeys; ++i)
            if (!profile.WriteInt("Environ.", "key" + std::to_string(process) + "_" + std::to_string(i), i))
                return false;
        return true;
    });
    EXPECT_TRUE(ok);
    for (int process = 0; process < 2; ++process)
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(m_profile.GetInt("Environ.", "key" + std::to_string(process) + "_" + std::to_string(i), -1), i);
    EXPECT_EQ(TempFolder::NamesIn(File().parent_path()).size(), 1u);
}

// A profile that is a link keeps being one; its target gets the change with
// its permissions. A link to nothing reads as no profile and is not replaced.
TEST_F(ProfileTest, ALinkedProfileChangesItsTarget)
{
    TempFolder elsewhere;
    WriteBytes(elsewhere / "real.ini", "[Environ.]\r\nDir=old\r\n");
    fs::permissions(elsewhere / "real.ini", fs::perms(0600));
    fs::create_directories(File().parent_path());
    fs::create_symlink(elsewhere / "real.ini", File());

    ASSERT_TRUE(m_profile.WriteString("Environ.", "Dir", "new"));
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadBytes(elsewhere / "real.ini"), "[Environ.]\r\nDir=new\r\n");
    EXPECT_EQ(fs::status(elsewhere / "real.ini").permissions(), fs::perms(0600));
    EXPECT_EQ(elsewhere.Names(), std::set<std::string>{"real.ini"});

    fs::remove(elsewhere / "real.ini");
    EXPECT_EQ(m_profile.GetString("Environ.", "Dir", "def"), "def");
    EXPECT_FALSE(m_profile.WriteString("Environ.", "Dir", "x"));
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_TRUE(elsewhere.Names().empty());
}

// A FIFO in place of the profile reads as defaults at once and is never replaced.
TEST_F(ProfileTest, AFifoIsNeitherWaitedOnNorReplaced)
{
    fs::create_directories(File().parent_path());
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    BlockingGuard guard(10);
    EXPECT_EQ(m_profile.GetInt("Environ.", "Append", 7), 7);
    EXPECT_FALSE(m_profile.WriteInt("Environ.", "Append", 1));
    EXPECT_EQ(fs::status(File()).type(), fs::file_type::fifo);
}

// The file is read once and again only when it changes: a change that keeps
// its size and modification time is not seen, one that touches it is.
TEST_F(ProfileTest, IsReadOnceAndAgainOnlyWhenTheFileChanges)
{
    Store("[Environ.]\nDir=aaa\n");
    EXPECT_EQ(m_profile.GetString("Environ.", "Dir", ""), "aaa");
    const auto time = fs::last_write_time(File());
    {
        std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(15);
        file << "bbb";
    }
    fs::last_write_time(File(), time);
    EXPECT_EQ(m_profile.GetString("Environ.", "Dir", ""), "aaa");
    fs::last_write_time(File(), time + std::chrono::seconds(1));
    EXPECT_EQ(m_profile.GetString("Environ.", "Dir", ""), "bbb");
    fs::remove(File());
    EXPECT_EQ(m_profile.GetString("Environ.", "Dir", "gone"), "gone");
}

// A value the profile already holds is not written again: the file stays
// the very same file.
TEST_F(ProfileTest, AValueItAlreadyHoldsIsNotWritten)
{
    Store("[Environ.]\r\nDir=C:\\dat\r\nAppend = 1\r\n");
    const auto time = fs::last_write_time(File()) - std::chrono::hours(1);
    fs::last_write_time(File(), time);
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);
    EXPECT_TRUE(m_profile.WriteInt("environ.", "APPEND", 1));
    EXPECT_TRUE(m_profile.WriteString("Environ.", "Dir", "C:\\dat"));
    struct stat after {};
    ASSERT_EQ(::stat(File().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(fs::last_write_time(File()), time);

    EXPECT_TRUE(m_profile.WriteInt("Environ.", "Append", 0));
    EXPECT_EQ(ReadBytes(File()), "[Environ.]\r\nDir=C:\\dat\r\nAppend=0\r\n");
}

// 10 MB of blank lines cost memory about their size, not a hundred times it,
// for the reads and the write of a session.
TEST_F(ProfileTest, ALargeProfileCostsMemoryAboutItsSize)
{
    constexpr long kSize = 10L << 20;
    Store("[Environ.]\nAppend=1\n" + std::string(kSize, '\n') + "[Window Info.]\nCode=2\n");
    const pid_t child = ::fork();
    if (child == 0) {
        rusage start {};
        ::getrusage(RUSAGE_SELF, &start);
        CIniProfile profile(File());
        bool right = true;
        for (int i = 0; i < 19; ++i)
            right = right && profile.GetInt("Environ.", "Append", 0) == 1 && profile.GetInt("Window Info.", "Code", 0) == 2;
        right = right && profile.WriteInt("Window Info.", "Code", 3) && profile.GetInt("Window Info.", "Code", 0) == 3;
        rusage end {};
        ::getrusage(RUSAGE_SELF, &end);
        const long grownBytes = (end.ru_maxrss - start.ru_maxrss) * 1024;
        ::_exit(!right ? 2 : grownBytes <= 6 * kSize ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "wrong values";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "more than 6 times the file's size in memory";
}

class Environment {
public:
    Environment(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~Environment() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(ProfilePath, FollowsTheConfigurationDirectory)
{
    Environment home("HOME", "/home/user");
    const std::pair<const char*, const char*> cases[] = {
        {"/xdg", "/xdg/zenkora/ZENKORA.INI"},
        {"relative", "/home/user/.config/zenkora/ZENKORA.INI"},
        {"", "/home/user/.config/zenkora/ZENKORA.INI"},
        {nullptr, "/home/user/.config/zenkora/ZENKORA.INI"},
    };
    for (const auto& [xdg, expected] : cases) {
        Environment config("XDG_CONFIG_HOME", xdg);
        EXPECT_EQ(CIniProfile::DefaultPath(), fs::path(expected));
    }
}

}  // namespace

// Several keys in one replacement of the file: all are there afterwards, the
// other lines kept; one key that could not read back as written stops them all.
TEST_F(ProfileTest, WritesSeveralKeysOfASectionAtOnce)
{
    Store("[Window Info.]\nsize=1,2,3,4\nother=kept\n");
    EXPECT_TRUE(m_profile.WriteStrings("Window Info.", {{"size", "5,6,7,8"}, {"mode", "3"}, {"toolbar", "0"}}));
    EXPECT_EQ(ReadBytes(File()), "[Window Info.]\nsize=5,6,7,8\nother=kept\nmode=3\ntoolbar=0\n");
    EXPECT_FALSE(m_profile.WriteStrings("Window Info.", {{"mode", "1"}, {"bad=key", "2"}}));
    EXPECT_FALSE(m_profile.WriteStrings("Window Info.", {{"mode", "1"}, {"flag", "a\nb"}}));
    EXPECT_EQ(m_profile.GetInt("Window Info.", "mode", 0), 3);
}
