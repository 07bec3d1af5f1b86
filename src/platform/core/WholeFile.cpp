#include "WholeFile.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now and reports the error that close found (0 when none).
    int Close()
    {
        int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

int WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// The process's umask, read without changing it where the kernel tells it;
// setting and restoring it would race with files other threads create.
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The file that a write to path changes: path itself, or the final target
// of a symbolic link, so that the link stays and its target gets the change.
int ResolveLink(const fs::path& path, fs::path& resolved)
{
    resolved = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return 0;  // a missing file is created; other failures show later
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr)
        return errno;  // ENOENT for a dangling link, ELOOP for a loop of links
    resolved = buffer;
    return 0;
}

// An exclusive advisory lock on a folder, held for the object's lifetime.
// Another process that holds it is waited for, up to a limit, so that a
// hung instance cannot freeze this one for ever. A folder that cannot be
// opened or locked (missing, not readable, on a file system without locks)
// is written without the lock, and the write itself reports what fails.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder)
        : m_fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd.Get() < 0)
            return;
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (::flock(m_fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return;
            if (Clock::now() > deadline) {
                m_error = kLockTimedOut;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // kLockTimedOut when another process kept the lock past the wait, else 0.
    // Closing the descriptor releases the lock.
    int Error() const { return m_error; }

private:
    FileDescriptor m_fd;
    int m_error = 0;
};

}  // namespace

std::string FileErrorText(int err)
{
    switch (err) {
    case kNotRegularFile:
        return "not a regular file";
    case kLockTimedOut:
        return "another program keeps the folder locked";
    default:
        return std::strerror(err);
    }
}

int OpenRegularFileForReading(const fs::path& file, int& err)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        err = errno;
    else if (S_ISDIR(info.st_mode))
        err = EISDIR;
    else if (!S_ISREG(info.st_mode))
        err = kNotRegularFile;
    else
        err = 0;
    // Reads of a regular file never block; the flag goes so that they behave
    // exactly as those of a file opened without it.
    if (err == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ReadWholeFile(const fs::path& file, std::string& content)
{
    content.clear();
    int err = 0;
    FileDescriptor fd(OpenRegularFileForReading(file, err));
    if (fd.Get() < 0)
        return err;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        content.append(buffer, static_cast<size_t>(n));
    }
}

int ReplaceWholeFile(const fs::path& link, std::string_view content)
{
    fs::path target;
    if (int err = ResolveLink(link, target); err != 0)
        return err;
    // Renaming over a file needs only the folder's permission; a file that
    // may not be written, or that is marked read-only even for root, must
    // stay as it is, as it would when opened for writing in place.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(old.st_mode))
        return kNotRegularFile;
    if (exists) {
        if ((old.st_mode & 0222) == 0)
            return EACCES;
        if (::access(target.c_str(), W_OK) != 0)
            return errno;
    }

    fs::path folder = target.parent_path();
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;

    mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    int err = ::fchmod(fd.Get(), mode) == 0 ? 0 : errno;
    if (err == 0)
        err = WriteAll(fd.Get(), content);
    if (err == 0 && ::fsync(fd.Get()) != 0)
        err = errno;
    int closeErr = fd.Close();
    if (err == 0)
        err = closeErr;
    if (err == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temporary.c_str());
        return err;
    }
    // The rename itself reaches the disk with the folder's entry.
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
    return 0;
}

int UpdateWholeFile(const fs::path& link, const std::function<int(std::string& content, bool exists)>& change)
{
    fs::path target;
    if (int err = ResolveLink(link, target); err != 0)
        return err;
    FolderLock lock(target.parent_path());
    if (lock.Error() != 0)
        return lock.Error();
    std::string content;
    int err = ReadWholeFile(target, content);
    const bool exists = err != ENOENT;
    if (err != 0 && exists)
        return err;
    if ((err = change(content, exists)) != 0)
        return err;
    return ReplaceWholeFile(target, content);
}
