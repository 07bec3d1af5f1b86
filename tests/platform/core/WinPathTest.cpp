#include "TestFiles.h"
#include "WinPath.h"

#include <chrono>
#include <climits>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A data folder as copied from an old disk: upper-case names, a Japanese
// folder whose first character ends in the byte of "\" in Shift-JIS, two
// names that differ only in case.
class WinPathTest : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_dir / "DAT");
        WriteBytes(m_dir / "DAT" / "B0.PRO", "");
        WriteBytes(m_dir / "Mixed.Txt", "");
        fs::create_directories(m_dir / "ソフト");
        WriteBytes(m_dir / "ソフト" / "a.txt", "");
        fs::create_directories(m_dir / "dup");
        WriteBytes(m_dir / "dup" / "readme", "");
        WriteBytes(m_dir / "dup" / "README", "");
    }

    TempFolder m_dir;
};

TEST_F(WinPathTest, MapsWindowsPaths)
{
    const fs::path d = m_dir.Path();
    const std::pair<std::string, fs::path> cases[] = {
        {".\\dat\\b0.pro", d / "." / "DAT" / "B0.PRO"},
        {"dat\\b0.pro", d / "DAT" / "B0.PRO"},
        {"dat/b0.pro", d / "DAT" / "B0.PRO"},
        {"C:dat\\b0.pro", d / "DAT" / "B0.PRO"},
        {"dat  \\b0.pro  ", d / "DAT" / "B0.PRO"},       // trailing blanks dropped
        {"dat\\\\b0.pro", d / "DAT" / "B0.PRO"},         // an empty name is no name
        {"DAT\\..\\mixed.txt", d / "DAT" / ".." / "Mixed.Txt"},
        {"ソフト\\A.TXT", d / "ソフト" / "a.txt"},        // UTF-8 holds no byte of "\\" in a character
        {"馬〜dat\\josé", d / "馬〜dat" / "josé"},     // names that Shift-JIS cannot hold
        {"dat\\new.txt", d / "DAT" / "new.txt"},         // a new file keeps its name
        {"nodir\\X.TXT", d / "nodir" / "X.TXT"},
        {"dup\\readme", d / "dup" / "readme"},           // an exact match wins
        {"dup\\Readme", d / "dup" / "README"},           // else the first in byte order
        {"", d},
        {"\\b0.pro", "/b0.pro"},                         // an empty directory is the root
        {"C:\\b0.pro", "/b0.pro"},
        {(d / "DAT" / "b0.pro").string(), d / "DAT" / "B0.PRO"},
    };
    CurrentDirectory cwd(d);
    for (const auto& [windowsPath, expected] : cases)
        EXPECT_EQ(MapWindowsPath(windowsPath), expected) << windowsPath;
}

// A folder chosen in a folder dialog goes into the settings in Windows form
// and must lead back to the same folder.
TEST_F(WinPathTest, WindowsFormOfAFolderLeadsBackToIt)
{
    for (const char* name : {"ソフト", "馬🐎"}) {  // a horse emoji has no Shift-JIS form, and needs none
        const fs::path folder = m_dir.Path() / name;
        fs::create_directories(folder);
        const std::optional<std::string> windows = ToWindowsPath(folder);
        ASSERT_TRUE(windows);
        EXPECT_EQ(windows->find('/'), std::string::npos);
        EXPECT_NE(windows->find("\\" + std::string(name)), std::string::npos);
        EXPECT_EQ(MapWindowsPath(*windows), folder);
    }
    EXPECT_EQ(ToWindowsPath("/usr/share/zenkora/sample/dat"), "\\usr\\share\\zenkora\\sample\\dat");
    EXPECT_EQ(ToWindowsPath("/home/\xFF"), std::nullopt);  // no setting can hold a name that is no UTF-8
}

// A 64 KB path of 16,000 folders maps with its names as they are, looked up
// only up to the system's path limit; a message shows it cut there. (The time
// bound guards against a return of the quadratic mapping, 12 s here; it is no
// measurement.)
TEST_F(WinPathTest, ALongPathMapsInLinearTimeAndIsCutForMessages)
{
    std::string windows = "\\DAT";
    std::string expected = (m_dir / "DAT").string();
    for (int i = 0; i < 16000; ++i) {
        windows += "\\abc";
        expected += "/abc";
    }
    const auto start = std::chrono::steady_clock::now();
    const fs::path mapped = MapWindowsPath(m_dir.Path().string() + windows.substr(0));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(mapped.string(), expected);

    const std::string shown = PathForMessage(mapped);
    EXPECT_EQ(shown.size(), PATH_MAX - 1 + std::string("…").size());
    EXPECT_TRUE(shown.ends_with("abc/…") || shown.ends_with("a…") || shown.ends_with("b…") || shown.ends_with("c…"));
    EXPECT_EQ(PathForMessage(m_dir / "DAT"), (m_dir / "DAT").string());
}

// A NUL in a setting never cuts the path short where it is passed on: it
// becomes U+FFFD, which names nothing that is there.
TEST_F(WinPathTest, ANulNeverNamesAShorterPath)
{
    EXPECT_EQ(MapWindowsPath(m_dir.Path().string() + std::string("\\dat\0\\b0.pro", 12)),
              m_dir / "dat\xEF\xBF\xBD" / "b0.pro");
    EXPECT_EQ(MapWindowsPath(m_dir.Path().string() + std::string("\\DAT\\B0.PRO\0", 12)),
              m_dir / "DAT" / "B0.PRO\xEF\xBF\xBD");
}

}  // namespace
