// A read-only binary file, as the record and index files are read: opening
// failure is a result; seek and read on a file that is not open throw, naming
// the file that failed to open and the system's reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string_view>

class CBinaryFile {
public:
    CBinaryFile() = default;
    ~CBinaryFile();
    CBinaryFile(const CBinaryFile&) = delete;
    CBinaryFile& operator=(const CBinaryFile&) = delete;

    // path is UTF-8, formed the Windows way (see MapWindowsPath). False on
    // failure; the path and the reason are kept for the exception of a later
    // use. A FIFO or a device is refused at once (kNotRegularFile).
    bool Open(std::string_view path);
    // Closing a file that is not open does nothing.
    void Close();
    bool IsOpen() const { return m_file != nullptr; }
    // 0, or the errno of the Open that failed (EISDIR for a folder).
    int Error() const { return m_openError; }

    // Throw CFileException when the file is not open or the call fails.
    void Seek(std::uint32_t offset);
    // Returns how many bytes were read; fewer than n at the end of the file.
    std::uint32_t Read(void* buffer, std::uint32_t n);
    // Reads exactly n bytes; a file that ends before throws endOfFile.
    void ReadFully(void* buffer, std::uint32_t n);
    std::uint32_t GetLength() const;

private:
    [[noreturn]] void ThrowNotOpen() const;

    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;  // also of a failed open
    int m_openError = 0;
};
