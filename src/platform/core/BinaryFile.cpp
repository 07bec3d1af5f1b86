#include "BinaryFile.h"

#include "FileException.h"
#include "WinPath.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>

CBinaryFile::~CBinaryFile()
{
    Close();
}

bool CBinaryFile::Open(std::string_view sjisPath)
{
    Close();
    std::filesystem::path path = MapWindowsPath(sjisPath);
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (file == nullptr)
        return false;
    // fopen opens a directory for reading on this system; only its reads fail.
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return false;
    }
    m_file = file;
    m_path = std::move(path);
    return true;
}

void CBinaryFile::Close()
{
    if (m_file == nullptr)
        return;
    std::fclose(m_file);
    m_file = nullptr;
    m_path.clear();
}

void CBinaryFile::Seek(std::uint32_t offset)
{
    if (m_file == nullptr)
        throw CFileException(CFileException::notOpen, {}, "the file is not open");
    if (std::fseek(m_file, static_cast<long>(offset), SEEK_SET) != 0)
        throw CFileException(CFileException::badSeek, m_path.string(), std::strerror(errno));
}

std::uint32_t CBinaryFile::Read(void* buffer, std::uint32_t n)
{
    if (m_file == nullptr)
        throw CFileException(CFileException::notOpen, {}, "the file is not open");
    std::clearerr(m_file);
    size_t got = std::fread(buffer, 1, n, m_file);
    if (got < n && std::ferror(m_file))
        throw CFileException(CFileException::hardIO, m_path.string(), std::strerror(errno));
    return static_cast<std::uint32_t>(got);
}

std::uint32_t CBinaryFile::GetLength() const
{
    if (m_file == nullptr)
        throw CFileException(CFileException::notOpen, {}, "the file is not open");
    struct stat info {};
    if (::fstat(::fileno(m_file), &info) != 0)
        throw CFileException(CFileException::generic, m_path.string(), std::strerror(errno));
    // Offsets are 32 bits wide; a larger file is read as far as they reach.
    constexpr auto limit = std::numeric_limits<std::uint32_t>::max();
    return info.st_size > static_cast<off_t>(limit) ? limit : static_cast<std::uint32_t>(info.st_size);
}
