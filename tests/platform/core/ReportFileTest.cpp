#include "FileException.h"
#include "ReportFile.h"
#include "TestFiles.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ReportFileTest : public testing::Test {
protected:
    void Write(CReportFile::Mode mode, const std::string& windowsPath = "PED.TXT")
    {
        CReportFile report(m_dir.Path().string() + "\\" + windowsPath, mode);
        report.WriteLine("\x96\xa2\x93\x6f\x98\x5e");
        report.WriteLine("");
        report.Commit();
    }

    // Commits and returns the cause of the exception it must throw.
    CFileException::Cause FailingWrite(CReportFile::Mode mode, const std::string& windowsPath)
    {
        try {
            Write(mode, windowsPath);
        } catch (const CFileException& e) {
            EXPECT_NE(std::string(e.what()).find(e.m_strFileName), std::string::npos);
            EXPECT_FALSE(e.m_strReason.empty());
            return e.m_cause;
        }
        ADD_FAILURE() << "no exception for " << windowsPath;
        return CFileException::none;
    }

    const std::string m_lines = "\x96\xa2\x93\x6f\x98\x5e\r\n\r\n";
    TempFolder m_dir;
};

TEST_F(ReportFileTest, ReplacesOrAppends)
{
    mode_t oldMask = ::umask(027);
    Write(CReportFile::Mode::append);  // appending to no file creates it
    ::umask(oldMask);
    EXPECT_EQ(ReadBytes(m_dir / "PED.TXT"), m_lines);
    EXPECT_EQ(fs::status(m_dir / "PED.TXT").permissions(), fs::perms(0640));

    Write(CReportFile::Mode::append);
    EXPECT_EQ(ReadBytes(m_dir / "PED.TXT"), m_lines + m_lines);

    fs::permissions(m_dir / "PED.TXT", fs::perms(0600));
    WriteBytes(m_dir / "PED.TXT", "old text that is longer than the report\r\n");
    Write(CReportFile::Mode::replace, "ped.txt");  // the existing file, whatever its case
    EXPECT_EQ(ReadBytes(m_dir / "PED.TXT"), m_lines);
    EXPECT_EQ(fs::status(m_dir / "PED.TXT").permissions(), fs::perms(0600));
    EXPECT_EQ(m_dir.Names(), std::set<std::string>{"PED.TXT"});
}

TEST_F(ReportFileTest, AFolderThatIsNotThereIsMadeAndNoFolderFails)
{
    Write(CReportFile::Mode::replace, "new\\sub\\ped.txt");
    EXPECT_EQ(ReadBytes(m_dir / "new" / "sub" / "ped.txt"), m_lines);
    WriteBytes(m_dir / "file", "kept");
    EXPECT_EQ(FailingWrite(CReportFile::Mode::append, "file\\ped.txt"), CFileException::badPath);
    EXPECT_EQ(FailingWrite(CReportFile::Mode::replace, "file\\sub\\ped.txt"), CFileException::badPath);
    EXPECT_EQ(ReadBytes(m_dir / "file"), "kept");
    EXPECT_EQ(m_dir.Names(), (std::set<std::string>{"file", "new"}));
}

// A report marked read-only is the user's to keep: neither mode may rename a
// new file over it, which the folder's permission alone would allow.
TEST_F(ReportFileTest, AReadOnlyReportIsKept)
{
    for (CReportFile::Mode mode : {CReportFile::Mode::replace, CReportFile::Mode::append}) {
        WriteBytes(m_dir / "PED.TXT", "kept\r\n");
        fs::permissions(m_dir / "PED.TXT", fs::perms(0444));
        EXPECT_EQ(FailingWrite(mode, "PED.TXT"), CFileException::accessDenied);
        EXPECT_EQ(ReadBytes(m_dir / "PED.TXT"), "kept\r\n");
        EXPECT_EQ(m_dir.Names(), std::set<std::string>{"PED.TXT"});
        fs::permissions(m_dir / "PED.TXT", fs::perms(0644));
    }
}

