// Printing a report list as it is shown: a header line naming the list, the
// horse, the depth and the date, the columns' captions, then the rows in the
// list's order, the columns in the header's order and in proportion to their
// widths, and the page's number and the count at the foot of each page. The
// pages are drawn through the device context, as the chart's page is.
#pragma once

#include "DialogTemplate.h"

#include <span>
#include <string>

class CDC;
class CReportList;
class CWnd;
class QPrinter;

struct ReportListHeading {
    std::string sjisList;   // "配合検討"
    std::string sjisHorse;  // the horse the list is about; empty for none
    std::string sjisDepth;  // "5代", "F 5代・全代"; empty for none
    std::string sjisDate;   // "2027/01/03"
    std::string Line() const;
};

// Rows on one page of area (device pixels) at dpi, and the pages of a list
// of rowCount rows (at least one: an empty list prints its header).
int ReportListRowsPerPage(const CRect& area, int dpi);
int ReportListPageCount(int rowCount, const CRect& area, int dpi);

// Page page (0 up) of the list inside area (device pixels).
void DrawReportListPage(CDC* pDC, const CRect& area, int dpi, const CReportList& list,
                        std::span<const ReportColumn> columns, const ReportListHeading& heading, int page);

// Every page of the list onto printer, which the user has set up; false when
// the printer takes no page.
bool PrintReportList(QPrinter& printer, const CReportList& list, std::span<const ReportColumn> columns,
                     const ReportListHeading& heading);

// 印刷...: the system's print dialog, then every page; false when cancelled.
// A printer that refuses the pages is told in a message.
bool AskAndPrintReportList(CWnd& owner, const CReportList& list, std::span<const ReportColumn> columns,
                           ReportListHeading heading);
