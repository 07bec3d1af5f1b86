#include "ReportFile.h"

#include "FileException.h"
#include "WholeFile.h"
#include "WinPath.h"

#include <cerrno>
#include <cstring>

namespace {

CFileException::Cause CauseOf(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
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

CReportFile::CReportFile(std::string_view sjisPath, Mode mode) : m_path(MapWindowsPath(sjisPath)), m_mode(mode) {}

void CReportFile::WriteLine(std::string_view line)
{
    m_text += line;
    m_text += "\r\n";
}

void CReportFile::Commit()
{
    std::string content;
    if (m_mode == Mode::append) {
        int err = ReadWholeFile(m_path, content);
        if (err == ENOENT)
            content.clear();  // appending to a file that is not there yet creates it
        else if (err != 0)
            throw CFileException(CauseOf(err), m_path.string(), std::strerror(err), err);
    }
    content += m_text;
    if (int err = ReplaceWholeFile(m_path, content); err != 0)
        throw CFileException(CauseOf(err), m_path.string(), std::strerror(err), err);
}
