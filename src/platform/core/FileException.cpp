#include "FileException.h"

namespace {

const char* DescribeCause(CFileException::Cause cause)
{
    switch (cause) {
    case CFileException::none: return "no error";
    case CFileException::generic: return "file error";
    case CFileException::fileNotFound: return "file not found";
    case CFileException::badPath: return "bad path";
    case CFileException::accessDenied: return "access denied";
    case CFileException::badSeek: return "seek failed";
    case CFileException::hardIO: return "read or write error";
    case CFileException::endOfFile: return "end of file";
    case CFileException::diskFull: return "disk full";
    case CFileException::notOpen: return "file not open";
    }
    return "file error";
}

// "file: reason", the cause standing in for a reason that the system gave none.
std::string Describe(CFileException::Cause cause, const std::string& fileName, const std::string& reason)
{
    std::string text = fileName.empty() ? std::string("(no file)") : fileName;
    text += ": ";
    text += reason.empty() ? DescribeCause(cause) : reason;
    return text;
}

}  // namespace

CFileException::CFileException(Cause cause, std::string fileName, std::string reason)
    : std::runtime_error(Describe(cause, fileName, reason)),
      m_cause(cause),
      m_strFileName(std::move(fileName)),
      m_strReason(std::move(reason))
{
}
