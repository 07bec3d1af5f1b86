/*
 * Replaces the data folder by way of a temporary sibling. Write checks that the target may be
 * replaced, fills a fresh folder with files flushed to disk, gives it the target's permissions and
 * lets Swap rename it into place. Up to that swap the target is only read, so an earlier failure
 * costs no more than the temporary folder. System calls that must succeed end in Fail, which
 * throws with the system's reason, while cleanup and folder syncing ignore their errors.
 */
#include "DatabaseWriter.h"

#include "RecordLayout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace L = record_layout;

namespace {

[[noreturn]] void Fail(const std::string& what, const fs::path& path, int error)
{
    throw std::runtime_error(what + " " + path.string() + ": " + std::strerror(error));
}

// Takes the name by value because it lowers A-Z in place before comparing, so B0.PRO counts as
// b0.pro.
bool IsDataFileName(std::string name)
{
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (int c = 0; c < 3; ++c)
        if (name == L::kRecordFileNames[c] || name == L::kIndexFileNames[c])
            return true;
    return false;
}

void CheckReplaceable(const fs::path& outDir)
{
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link is refused below even when it
    // points to a folder.
    const fs::file_status status = fs::symlink_status(outDir, ec);
    if (!fs::exists(status))
        return;
    if (!fs::is_directory(status))
        throw std::runtime_error(outDir.string() + " exists and is not a folder");
    // An empty folder passes. One foreign entry is enough to refuse, because the whole old folder
    // is deleted after the swap.
    for (const fs::directory_entry& entry : fs::directory_iterator(outDir)) {
        if (!IsDataFileName(entry.path().filename().string()))
            throw std::runtime_error(outDir.string() + " holds " + entry.path().filename().string() +
                                     ", which is no data file; the folder is left as it is");
    }
}

void WriteFileSynced(const fs::path& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        Fail("cannot create", path, errno);
    std::size_t done = 0;
    // write may take fewer bytes than asked: if it takes 4096 of 10000, the next round starts at
    // byte 4096. A call interrupted by a signal is repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // close may change errno, so the cause is saved first.
            const int error = errno;
            ::close(fd);
            Fail("cannot write", path, error);
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the folder is renamed, or a crash could leave the new
    // name on incomplete files.
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        Fail("cannot write", path, error);
    }
    if (::close(fd) != 0)
        Fail("cannot write", path, errno);
}

// Flushes the folder's entries, that is the names created or renamed in it. This is best effort: a
// failure here does not fail the write.
void SyncFolder(const fs::path& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The permissions for the new folder: those of the existing target, or else what mkdir would give.
// With a umask of 022 that is 0755.
mode_t FolderMode(const fs::path& outDir)
{
    struct stat st {};
    if (::stat(outDir.c_str(), &st) == 0)
        return st.st_mode & 07777;
    // umask can only be read by setting it, so the old value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

// Puts newDir in place of outDir. With an existing outDir both are exchanged
// in one step, so outDir is never missing; newDir then holds the old files.
void Swap(const fs::path& newDir, const fs::path& outDir, bool outDirExists)
{
    if (!outDirExists) {
        if (::rename(newDir.c_str(), outDir.c_str()) != 0)
            Fail("cannot rename the new folder to", outDir, errno);
        return;
    }
    if (::renameat2(AT_FDCWD, newDir.c_str(), AT_FDCWD, outDir.c_str(), RENAME_EXCHANGE) == 0)
        return;
    // Only these two errors mean that the exchange is unsupported; any other is a real failure,
    // and the old folder is still in place.
    if (errno != EINVAL && errno != ENOSYS)
        Fail("cannot replace", outDir, errno);

    // A file system without the exchange: move the old folder aside first.
    const fs::path aside = newDir.string() + ".old";
    if (::rename(outDir.c_str(), aside.c_str()) != 0)
        Fail("cannot replace", outDir, errno);
    // If the second rename fails, the old folder goes back under its own name before the error is
    // reported.
    if (::rename(newDir.c_str(), outDir.c_str()) != 0) {
        const int error = errno;
        ::rename(aside.c_str(), outDir.c_str());
        Fail("cannot replace", outDir, error);
    }
    // The new database is in place: failing to tidy the old one away must not
    // report the whole write as failed.
    if (::rename(aside.c_str(), newDir.c_str()) != 0) {
        std::error_code ec;
        fs::remove_all(aside, ec);
    }
}

}  // namespace

void CDatabaseWriter::Write(const fs::path& outDirGiven, const DatabaseImage& image)
{
    // A path such as db/ has an empty last part after normalizing. It is dropped, because the
    // parent and the temporary name are both derived from the folder's own name.
    fs::path outDir = fs::absolute(outDirGiven).lexically_normal();
    if (!outDir.has_filename())
        outDir = outDir.parent_path();
    CheckReplaceable(outDir);
    const bool outDirExists = fs::exists(outDir);

    const fs::path parent = outDir.parent_path();
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec)
        throw std::runtime_error("cannot create " + parent.string() + ": " + ec.message());

    // The temporary folder lies in the target's parent because rename cannot cross file systems.
    // mkdtemp overwrites the six X in pattern with the name it chose.
    std::string pattern = (parent / ("." + outDir.filename().string() + ".new-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        Fail("cannot create a folder in", parent, errno);
    const fs::path newDir = pattern;

    try {
        for (int c = 0; c < 3; ++c) {
            WriteFileSynced(newDir / L::kRecordFileNames[c], image.recordFiles[c]);
            WriteFileSynced(newDir / L::kIndexFileNames[c], image.indexFiles[c]);
        }
        // mkdtemp creates the folder with mode 0700, which would shut other users out of the
        // finished database.
        if (::chmod(newDir.c_str(), FolderMode(outDir)) != 0)
            Fail("cannot set the permissions of", newDir, errno);
        SyncFolder(newDir);
        Swap(newDir, outDir, outDirExists);
        SyncFolder(parent);
    } catch (...) {
        // The error code overload keeps a failed cleanup from replacing the exception that is
        // being passed on.
        fs::remove_all(newDir, ec);
        throw;
    }
    // After replacing an existing folder, newDir holds the old files; after a first write it no
    // longer exists and nothing is removed.
    fs::remove_all(newDir, ec);
}
