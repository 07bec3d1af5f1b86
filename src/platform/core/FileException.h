// The exception of a failed file operation: a seek or read on a file that is
// not open, a read error, or a report that cannot be written. It carries the
// operating system's reason; the command dispatch of the GUI layer shows it.
#pragma once

#include <stdexcept>
#include <string>

// The system's reason for an errno in Japanese (UTF-8), for the user; in the
// English interface in English (InterfaceText.h).
std::string JapaneseSystemError(int err);

class CFileException : public std::runtime_error {
public:
    enum Cause {
        none,
        generic,
        fileNotFound,
        badPath,
        accessDenied,
        badSeek,
        hardIO,
        endOfFile,
        diskFull,
        notOpen,
    };

    // Whether the file was being read or written, for the user's first line.
    enum class Access { read, write };

    // fileName is the native path (UTF-8); reason the operating system's text
    // (osError then its errno) or the program's own Japanese text.
    CFileException(Cause cause, std::string fileName, std::string reason, int osError = 0,
                   Access access = Access::read);

    // The exception of a write or read of fileName (native, UTF-8) that
    // failed with err, an errno or a code of WholeFile.h: the cause that err
    // means, the system's text and err itself.
    static CFileException FromError(int err, std::string fileName, Access access = Access::read);

    // The reason in Japanese for the user (UTF-8): from the errno when there
    // is one, else the program's own text, else the cause.
    std::string UserReason() const;

    Cause m_cause;
    std::string m_strFileName;
    std::string m_strReason;
    int m_osError;
    Access m_access;
};

// The cause that a failed write's errno stands for.
CFileException::Cause FileErrorCause(int err);
