// What the fuzz targets share: a scratch folder for the files that one input
// becomes, removed when the fuzzer exits, and a message box that answers
// without a window.
#pragma once

#include "MessageBox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

class FuzzFolder {
public:
    // The folder of this process, made on first use: in memory where the
    // system offers it, since every input writes files.
    static const std::filesystem::path& Path()
    {
        static FuzzFolder folder;
        return folder.m_path;
    }

private:
    FuzzFolder()
    {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "zenkora-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern;
    }
    ~FuzzFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

    std::filesystem::path m_path;
};

inline void PutFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Answers every box with its first button: OK, or Yes to a question.
class SilentMessageBox : public IMessageBox {
public:
    int MessageBox(std::string_view, std::string_view, UINT type) override
    {
        return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }
    void MessageBeep(UINT) override {}
};

// Stops the fuzzer with a message when a property of the code does not hold:
// libFuzzer keeps the input as a crash.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)
