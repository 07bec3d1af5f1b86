// Saving a report list as the user chooses: CSV (ReportListCsv's text) or an
// Excel workbook (.xlsx). The rows are written as the list shows them, sorted
// as it is. In a workbook a title row comes first, then the header, frozen;
// text cells stay text (a pattern such as "4-5" is never taken for a date, a
// name beginning with "=" never for a formula), and the cells of a right-
// aligned column that read as numbers are numbers with as many decimals as
// the list shows. One writer for every list's 保存....
#pragma once

#include "DialogTemplate.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

class CPedigreeDoc;
class CReportList;
class CWnd;

// What a list adds to its own columns when saved.
struct ReportListExport {
    // The list's name, first in the file name and the workbook's sheet: "配合検討". UTF-8.
    std::string listName;
    // The horse the list is about, as it is shown; empty for none. Shift-JIS.
    std::string sjisHorse;
    // The workbook's title row: the horse, the depth, F. Shift-JIS.
    std::string sjisTitle;
    // Columns written after the list's own, by the list's source row
    // (the record number the planner's rows carry).
    struct Column {
        std::string_view caption;  // UTF-8
        std::function<std::string(int row)> cell;  // Shift-JIS
        bool number = true;
    };
    std::vector<Column> extraColumns;
};

// The document's report folder (テキスト出力のディレクトリ) as the system names it.
std::string ReportFolderOf(const CPedigreeDoc& doc);

// "配合検討_Velvet Lily": the list's name and the horse's, fit for a file name.
std::string ReportListFileStem(const ReportListExport& what);

// The workbook of the list written to path (UTF-8, the system's form);
// 0, or an errno (EIO when the library fails without one).
int WriteReportListXlsx(const std::string& path, const CReportList& list, std::span<const ReportColumn> columns,
                        const ReportListExport& what);
// The CSV text of the list with the extra columns.
std::string ReportListCsvText(const CReportList& list, std::span<const ReportColumn> columns,
                              const ReportListExport& what);

// Asks for a file in folder (the report folder, the system's form) with the
// system's file dialog, CSV or xlsx, and writes it; いいえ to replacing a file
// goes back to the chooser. False when the user cancelled or the writing
// failed (which is told in a message naming the file and the reason).
bool SaveReportList(CWnd& owner, const CReportList& list, std::span<const ReportColumn> columns,
                    std::string_view utf8Caption, const ReportListExport& what, const std::string& folder);
