#include "ReportCsv.h"

#include "CsvField.h"
#include "FileException.h"
#include "ModalRun.h"
#include "ReportList.h"
#include "ShiftJis.h"
#include "SjisText.h"
#include "WholeFile.h"
#include "Wnd.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

QString FileNameOf(const std::string& sjisName)
{
    QString name = SjisToQString(sjisName).trimmed();
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = u'_';
    return name.isEmpty() ? QStringLiteral("report") : name;
}

}  // namespace

std::string ReportListCsv(const CReportList& list, std::span<const ReportColumn> columns)
{
    std::string csv = "\xEF\xBB\xBF";
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            csv += ',';
        AppendCsvField(csv, columns[c].caption);
    }
    csv += "\r\n";
    for (int position = 0; position < list.GetRowCount(); ++position) {
        const int row = list.RowAtPosition(position);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                csv += ',';
            AppendCsvField(csv, SjisToUtf8(list.GetCellText(row, static_cast<int>(c))));
        }
        csv += "\r\n";
    }
    return csv;
}

bool SaveReportListAsCsv(CWnd& owner, const CReportList& list, std::span<const ReportColumn> columns,
                         std::string_view utf8Caption, const std::string& sjisSuggestedName)
{
    const QString caption = QString::fromUtf8(utf8Caption.data(), static_cast<qsizetype>(utf8Caption.size()));
    QFileDialog dialog(owner.GetSafeHwnd(), caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question before replacing a file is the program's own, below.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({QStringLiteral("CSV (*.csv)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(FileNameOf(sjisSuggestedName) + QStringLiteral(".csv"));
    if (AfxRunSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString path = dialog.selectedFiles().front();
    const std::string sjisCaption = Utf8ToSjisLossy(utf8Caption);
    if (QFileInfo::exists(path)) {
        const std::string question = QStringToSjisLossy(path) + FixedSjis(" は既に存在します。\n上書きしますか?");
        if (owner.MessageBox(question, sjisCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    }
    const int err = ReplaceWholeFile(path.toStdString(), ReportListCsv(list, columns));
    if (err != 0) {
        owner.MessageBox(QStringToSjisLossy(path) + FixedSjis(" に書き込めません: ") +
                             Utf8ToSjisLossy(JapaneseSystemError(err)),
                         sjisCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
