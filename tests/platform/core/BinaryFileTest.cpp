#include "BinaryFile.h"
#include "FileException.h"
#include "TestFiles.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

class BinaryFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string bytes;
        for (int i = 0; i < 100; ++i)
            bytes += static_cast<char>(i);
        WriteBytes(m_dir / "B0.PRO", bytes);
        WriteBytes(m_dir / "other", "xyz");
    }

    // The Windows form of a path in the test folder, in the wrong case.
    std::string WindowsPath(const std::string& name) const { return m_dir.Path().string() + "\\" + name; }

    TempFolder m_dir;
};

TEST_F(BinaryFileTest, SeeksAndReadsUpToTheEnd)
{
    CBinaryFile file;
    ASSERT_TRUE(file.Open(WindowsPath("b0.pro")));
    EXPECT_EQ(file.GetLength(), 100u);

    unsigned char buffer[20] = {};
    file.Seek(90);
    EXPECT_EQ(file.Read(buffer, 20), 10u);  // short at the end
    EXPECT_EQ(buffer[0], 90);
    EXPECT_EQ(buffer[9], 99);
    EXPECT_EQ(file.Read(buffer, 20), 0u);
    file.Seek(4000);
    EXPECT_EQ(file.Read(buffer, 20), 0u);   // past the end
    file.Seek(3);
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[1], 4);
}

TEST_F(BinaryFileTest, FailingToOpenIsAResult)
{
    CBinaryFile file;
    EXPECT_FALSE(file.Open(WindowsPath("missing.pro")));
    EXPECT_FALSE(file.Open(m_dir.Path().string()));  // a folder
    EXPECT_FALSE(file.IsOpen());

    // Opening again closes the file that was open, whatever the outcome.
    ASSERT_TRUE(file.Open(WindowsPath("b0.pro")));
    ASSERT_TRUE(file.Open(WindowsPath("other")));
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_FALSE(file.Open(WindowsPath("missing.pro")));
    EXPECT_FALSE(file.IsOpen());
}

// A FIFO or a device in place of a data file would wait for a writer for
// ever; it fails to open at once, as a missing file does.
TEST_F(BinaryFileTest, WhatIsNoRegularFileIsRefusedWithoutBlocking)
{
    ASSERT_EQ(::mkfifo((m_dir / "b1.pro").c_str(), 0600), 0);
    BlockingGuard guard(10);
    CBinaryFile file;
    EXPECT_FALSE(file.Open(WindowsPath("b1.pro")));
    EXPECT_FALSE(file.Open("/dev/null"));
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(BinaryFileTest, UseOfAClosedFileThrows)
{
    CBinaryFile file;
    file.Close();  // closing a closed file does nothing
    char buffer[4];
    auto expectNotOpen = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::notOpen);
            EXPECT_NE(std::string(e.what()), "");
        }
    };
    expectNotOpen([&] { file.Seek(0); });
    expectNotOpen([&] { file.Read(buffer, 4); });
    expectNotOpen([&] { file.GetLength(); });

    ASSERT_TRUE(file.Open(WindowsPath("other")));
    file.Close();
    expectNotOpen([&] { file.Read(buffer, 4); });
}

// A file that failed to open is named, with the system's reason, where it is
// first used; a file that ends before a whole read names itself too.
TEST_F(BinaryFileTest, UseAfterAFailedOpenNamesTheFileAndTheReason)
{
    std::filesystem::create_symlink(m_dir / "nowhere", m_dir / "dangling");
    std::filesystem::create_symlink(m_dir / "loop", m_dir / "loop");
    struct Case {
        const char* name;
        int error;
        const char* userReason;
    };
    const Case cases[] = {
        {"missing.pro", ENOENT, "開けません（ファイルが見つかりません）"},
        {"dangling", ENOENT, "開けません（ファイルが見つかりません）"},
        {"loop", ELOOP, "開けません（シンボリックリンクが循環しているか、多すぎます）"},
        {"", EISDIR, "開けません（ファイルではなくフォルダです）"},  // the folder itself
    };
    for (const Case& c : cases) {
        CBinaryFile file;
        const std::string path = c.name[0] != '\0' ? WindowsPath(c.name) : m_dir.Path().string();
        EXPECT_FALSE(file.Open(path)) << c.name;
        try {
            file.Seek(0);
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::notOpen) << c.name;
            const std::filesystem::path native = c.name[0] != '\0' ? m_dir / c.name : m_dir.Path();
            EXPECT_EQ(e.m_strFileName, native.string()) << c.name;
            EXPECT_EQ(e.m_osError, c.error) << c.name;
            EXPECT_EQ(e.UserReason(), c.userReason) << c.name;
        }
    }

    CBinaryFile file;
    ASSERT_TRUE(file.Open(WindowsPath("other")));
    char buffer[4];
    try {
        file.ReadFully(buffer, 4);
        ADD_FAILURE() << "a three-byte file read as four";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::endOfFile);
        EXPECT_EQ(std::filesystem::path(e.m_strFileName).filename(), "other");
        EXPECT_EQ(e.UserReason(), "ファイルが途中で終わっています");
    }
}

}  // namespace