// A write that fails half-way (here at the process's file size limit, which
// needs no privilege) leaves the old report as it was and no temporary.
TEST_F(ReportFileTest, AFailedWriteKeepsTheOldReport)
{
    const std::string old(100, 'x');
    WriteBytes(m_dir / "PED.TXT", old);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 50;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CFileException::Cause cause = FailingWrite(CReportFile::Mode::append, "PED.TXT");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(cause, CFileException::generic);
    EXPECT_EQ(ReadBytes(m_dir / "PED.TXT"), old);
    EXPECT_EQ(m_dir.Names(), std::set<std::string>{"PED.TXT"});
}

// Two instances appending at once: each read-append-replace runs whole, so
// every report of both is in the file.
TEST_F(ReportFileTest, TwoProcessesAppendingKeepEveryReport)
{
    constexpr int kReports = 100;
    const bool ok = RunInProcesses(2, [&](int) {
        for (int i = 0; i < kReports; ++i)
            Write(CReportFile::Mode::append);
        return true;
    });
    EXPECT_TRUE(ok);
    std::string expected;
    for (int i = 0; i < 2 * kReports; ++i)
        expected += m_lines;
    EXPECT_EQ(ReadBytes(m_dir / "PED.TXT"), expected);
    EXPECT_EQ(m_dir.Names(), std::set<std::string>{"PED.TXT"});
}

// A link to the report stays a link: the file it names gets the report, in
// its own folder and with its own permissions.
TEST_F(ReportFileTest, ALinkedReportChangesItsTarget)
{
    TempFolder elsewhere;
    WriteBytes(elsewhere / "real.txt", "old\r\n");
    fs::permissions(elsewhere / "real.txt", fs::perms(0600));
    fs::create_symlink(elsewhere / "real.txt", m_dir / "PED.TXT");
    fs::create_symlink("PED.TXT", m_dir / "second");  // a link to the link, relative

    Write(CReportFile::Mode::append);
    Write(CReportFile::Mode::append, "second");
    EXPECT_TRUE(fs::is_symlink(m_dir / "PED.TXT"));
    EXPECT_TRUE(fs::is_symlink(m_dir / "second"));
    EXPECT_EQ(ReadBytes(elsewhere / "real.txt"), "old\r\n" + m_lines + m_lines);
    EXPECT_EQ(fs::status(elsewhere / "real.txt").permissions(), fs::perms(0600));

    Write(CReportFile::Mode::replace);
    EXPECT_TRUE(fs::is_symlink(m_dir / "PED.TXT"));
    EXPECT_EQ(ReadBytes(elsewhere / "real.txt"), m_lines);
    EXPECT_EQ(elsewhere.Names(), std::set<std::string>{"real.txt"});

    // A link to nothing is a missing file: neither mode puts a file in its place.
    fs::remove(elsewhere / "real.txt");
    for (CReportFile::Mode mode : {CReportFile::Mode::replace, CReportFile::Mode::append}) {
        EXPECT_EQ(FailingWrite(mode, "PED.TXT"), CFileException::badPath);
        EXPECT_TRUE(fs::is_symlink(m_dir / "PED.TXT"));
        EXPECT_TRUE(elsewhere.Names().empty());
    }
}

// A FIFO or a device where the report goes is refused at once, never waited
// on nor replaced, and the message says why.
TEST_F(ReportFileTest, WhatIsNoRegularFileIsRefusedWithoutBlocking)
{
    ASSERT_EQ(::mkfifo((m_dir / "PED.TXT").c_str(), 0600), 0);
    BlockingGuard guard(10);
    for (CReportFile::Mode mode : {CReportFile::Mode::replace, CReportFile::Mode::append}) {
        try {
            Write(mode);
            ADD_FAILURE() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_strReason, "not a regular file");
            EXPECT_EQ(e.UserReason().find("システムのエラー"), std::string::npos) << e.UserReason();
            EXPECT_NE(std::string(e.what()).find("PED.TXT"), std::string::npos);
        }
        EXPECT_EQ(fs::status(m_dir / "PED.TXT").type(), fs::file_type::fifo);
    }
}

}  // namespace
