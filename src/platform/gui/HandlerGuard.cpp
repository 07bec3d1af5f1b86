#include "HandlerGuard.h"

#include "FileException.h"
#include "GuiMessageBox.h"
#include "InterfaceLanguage.h"
#include "SjisText.h"
#include "WinApp.h"

#include <new>
#include <stdexcept>
#include <string>

namespace {

// The second line that tells the user why, in Japanese: the file and the reason.
std::string DetailOf(const CFileException& e)
{
    const QString reason = QString::fromStdString(e.UserReason());
    if (e.m_strFileName.empty())
        return QStringToSjisLossy(reason);
    return QStringToSjisLossy(AfxTranslateQ("HandlerGuard", "ファイル「%1」: %2").arg(QString::fromStdString(e.m_strFileName), reason));
}

}  // namespace

void AfxReportHandlerException(HandlerKind kind, std::exception_ptr exception)
{
    if (kind == HandlerKind::create || kind == HandlerKind::paint)
        return;
    UINT message = kind == HandlerKind::command ? AFX_IDP_COMMAND_FAILURE : AFX_IDP_INTERNAL_FAILURE;
    std::string detail;
    try {
        std::rethrow_exception(exception);
    } catch (const CUserException&) {
        return;
    } catch (const std::bad_alloc&) {
        message = AFX_IDP_FAILED_MEMORY_ALLOC;
    } catch (const CFileException& e) {
        // A file error is no fault of the program: the first line says which
        // way the file failed, the second which file and why.
        message = e.m_access == CFileException::Access::write ? AFX_IDP_FILE_NOT_WRITTEN : AFX_IDP_FILE_NOT_READ;
        detail = DetailOf(e);
    } catch (const std::exception& e) {
        // Not the framework's own kinds: still the user learns of it and the program goes on.
        detail = QStringToSjisLossy(QString::fromUtf8(e.what()));
    } catch (...) {
    }
    std::string text = AfxLoadString(message);
    if (!detail.empty())
        text += "\n" + detail;
    AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}
