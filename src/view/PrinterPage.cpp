/*
 * Turns a printer that did not start painting into a CFileException for writing, naming the output
 * file if one is set and otherwise the printer.
 */
#include "PrinterPage.h"

#include "DeviceContext.h"
#include "FileException.h"
#include "InterfaceLanguage.h"

#include <QPrinter>

void RequirePrinterPage(const CDC& dc, const QPrinter& printer)
{
    if (dc.IsPainting())
        return;
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    throw CFileException(CFileException::generic, target.toStdString(),
                         AfxTranslate("CPedigreeView", "プリンタがページを受け付けません"), 0,
                         CFileException::Access::write);
}
