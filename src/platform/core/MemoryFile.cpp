#include "MemoryFile.h"

#include "FileException.h"
#include "WinPath.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// errno of the failure, or 0 with bytes holding at most maxBytes of the file.
int ReadFront(int fd, std::uint32_t maxBytes, std::vector<unsigned char>& bytes)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    // The size is a hint only: the file may change while it is read. One
    // byte more than it gives lets the read that finds the end use no
    // buffer of its own.
    const std::size_t limit = maxBytes;
    const auto hint = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(hint + 1, limit)));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got >= limit)
                break;
            bytes.resize(std::min(got * 2 + 4096, limit));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return 0;
}

}  // namespace

bool CMemoryFile::Open(std::string_view sjisPath, std::uint32_t maxBytes)
{
    Close();
    const int fd = ::open(MapWindowsPath(sjisPath).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    m_error = ReadFront(fd, maxBytes, m_bytes);
    ::close(fd);
    m_open = m_error == 0;
    if (!m_open)
        m_bytes.clear();
    return m_open;
}

void CMemoryFile::Close()
{
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_open = false;
}

void CMemoryFile::ThrowNotOpen()
{
    throw CFileException(CFileException::notOpen, {}, "the file is not open");
}
