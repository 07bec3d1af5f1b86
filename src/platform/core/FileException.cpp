/*
 * Turns an errno or a cause into the exception of a failed file operation and into the texts that
 * describe it. Two sets of wording are kept apart: the constructor builds the what() text from
 * file name and reason, while UserReason builds the user's text on demand, in the interface's
 * language. FromError is the way in from an errno. It stores the errno beside the cause derived
 * from it, and UserReason prefers the errno because it tells more.
 */
#include "FileException.h"

#include "InterfaceText.h"
#include "WholeFile.h"
#include "WinPath.h"

#include <cerrno>
#include <cstring>

namespace {

// Fixed English words for what(); they do not pass through the translator.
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
    // Every enumerator returns above, so only a value outside the enumeration gets here.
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

// Returns the source text unchanged; the marker macro does not translate, so the caller must pass
// the result through InterfaceText.
const char* JapaneseCause(CFileException::Cause cause)
{
    switch (cause) {
    case CFileException::fileNotFound: return INTERFACE_TEXT_NOOP("CFileException", "ファイルが見つかりません");
    case CFileException::badPath: return INTERFACE_TEXT_NOOP("CFileException", "パスが正しくありません");
    case CFileException::accessDenied: return INTERFACE_TEXT_NOOP("CFileException", "アクセスが拒否されました");
    case CFileException::badSeek: return INTERFACE_TEXT_NOOP("CFileException", "ファイルの位置を移せません");
    case CFileException::hardIO: return INTERFACE_TEXT_NOOP("CFileException", "読み書きのエラーです");
    case CFileException::endOfFile: return INTERFACE_TEXT_NOOP("CFileException", "ファイルが途中で終わっています");
    case CFileException::diskFull: return INTERFACE_TEXT_NOOP("CFileException", "ディスクの空きがありません");
    case CFileException::notOpen: return INTERFACE_TEXT_NOOP("CFileException", "ファイルが開かれていません");
    // These two say nothing specific and share the general text below.
    case CFileException::none:
    case CFileException::generic: break;
    }
    return INTERFACE_TEXT_NOOP("CFileException", "ファイルのエラーです");
}

// Null means that the code has no text here, which sends JapaneseSystemError to its fallback. The
// program's own codes, such as kNotRegularFile, stand among the errno values as case labels, so
// their values must differ from every errno listed or the switch does not compile.
const char* JapaneseErrno(int err)
{
    switch (err) {
    case ENOENT: return INTERFACE_TEXT_NOOP("CFileException", "ファイルが見つかりません");
    case EACCES:
    case EPERM: return INTERFACE_TEXT_NOOP("CFileException", "アクセスが拒否されました");
    case EISDIR: return INTERFACE_TEXT_NOOP("CFileException", "ファイルではなくフォルダです");
    case ENOTDIR: return INTERFACE_TEXT_NOOP("CFileException", "パスの途中にフォルダでないものがあります");
    case ELOOP: return INTERFACE_TEXT_NOOP("CFileException", "シンボリックリンクが循環しているか、多すぎます");
    case ENAMETOOLONG: return INTERFACE_TEXT_NOOP("CFileException", "ファイル名が長すぎます");
    case EROFS: return INTERFACE_TEXT_NOOP("CFileException", "読み取り専用のファイルシステムです");
    case ENOSPC: return INTERFACE_TEXT_NOOP("CFileException", "ディスクの空きがありません");
    case EDQUOT: return INTERFACE_TEXT_NOOP("CFileException", "ディスクの使用量の制限を超えています");
    case EIO: return INTERFACE_TEXT_NOOP("CFileException", "入出力エラーです");
    case EINVAL: return INTERFACE_TEXT_NOOP("CFileException", "引数が不正です");
    case EMFILE:
    case ENFILE: return INTERFACE_TEXT_NOOP("CFileException", "開いているファイルが多すぎます");
    case EBUSY:
    case ETXTBSY: return INTERFACE_TEXT_NOOP("CFileException", "ファイルが使用中です");
    case EEXIST: return INTERFACE_TEXT_NOOP("CFileException", "同じ名前のファイルがすでにあります");
    case ENXIO:
    case ENODEV: return INTERFACE_TEXT_NOOP("CFileException", "装置がありません");
    case kNotRegularFile: return INTERFACE_TEXT_NOOP("CFileException", "通常のファイルではありません（FIFO や装置など）");
    case kLockTimedOut: return INTERFACE_TEXT_NOOP("CFileException", "ほかのプログラムがフォルダをロックしたままです");
    case kNoLock: return INTERFACE_TEXT_NOOP("CFileException", "フォルダをロックできません（ほかのプログラムと同時に書き込むおそれがあります）");
    case EFBIG: return INTERFACE_TEXT_NOOP("CFileException", "ファイルの大きさの制限を超えています");
    case ECANCELED: return INTERFACE_TEXT_NOOP("CFileException", "取り消されました");
    default: return nullptr;
    }
}

}  // namespace

// The base class is initialised before the members, so Describe reads fileName and reason while
// they are still whole; the moves come afterwards.
CFileException::CFileException(Cause cause, std::string fileName, std::string reason, int osError, Access access)
    : std::runtime_error(Describe(cause, fileName, reason)),
      m_cause(cause),
      m_strFileName(std::move(fileName)),
      m_strReason(std::move(reason)),
      m_osError(osError),
      m_access(access)
{
}

// Coarser than JapaneseErrno: several codes share a cause, and those not listed, EIO and EISDIR
// among them, become generic. ENOENT gives badPath, not fileNotFound, so a caller that must tell a
// missing file from a bad folder has to look at m_osError.
CFileException::Cause FileErrorCause(int err)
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
    // A file-size limit stops a write as a full disk does.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return CFileException::diskFull;
    default:
        return CFileException::generic;
    }
}

CFileException CFileException::FromError(int err, std::string fileName, Access access)
{
    // The errno is kept as well as its text, so that UserReason can word the failure anew for the
    // user.
    return CFileException(FileErrorCause(err), PathForMessage(fileName), FileErrorText(err), err, access);
}

std::string JapaneseSystemError(int err)
{
    // In the interface's language: the message boxes show it.
    if (const char* known = JapaneseErrno(err))
        return InterfaceText("CFileException", known);
    // For a code without a text of its own, the C library's message replaces the two characters
    // "%1". A translation that lacks the placeholder is shown as it is, without that message.
    std::string text = InterfaceText("CFileException", "システムのエラーです（%1）");
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::strerror(err));
    return text;
}

std::string CFileException::UserReason() const
{
    std::string text;
    if (m_osError != 0) {
        // A stored errno wins even when a reason was given, so that reason then appears only in
        // what().
        text = JapaneseSystemError(m_osError);
    } else if (!m_strReason.empty()) {
        // The program's own text is returned as given, neither translated here nor wrapped in the
        // "cannot open" text below.
        return m_strReason;
    } else {
        text = InterfaceText("CFileException", JapaneseCause(m_cause));
    }
    // A file that could not be opened is reported where it is first used.
    if (m_cause != notOpen || m_osError == 0)
        return text;
    // With notOpen and ENOENT, text is "ファイルが見つかりません" and the result, untranslated, is
    // "開けません（ファイルが見つかりません）".
    std::string cannotOpen = InterfaceText("CFileException", "開けません（%1）");
    if (const std::size_t at = cannotOpen.find("%1"); at != std::string::npos)
        cannotOpen.replace(at, 2, text);
    return cannotOpen;
}
