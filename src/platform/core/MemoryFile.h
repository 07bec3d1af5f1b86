// A read-only file read into memory when it is opened, as far as a limit
// reaches: the record files, whose reachable part is small. Opening failure
// is a result that keeps the path and the system's reason; reads are
// answered from the bytes held and never touch the file again, and reads of
// a file that is not open throw, naming the file that failed to open and
// why, as a seek on it would.
#pragma once

#include "PresentPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>

class CMemoryFile {
public:
    CMemoryFile() = default;
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;

    // Reads at most maxBytes from the start of the file at path (UTF-8,
    // formed the Windows way, see MapWindowsPath). False on failure, with the
    // errno of the step that failed in Error(); a folder gives EISDIR, a FIFO
    // or a device kNotRegularFile, at once.
    bool Open(std::string_view path, std::uint32_t maxBytes);
    // Closing a file that is not open does nothing.
    void Close();
    bool IsOpen() const { return m_open; }
    // 0, or the errno of the Open that failed.
    int Error() const { return m_error; }

    // Copies the bytes from position on into buffer, at most n; returns how
    // many there were (fewer than n at the end of what is held). Throw
    // CFileException when the file is not open. Inline: the record walks
    // read a field or two per step.
    std::uint32_t Read(std::uint32_t position, void* buffer, std::uint32_t n) const
    {
        const std::span<const unsigned char> bytes = Bytes();
        if (position >= bytes.size())
            return 0;
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(n, bytes.size() - position));
        std::memcpy(buffer, bytes.data() + position, count);
        return count;
    }
    // The number of bytes held: the file's length, or maxBytes when it is longer.
    std::uint32_t GetLength() const { return static_cast<std::uint32_t>(Bytes().size()); }
    std::span<const unsigned char> Bytes() const
    {
        if (!m_open)
            ThrowNotOpen();
        return {m_memory.Data(), m_size};
    }

private:
    [[noreturn]] void ThrowNotOpen() const;
    // errno of the failure, or 0 with at most maxBytes of the file held.
    int ReadFront(int fd, std::uint32_t maxBytes);
    // Memory for capacity bytes, keeping the first m_size of what is held.
    bool Reserve(std::size_t capacity);
    void Release();

    std::filesystem::path m_path;  // also of a failed open
    CPresentPages m_memory;        // its first m_size bytes are the file's
    std::size_t m_size = 0;
    bool m_open = false;
    int m_error = 0;
};
