// A report text file, written line by line with CR LF line ends. Nothing
// reaches the disk until Commit, which replaces the file (or, in append mode,
// the old content followed by the new lines) atomically, so a failure never
// leaves a half-written report nor damages what the file held before.
#pragma once

#include "WholeFile.h"

#include <filesystem>
#include <string>
#include <string_view>

class CReportFile {
public:
    enum class Mode { replace, append };

    // path is UTF-8, formed the Windows way (see MapWindowsPath).
    CReportFile(std::string_view path, Mode mode);

    // Adds one line of Shift-JIS bytes; CR LF is added.
    void WriteLine(std::string_view line);
    // Writes the file; throws CFileException with the system's reason.
    void Commit();

    const std::filesystem::path& Path() const { return m_path; }

    // How an append waits for the lock that another process holds: by
    // default up to 10 s in the calling thread. The window installs a wait
    // off its own thread, with a message and a cancel.
    static void SetLockWait(LockWait wait);

private:
    std::filesystem::path m_path;
    Mode m_mode;
    std::string m_text;
};
