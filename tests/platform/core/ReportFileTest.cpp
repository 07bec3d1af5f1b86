#include "FileException.h"
#include "ReportFile.h"
#include "TestFiles.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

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

    EXPECT_EQ(cause, CFileException::diskFull);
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

// Writers killed at any moment leave no temporary behind: the new content has
// no name until it is complete. (A kill in the instant between naming it and
// renaming it over the old file can still leave one, which the stale sweep
// removes a minute later; before the unnamed files, 13 of 20 kills did.)
TEST_F(ReportFileTest, KilledWritersLeaveNothing)
{
    const std::string big(4 << 20, 'x');
    for (int round = 0; round < 20; ++round) {
        const pid_t writer = ::fork();
        if (writer == 0) {
            for (;;) {
                CReportFile report(m_dir.Path().string() + "\\PED.TXT",
                                   round % 2 == 0 ? CReportFile::Mode::replace : CReportFile::Mode::append);
                report.WriteLine(big);
                report.Commit();
                if (round % 2 != 0)
                    ::truncate((m_dir / "PED.TXT").c_str(), 0);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 3));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
    }
    std::set<std::string> names = m_dir.Names();
    names.erase("PED.TXT");
    EXPECT_LE(names.size(), 1u) << *names.begin();
}

// Temporaries of the writer's own pattern that a killed writer left (not
// changed for a minute) go with the next write; a young one, which may be
// another writer's at work, and names of another pattern stay.
TEST_F(ReportFileTest, StaleTemporariesAreRemoved)
{
    for (const char* name : {".PED.TXT.Ab12Cd", ".PED.TXT.young1", ".PED.TXT.toolong", ".OTHER.TXT.Ab12Cd", "keep.txt"})
        WriteBytes(m_dir / name, "left");
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const char* name : {".PED.TXT.Ab12Cd", ".PED.TXT.toolong", ".OTHER.TXT.Ab12Cd", "keep.txt"})
        fs::last_write_time(m_dir / name, old);
    Write(CReportFile::Mode::replace);
    EXPECT_EQ(m_dir.Names(), (std::set<std::string>{"PED.TXT", ".PED.TXT.young1", ".PED.TXT.toolong",
                                                    ".OTHER.TXT.Ab12Cd", "keep.txt"}));
}

// Appends lock a file of their own: a process that can only read the folder
// cannot hold the lock, and one that holds the folder itself (as writers did
// before) no longer blocks them.
TEST_F(ReportFileTest, TheLockIsAFileOfTheWritersOwn)
{
    Write(CReportFile::Mode::append);
    struct stat lock {};
    ASSERT_EQ(::stat((m_dir / ".zenkora.lock").c_str(), &lock), 0);
    EXPECT_TRUE(S_ISREG(lock.st_mode));
    EXPECT_EQ(lock.st_mode & 07777, 0600u);  // the folder is its owner's alone (mkdtemp)

    const int folder = ::open(m_dir.Path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    const auto start = std::chrono::steady_clock::now();
    Write(CReportFile::Mode::append);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ::close(folder);
    EXPECT_EQ(ReadBytes(m_dir / "PED.TXT"), m_lines + m_lines);
}

// A folder that others may write but not read (0733): their appends lock the
// lock file, so that two writers of 100 appends each keep all 200.
TEST_F(ReportFileTest, AppendsInAWriteOnlyFolderKeepEveryReport)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user: run as the superuser, which the writers leave";
    constexpr uid_t kNobody = 65534;
    fs::permissions(m_dir.Path(), fs::perms(0711));
    const fs::path folder = m_dir / "dropbox";
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms(0733));
    constexpr int kReports = 100;
    const bool ok = RunInProcesses(2, [&](int) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            return false;
        for (int i = 0; i < kReports; ++i) {
            CReportFile report(folder.string() + "\\PED.TXT", CReportFile::Mode::append);
            report.WriteLine("one report");
            try {
                report.Commit();
            } catch (const CFileException&) {
                return false;
            }
        }
        return true;
    });
    EXPECT_TRUE(ok);
    std::string expected;
    for (int i = 0; i < 2 * kReports; ++i)
        expected += "one report\r\n";
    EXPECT_EQ(ReadBytes(folder / "PED.TXT"), expected);
    struct stat lock {};
    ASSERT_EQ(::stat((folder / ".zenkora.lock").c_str(), &lock), 0);
    EXPECT_EQ(lock.st_mode & 07777, 0666u);  // all who may write the folder may lock it
}

// Where no lock can be had at all the append is refused, not made unlocked.
TEST_F(ReportFileTest, AnAppendWithoutALockFails)
{
    fs::create_directory(m_dir / ".zenkora.lock");
    EXPECT_EQ(FailingWrite(CReportFile::Mode::append, "PED.TXT"), CFileException::generic);
    try {
        Write(CReportFile::Mode::append);
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_strReason, "the folder cannot be locked");
        EXPECT_NE(e.UserReason().find("ロックできません"), std::string::npos) << e.UserReason();
    }
    EXPECT_FALSE(fs::exists(m_dir / "PED.TXT"));
}

}  // namespace
