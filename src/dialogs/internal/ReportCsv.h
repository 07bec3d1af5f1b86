// A report list as CSV text: the header and the rows as the list shows them
// (sorted as it is), UTF-8 with a byte-order mark, each field as
// AppendCsvField writes it (no cell a spreadsheet would run as a formula).
// ReportListSave asks for the file and writes it.
#pragma once

#include "DialogTemplate.h"

#include <span>
#include <string>
#include <string_view>

class CReportList;

// The CSV text of the list (UTF-8, BOM first, CRLF line ends).
std::string ReportListCsv(const CReportList& list, std::span<const ReportColumn> columns);

