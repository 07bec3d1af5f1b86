/*
 * Reads a binary file through a stdio stream laid over a descriptor that is opened and checked
 * first. A read goes on from where the last seek or read left the position. A failed open leaves
 * its path and errno behind, and a later seek, read or length query builds its exception from
 * them.
 */
#include "BinaryFile.h"

#include "FileException.h"
#include "WholeFile.h"
#include "WinPath.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

CBinaryFile::~CBinaryFile()
{
    Close();
}

bool CBinaryFile::Open(std::string_view windowsPath)
{
    // Releases the stream of an earlier Open and wipes its path and error, so a reopen that fails
    // leaves no old file readable.
    Close();
    m_path = MapWindowsPath(windowsPath);
    // A FIFO in place of a data file would block the open until a writer
    // came; it is refused, as a directory is, without waiting.
    const int fd = OpenRegularFileForReading(m_path, m_openError);
    if (fd < 0)
        return false;
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        // Saved before the close, which may overwrite errno. No stream has taken over the
        // descriptor, so it must be closed here.
        m_openError = errno;
        ::close(fd);
        return false;
    }
    m_file = file;
    return true;
}

void CBinaryFile::Close()
{
    if (m_file != nullptr)
        std::fclose(m_file);
    m_file = nullptr;
    m_path.clear();
    m_openError = 0;
}

void CBinaryFile::ThrowNotOpen() const
{
    // Without a failed Open behind it, the exception reads "(no file): file not open".
    if (m_openError != 0)
        throw CFileException(CFileException::notOpen, m_path.string(), std::strerror(m_openError), m_openError);
    throw CFileException(CFileException::notOpen, {}, {});
}

void CBinaryFile::Seek(std::uint32_t offset)
{
    if (m_file == nullptr)
        ThrowNotOpen();
    if (std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0) {
        const int err = errno;
        throw CFileException(CFileException::badSeek, m_path.string(), std::strerror(err), err);
    }
}

std::uint32_t CBinaryFile::Read(void* buffer, std::uint32_t n)
{
    if (m_file == nullptr)
        ThrowNotOpen();
    // An error flag left by an earlier read would make a short read at the end of the file look
    // like a failure below.
    std::clearerr(m_file);
    size_t got = std::fread(buffer, 1, n, m_file);
    if (got < n && std::ferror(m_file)) {
        const int err = errno;
        throw CFileException(CFileException::hardIO, m_path.string(), std::strerror(err), err);
    }
    return static_cast<std::uint32_t>(got);
}

void CBinaryFile::ReadFully(void* buffer, std::uint32_t n)
{
    if (Read(buffer, n) < n)
        throw CFileException(CFileException::endOfFile, m_path.string(), {});
}

std::uint32_t CBinaryFile::GetLength() const
{
    if (m_file == nullptr)
        ThrowNotOpen();
    struct stat info {};
    if (::fstat(::fileno(m_file), &info) != 0) {
        const int err = errno;
        throw CFileException(CFileException::generic, m_path.string(), std::strerror(err), err);
    }
    // Offsets are 32 bits wide; a larger file is read as far as they reach.
    constexpr auto limit = std::numeric_limits<std::uint32_t>::max();
    return info.st_size > static_cast<off_t>(limit) ? limit : static_cast<std::uint32_t>(info.st_size);
}
