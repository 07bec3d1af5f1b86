/*
 * Turns a report list into UTF-8 CSV text: a caption line, then the rows in their order on screen.
 * The columns follow the array given, not the header's order, and every line ends with CR LF.
 */
#include "ReportCsv.h"

#include "CsvField.h"
#include "InterfaceLanguage.h"
#include "ReportList.h"
#include "ShiftJis.h"

std::string ReportListCsv(const CReportList& list, std::span<const ReportColumn> columns)
{
    // The UTF-8 byte order mark, by which spreadsheet programs recognise the encoding.
    std::string csv = "\xEF\xBB\xBF";
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            csv += ',';
        AppendCsvField(csv, AfxTranslate(kDialogTextContext, columns[c].caption));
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
