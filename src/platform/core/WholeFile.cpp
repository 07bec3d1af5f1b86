#include "WholeFile.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <random>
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

// The lock file's mode: read and write for each class of users that may
// write the folder, nothing for the rest.
mode_t LockFileMode(const struct stat& folder)
{
    mode_t mode = 0;
    if ((folder.st_mode & S_IWUSR) != 0)
        mode |= S_IRUSR | S_IWUSR;
    if ((folder.st_mode & S_IWGRP) != 0)
        mode |= S_IRGRP | S_IWGRP;
    if ((folder.st_mode & S_IWOTH) != 0)
        mode |= S_IROTH | S_IWOTH;
    return mode;
}

// Opens, creating it when it is not there, the lock file of folder. Returns
// the descriptor, or -1 with err set.
int OpenLockFile(const fs::path& folder, int& err)
{
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) {
        err = errno;
        return -1;
    }
    const fs::path file = dir / kLockFileName;
    const mode_t mode = LockFileMode(info);
    int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd >= 0) {
        // The umask must not take the folder's writers out; a superuser
        // writing in someone's folder leaves the file to the folder's owner.
        ::fchmod(fd, mode);
        if (::geteuid() == 0 && info.st_uid != 0 && ::fchown(fd, info.st_uid, info.st_gid) != 0)
            ::fchmod(fd, mode);
    } else if (errno == EEXIST) {
        fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        err = errno == ENOENT || errno == ENOTDIR ? errno : kNoLock;
        return -1;
    }
    struct stat lock {};
    if (::fstat(fd, &lock) != 0 || !S_ISREG(lock.st_mode)) {
        ::close(fd);
        err = kNoLock;
        return -1;
    }
    err = 0;
    return fd;
}

// An exclusive advisory lock on the lock file of a folder, held for the
// object's lifetime. Another process that holds it is waited for as wait
// decides, so that a hung instance cannot freeze this one for ever.
class FolderLock {
public:
    FolderLock(const fs::path& folder, const LockWait& wait) : m_fd(OpenLockFile(folder, m_error))
    {
        if (m_fd.Get() < 0)
            return;
        int failure = 0;
        const int fd = m_fd.Get();
        auto tryLock = [fd, &failure] {
            for (;;) {
                if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                    return true;
                if (errno == EINTR)
                    continue;
                if (errno != EWOULDBLOCK)
                    failure = kNoLock;
                return failure != 0;
            }
        };
        if (tryLock()) {
            m_error = failure;
            return;
        }
        m_error = wait(tryLock);
        if (m_error == 0)
            m_error = failure;
    }
    // kLockTimedOut when another process kept the lock past the wait,
    // ECANCELED when the wait was given up, kNoLock or the errno of a folder
    // that cannot be locked, else 0. Closing the descriptor releases the lock.
    int Error() const { return m_error; }

private:
    int m_error = 0;
    FileDescriptor m_fd;
};

// The open flags of an unnamed temporary, where the headers know them.
#ifdef O_TMPFILE
constexpr int kUnnamedTemporary = O_TMPFILE | O_WRONLY | O_CLOEXEC;
#else
constexpr int kUnnamedTemporary = 0;
#endif

// "." NAME "." and six letters or digits: the temporaries of target.
std::string TemporaryPrefix(const fs::path& target)
{
    return "." + target.filename().string() + ".";
}

std::string RandomSuffix()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix(6, ' ');
    for (char& c : suffix)
        c = kLetters[pick(random)];
    return suffix;
}

// Removes the named temporaries of target that a killed writer left: regular
// files of this user, named as this writer names them, not changed for a
// minute (a writer that is still at work changes its file all the time).
void RemoveStaleTemporaries(const fs::path& folder, const fs::path& target)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return;
    const std::string prefix = TemporaryPrefix(target);
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() && info.st_mtime < now - 60)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Writes content, with mode, into a new file of folder that has no name yet,
// and flushes it. Returns the descriptor, or -1 with err set; EOPNOTSUPP when
// the file system (or the kernel) has no unnamed files.
int WriteUnnamed(const fs::path& folder, mode_t mode, std::string_view content, int& err)
{
    if (kUnnamedTemporary == 0) {
        err = EOPNOTSUPP;
        return -1;
    }
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), kUnnamedTemporary, mode);
    if (fd < 0) {
        // Without support the kernel reports the flag's O_DIRECTORY part.
        err = errno == EISDIR || errno == EINVAL ? EOPNOTSUPP : errno;
        return -1;
    }
    err = ::fchmod(fd, mode) == 0 ? 0 : errno;
    if (err == 0)
        err = WriteAll(fd, content);
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Gives the unnamed file fd a temporary name in folder; returns 0 or the
// errno (EOPNOTSUPP when no way of naming it works here).
int LinkUnnamed(int fd, const fs::path& folder, const fs::path& target, std::string& temporary)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = (folder / (TemporaryPrefix(target) + RandomSuffix())).string();
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno == EEXIST)
            continue;
        // Without /proc, a privileged process can link the descriptor itself.
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        return errno == ENOENT || errno == EPERM || errno == EXDEV ? EOPNOTSUPP : errno;
    }
    return EEXIST;
}

