#include "BinaryFile.h"
#include "FileException.h"
#include "MemoryFile.h"
#include "PresentPages.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class MemoryFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string bytes;
        for (int i = 0; i < 100; ++i)
            bytes += static_cast<char>(i);
        WriteBytes(m_dir / "B0.PRO", bytes);
    }

    std::string WindowsPath(const std::string& name) const { return m_dir.Path().string() + "\\" + name; }

    TempFolder m_dir;
};

TEST_F(MemoryFileTest, HoldsTheFileUpToTheLimitAndReadsShortAtItsEnd)
{
    CMemoryFile file;
    ASSERT_TRUE(file.Open(WindowsPath("b0.pro"), 1000));
    EXPECT_EQ(file.GetLength(), 100u);
    EXPECT_EQ(file.Error(), 0);

    unsigned char buffer[20] = {};
    EXPECT_EQ(file.Read(90, buffer, 20), 10u);
    EXPECT_EQ(buffer[0], 90);
    EXPECT_EQ(buffer[9], 99);
    EXPECT_EQ(file.Read(100, buffer, 20), 0u);
    EXPECT_EQ(file.Read(0xFFFFFFFFu, buffer, 20), 0u);

    ASSERT_TRUE(file.Open(WindowsPath("b0.pro"), 40));
    EXPECT_EQ(file.GetLength(), 40u);
    EXPECT_EQ(file.Read(38, buffer, 4), 2u);
    EXPECT_EQ(buffer[1], 39);

    // What is held stays as it was when the file changes on the disk.
    WriteBytes(m_dir / "B0.PRO", "x");
    EXPECT_EQ(file.Read(0, buffer, 1), 1u);
    EXPECT_EQ(buffer[0], 0);
}

TEST_F(MemoryFileTest, UseOfAFileThatIsNotOpenThrows)
{
    CMemoryFile file;
    file.Close();
    char buffer[4];
    EXPECT_THROW(file.Read(0, buffer, 4), CFileException);
    EXPECT_THROW(file.GetLength(), CFileException);
    ASSERT_TRUE(file.Open(WindowsPath("b0.pro"), 100));
    ASSERT_FALSE(file.Open(WindowsPath("missing"), 100));  // the old content goes
    try {
        file.Read(0, buffer, 4);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::notOpen);
        EXPECT_EQ(e.m_osError, ENOENT);  // the file that failed to open, and why
        EXPECT_NE(e.m_strFileName.find("missing"), std::string::npos);
    }
}

// Both kinds of read-only file keep the system's reason for a failed open,
// so that a file that may not be read is not taken for a missing one.
TEST_F(MemoryFileTest, FailingToOpenKeepsTheSystemsReason)
{
    fs::create_directories(m_dir / "folder.pro");
    WriteBytes(m_dir / "locked.pro", "abc");
    ::chmod((m_dir / "locked.pro").c_str(), 0);
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] = {{"missing.pro", ENOENT}, {"folder.pro", EISDIR}, {"locked.pro", EACCES}};
    for (const Case& c : cases) {
        if (c.error == EACCES && ::geteuid() == 0)
            continue;  // root reads whatever the permissions say
        SCOPED_TRACE(c.name);
        CMemoryFile memory;
        EXPECT_FALSE(memory.Open(WindowsPath(c.name), 100));
        EXPECT_EQ(memory.Error(), c.error);
        CBinaryFile binary;
        EXPECT_FALSE(binary.Open(WindowsPath(c.name)));
        EXPECT_EQ(binary.Error(), c.error);
    }
}

// A file of several pages is held whole, its last byte too.
TEST_F(MemoryFileTest, HoldsAFileOfSeveralPages)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::string bytes(3 * page + 5, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i % 251);
    WriteBytes(m_dir / "A3.DAT", bytes);
    CMemoryFile file;
    ASSERT_TRUE(file.Open(WindowsPath("a3.dat"), 0x7FFFFFFF));
    ASSERT_EQ(file.GetLength(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Bytes().data()), bytes.size()), bytes);
}

// The block is owned by one object at a time: a move hands it on and leaves
// the source empty, and replacing or resetting a block releases it.
TEST(PresentPagesTest, OneOwnerAtATime)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    CPresentPages block(page + 1);
    ASSERT_FALSE(block.IsEmpty());
    EXPECT_EQ(block.Size(), 2 * page);
    EXPECT_EQ(block.Data()[2 * page - 1], 0) << "zeroed and writable to its end";
    block.Data()[0] = 42;

    CPresentPages moved(std::move(block));
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(block.Size(), 0u);
    EXPECT_EQ(moved.Data()[0], 42);

    CPresentPages other(1);
    other = std::move(moved);
    EXPECT_EQ(other.Data()[0], 42);
    EXPECT_EQ(other.Size(), 2 * page);
    CPresentPages& same = other;
    other = std::move(same);
    EXPECT_EQ(other.Data()[0], 42) << "a move onto itself keeps the block";
    other.Reset();
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_TRUE(CPresentPages(0).IsEmpty());
}

}  // namespace
