// The view's way out to paper and files: printing, its preview and saving the
// chart as a picture. Each draws the picture the window shows through
// CChartPainter: a saved picture at the window's proportions, a printed page
// filling the paper's printable area.
#include "PedigreeView.h"

#include "ChartExport.h"
#include "DeviceContext.h"
#include "FileException.h"
#include "ModalRun.h"
#include "PedigreeDoc.h"
#include "ShiftJis.h"
#include "SjisText.h"

#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <array>

namespace {

struct ImageType {
    ChartFormat format;
    const char* filter;
    const char* suffix;
};
constexpr std::array kImageTypes = {
    ImageType{ChartFormat::png, "PNG (*.png)", "png"},
    ImageType{ChartFormat::svg, "SVG (*.svg)", "svg"},
    ImageType{ChartFormat::pdf, "PDF (*.pdf)", "pdf"},
};

// A file name made of a display name: the characters that file systems
// refuse become "_".
QString FileNameOf(const std::string& sjisName)
{
    QString name = SjisToQString(sjisName).trimmed();
    for (QChar& c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    }
    return name.isEmpty() ? QStringLiteral("chart") : name;
}

}  // namespace

QSize CPedigreeView::PictureSize() const
{
    CRect client;
    GetClientRect(&client);
    return QSize(std::max(1, client.Width()), std::max(1, client.Height()));
}

void CPedigreeView::PrintPage(QPrinter& printer) const
{
    CDC dc(&printer);
    if (!dc.IsPainting()) {
        const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        throw CFileException(CFileException::generic, target.toStdString(), "プリンタがページを受け付けません", 0,
                             CFileException::Access::write);
    }
    const CChartPainter painter = Painter();
    DrawChartPage(&dc, CRect(0, 0, printer.width(), printer.height()), painter,
                  ChartPageTitle(painter, QDate::currentDate()),
                  GetDocument()->InbreedingText(CPedigreeDoc::kChartGenerations));
}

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
    preview.setWindowTitle(QStringLiteral("印刷プレビュー"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [this](QPrinter* target) { PrintPage(*target); });
    AfxRunSystemDialog(preview);
}

void CPedigreeView::OnSaveImage()
{
    QFileDialog dialog(GetSafeHwnd()->window(), QStringLiteral("画像として保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question before replacing a file is the program's own, below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters;
    for (const ImageType& type : kImageTypes)
        filters << QString::fromLatin1(type.filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromLatin1(kImageTypes[0].suffix));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        const qsizetype chosen = filters.indexOf(filter);
        if (chosen >= 0)
            dialog.setDefaultSuffix(QString::fromLatin1(kImageTypes[static_cast<std::size_t>(chosen)].suffix));
    });
    dialog.selectFile(FileNameOf(SlotName(0)) + QStringLiteral(".png"));
    if (AfxRunSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;

    QString path = dialog.selectedFiles().front();
    std::optional<ChartFormat> format = ChartFormatFor(path.toStdString());
    if (!format) {
        // A name without one of the three extensions takes the chosen type's.
        const std::size_t chosen = static_cast<std::size_t>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
        path += QStringLiteral(".") + QString::fromLatin1(kImageTypes[chosen].suffix);
        format = kImageTypes[chosen].format;
    }
    if (QFileInfo::exists(path)) {
        const std::string question =
            QStringToSjisLossy(path) + FixedSjis(" は既に存在します。\n上書きしますか?");
        if (MessageBox(question, FixedSjis("画像として保存"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    SaveChart(Painter(), *format, path.toStdString(), PictureSize(), SjisToQString(SlotName(0)));
}

void CPedigreeView::OnUpdateChartOut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_bLoaded != 0);
}