// Writes content into a named temporary of target in folder (".NAME.XXXXXX")
// the classic way. Returns 0 or the errno; the temporary is gone on failure.
int WriteNamed(const fs::path& folder, const fs::path& target, mode_t mode, std::string_view content,
               std::string& temporary)
{
    temporary = (folder / (TemporaryPrefix(target) + "XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0)
        return errno;
    int err = ::fchmod(fd.Get(), mode) == 0 ? 0 : errno;
    if (err == 0)
        err = WriteAll(fd.Get(), content);
    if (err == 0 && ::fsync(fd.Get()) != 0)
        err = errno;
    const int closeErr = fd.Close();
    if (err == 0)
        err = closeErr;
    if (err != 0)
        ::unlink(temporary.c_str());
    return err;
}

// Renames temporary over target; the temporary is gone either way.
int RenameOver(const std::string& temporary, const fs::path& target)
{
    if (::rename(temporary.c_str(), target.c_str()) == 0)
        return 0;
    const int err = errno;
    ::unlink(temporary.c_str());
    return err;
}

// Puts the complete new content in place of target: written unnamed where
// the system allows, then linked in place at once when target is new, or
// named just before the rename over an old one, so that only the moment
// between naming and renaming can leave a temporary behind. What killed
// writers left goes first, whichever way they wrote.
int PutInPlace(const fs::path& folder, const fs::path& target, mode_t mode, std::string_view content)
{
    RemoveStaleTemporaries(folder, target);
    int err = 0;
    std::string temporary;
    FileDescriptor unnamed(WriteUnnamed(folder, mode, content, err));
    if (unnamed.Get() >= 0) {
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed.Get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        err = LinkUnnamed(unnamed.Get(), folder, target, temporary);
        if (err == 0)
            return RenameOver(temporary, target);
        if (err != EOPNOTSUPP)
            return err;
    } else if (err != EOPNOTSUPP) {
        return err;
    }
    err = WriteNamed(folder, target, mode, content, temporary);
    return err != 0 ? err : RenameOver(temporary, target);
}

}  // namespace

std::string FileErrorText(int err)
{
    switch (err) {
    case kNotRegularFile:
        return "not a regular file";
    case kLockTimedOut:
        return "another program keeps the folder locked";
    case kNoLock:
        return "the folder cannot be locked";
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
    // One allocation of the file's size, not a doubling string's growth.
    struct stat info {};
    if (::fstat(fd.Get(), &info) == 0 && info.st_size > 0)
        content.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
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

    const fs::path folder = target.parent_path();
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (const int err = PutInPlace(folder, target, mode, content); err != 0)
        return err;
    // The rename itself reaches the disk with the folder's entry.
    FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
    return 0;
}

LockWait WaitUpTo(std::chrono::milliseconds limit)
{
    return [limit](const std::function<bool()>& tryLock) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + limit;
        while (!tryLock()) {
            if (Clock::now() >= deadline)
                return kLockTimedOut;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return 0;
    };
}

int UpdateWholeFile(const fs::path& link, const std::function<int(std::string& content, bool exists)>& change,
                    const LockWait& wait, const std::function<void(const fs::path& file)>& written)
{
    fs::path target;
    if (int err = ResolveLink(link, target); err != 0)
        return err;
    FolderLock lock(target.parent_path(), wait);
    if (lock.Error() != 0)
        return lock.Error();
    std::string content;
    int err = ReadWholeFile(target, content);
    const bool exists = err != ENOENT;
    if (err != 0 && exists)
        return err;
    if ((err = change(content, exists)) != 0)
        return err == kUnchanged ? 0 : err;
    err = ReplaceWholeFile(target, content);
    if (err == 0 && written)
        written(target);
    return err;
}
