#include "ReportFile.h"

#include "FileException.h"
#include "WholeFile.h"
#include "WinPath.h"

#include <cerrno>

namespace {

CFileException::Cause CauseOf(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EROFS:
        return CFileException::accessDenied;
    case ENOSPC:
    case EDQUOT:
        return CFileException::diskFull;
    default:
        return CFileException::generic;
    }
}

}  // namespace

CReportFile::CReportFile(std::string_view path, Mode mode) : m_path(MapWindowsPath(path)), m_mode(mode) {}

void CReportFile::WriteLine(std::string_view line)
{
    m_text += line;
    m_text += "\r\n";
}

void CReportFile::Commit()
{
    // Appending reads, adds and replaces under the folder's lock, so that a
    // report that another instance appends at the same time is never lost;
    // appending to a file that is not there yet creates it.
    const int err = m_mode == Mode::append ? UpdateWholeFile(m_path,
                                                             [this](std::string& content, bool) {
                                                                 content += m_text;
                                                                 return 0;
                                                             })
                                           : ReplaceWholeFile(m_path, m_text);
    if (err != 0)
        throw CFileException(CauseOf(err), m_path.string(), FileErrorText(err), err);
}
