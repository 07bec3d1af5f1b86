// The view's way out to paper and files: printing, its preview and saving the
// chart as a picture. Each draws the picture the window shows through
// CChartPainter: a saved picture at the window's proportions, a printed page
// filling the paper's printable area.
#include "PedigreeView.h"

#include "ChartExport.h"
#include "DeviceContext.h"
#include "ImageFileDialog.h"
#include "InbreedingWords.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "PrinterPage.h"
#include "ShiftJis.h"
#include "SjisText.h"

#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <array>

QSize CPedigreeView::PictureSize() const
{
    CRect client;
    GetClientRect(&client);
    // At least one pixel each way, so a saved picture has a size even when the client area is
    // empty: 0 by 300 becomes 1 by 300.
    return QSize(std::max(1, client.Width()), std::max(1, client.Height()));
}

void CPedigreeView::PrintPage(QPrinter& printer) const
{
    CDC dc(&printer);
    // Must come before any drawing: it throws when the printer did not start a page, which leaves
    // the chart undrawn.
    RequirePrinterPage(dc, printer);
    const CChartPainter painter = Painter();
    DrawChartPage(&dc, CRect(0, 0, printer.width(), printer.height()), painter,
                  ChartPageTitle(painter, QDate::currentDate()),
                  InbreedingLineShown(GetDocument()->InbreedingText(CPedigreeDoc::kChartGenerations)));
}

// Runs before the print or preview dialog opens, so landscape is where the user starts and can
// still be changed there.
void CPedigreeView::SetUpPrinter(QPrinter& printer) const
{
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(SjisToQString(SlotName(0)));
    printer.setCreator(QStringLiteral("ZENKORA"));
}

void CPedigreeView::OnFilePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    QPrintDialog dialog(&printer, GetSafeHwnd()->window());
    if (AfxRunSystemDialog(dialog) != QDialog::Accepted)
        return;
    PrintPage(printer);
}

void CPedigreeView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer);
    QPrintPreviewDialog preview(&printer, GetSafeHwnd()->window());
    preview.setWindowTitle(AfxTranslateQ("CPedigreeView", "印刷プレビュー"));
    // Qt emits this whenever the preview needs its pages again, for example after a change of
    // paper or orientation, so each time the page is drawn anew on the printer handed in. The
    // connection ends with the local preview object.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [this](QPrinter* target) { PrintPage(*target); });
    AfxRunSystemDialog(preview);
}

void CPedigreeView::OnSaveImage()
{
    // The topic's name serves twice: here as the proposed file name, below as the picture's title.
    const std::optional<ChosenImageFile> file = ChooseImageFile(GetSafeHwnd()->window(), SlotName(0));
    if (!file)
        return;
    SaveChart(Painter(), file->format, file->path.toStdString(), PictureSize(), SjisToQString(SlotName(0)));
}

void CPedigreeView::OnUpdateChartOut(CCmdUI* pCmdUI)
{
    // Any nonzero m_bLoaded enables these commands, a wider test than the == 1 of the desk's
    // commands.
    pCmdUI->Enable(m_bLoaded != 0);
}
