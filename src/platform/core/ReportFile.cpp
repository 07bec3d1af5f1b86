#include "ReportFile.h"

#include "FileException.h"
#include "WholeFile.h"
#include "WinPath.h"

#include <cerrno>
#include <chrono>
#include <system_error>

namespace {

LockWait& ReportLockWait()
{
    static LockWait wait = WaitUpTo(std::chrono::seconds(10));
    return wait;
}

}  // namespace

void CReportFile::SetLockWait(LockWait wait)
{
    ReportLockWait() = wait ? std::move(wait) : WaitUpTo(std::chrono::seconds(10));
}

CReportFile::CReportFile(std::string_view path, Mode mode) : m_path(MapWindowsPath(path)), m_mode(mode) {}

void CReportFile::WriteLine(std::string_view line)
{
    m_text += line;
    m_text += "\r\n";
}

void CReportFile::Commit()
{
    // The report folder of a fresh installation is not there yet: it is
    // made, with its parents, for the first report.
    const std::filesystem::path folder = m_path.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec) && ec)
        throw CFileException(FileErrorCause(ec.value()), folder.string(),
                             "フォルダを作成できません（" + JapaneseSystemError(ec.value()) + "）", 0,
                             CFileException::Access::write);
    // Appending reads, adds and replaces under the folder's lock, so that a
    // report that another instance appends at the same time is never lost;
    // appending to a file that is not there yet creates it.
    const int err = m_mode == Mode::append ? UpdateWholeFile(m_path,
                                                             [this](std::string& content, bool) {
                                                                 content += m_text;
                                                                 return 0;
                                                             },
                                                             ReportLockWait())
                                           : ReplaceWholeFile(m_path, m_text);
    if (err != 0)
        throw CFileException::FromError(err, m_path.string(), CFileException::Access::write);
}
