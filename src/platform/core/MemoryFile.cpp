#include "MemoryFile.h"

#include "FileException.h"
#include "WholeFile.h"
#include "WinPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

bool CMemoryFile::Open(std::string_view path, std::uint32_t maxBytes)
{
    Close();
    m_path = MapWindowsPath(path);
    // A FIFO or a device in place of a record file is refused at once: the
    // open of a FIFO would wait for a writer for ever.
    const int fd = OpenRegularFileForReading(m_path, m_error);
    if (fd < 0)
        return false;
    m_error = ReadFront(fd, maxBytes);
    ::close(fd);
    m_open = m_error == 0;
    if (!m_open)
        Release();
    return m_open;
}

void CMemoryFile::Close()
{
    Release();
    m_open = false;
    m_path.clear();
    m_error = 0;
}

void CMemoryFile::ThrowNotOpen() const
{
    if (m_error != 0)
        throw CFileException(CFileException::notOpen, m_path.string(), std::strerror(m_error), m_error);
    throw CFileException(CFileException::notOpen, {}, {});
}

int CMemoryFile::ReadFront(int fd, std::uint32_t maxBytes)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    // The size is a hint only: the file may change while it is read. One
    // byte more than it gives lets the read that finds the end use the
    // memory there is.
    const std::size_t limit = maxBytes;
    const auto hint = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    if (!Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(hint + 1, limit))))
        return ENOMEM;
    for (;;) {
        if (m_size == std::min(m_memory.Size(), limit)) {
            if (m_size >= limit)
                break;
            if (!Reserve(std::min(m_size * 2 + 4096, limit)))
                return ENOMEM;
        }
        const ssize_t n = ::read(fd, m_memory.Data() + m_size, std::min(m_memory.Size(), limit) - m_size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        m_size += static_cast<std::size_t>(n);
    }
    return 0;
}

bool CMemoryFile::Reserve(std::size_t capacity)
{
    if (capacity <= m_memory.Size())
        return true;
    // The pages are made present in one call: touched one by one for the
    // first time, as a read into fresh memory touches them, they cost
    // several times more.
    CPresentPages larger(capacity);
    if (larger.IsEmpty())
        return false;
    if (m_size > 0)
        std::memcpy(larger.Data(), m_memory.Data(), m_size);
    m_memory = std::move(larger);
    return true;
}

void CMemoryFile::Release()
{
    m_memory.Reset();
    m_size = 0;
}
