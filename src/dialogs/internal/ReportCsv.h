// A report list saved as CSV: the header and the rows as the list shows them
// (sorted as it is), UTF-8 with a byte-order mark, each field as
// AppendCsvField writes it (no cell a spreadsheet would run as a formula).
// The file is asked for with the system's file dialog and written whole or
// not at all; a failure is told in a message naming the file and the reason.
#pragma once

#include "DialogTemplate.h"

#include <span>
#include <string>
#include <string_view>

class CReportList;
class CWnd;

// The CSV text of the list (UTF-8, BOM first, CRLF line ends).
std::string ReportListCsv(const CReportList& list, std::span<const ReportColumn> columns);

// Asks for a file (suggested: suggestedName + ".csv") and writes it; false
// when the user cancelled or the writing failed.
bool SaveReportListAsCsv(CWnd& owner, const CReportList& list, std::span<const ReportColumn> columns,
                         std::string_view utf8Caption, const std::string& sjisSuggestedName);
