/*
 * Prints a report list page by page, in device pixels worked out from the resolution.
 * AskAndPrintReportList lets the user set up the printer, PrintReportList walks the pages, and
 * DrawReportListPage draws one of them. The page count and the drawing share RowsTop, RowsBottom
 * and RowHeight, so a change to the layout has to go through these helpers or rows would be lost
 * or drawn over the foot.
 */
#include "ReportListPrint.h"

#include "DeviceContext.h"
#include "GdiObjects.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "ReportList.h"
#include "ShiftJis.h"
#include "SjisText.h"
#include "Wnd.h"

#include <QDate>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QTreeView>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr int kHeadingPoints = 12;
constexpr int kRowPoints = 9;

// There are 72 points to an inch: 12 points at 600 dpi make 100 pixels. Never less than 1, so row
// heights can be divided by.
int Pixels(int points, int dpi)
{
    return std::max(1, points * dpi / 72);
}

int RowHeight(int dpi)
{
    // Half as much again as the type: 9 points at 600 dpi are 75 pixels, and the row is 112.
    return Pixels(kRowPoints, dpi) * 3 / 2;
}

// The header line and the captions above the rows, the page number below.
int RowsTop(const CRect& area, int dpi)
{
    // At 600 dpi the rows start 200 + 168 = 368 pixels below the top of the area.
    return area.top + Pixels(kHeadingPoints, dpi) * 2 + RowHeight(dpi) * 3 / 2;
}

int RowsBottom(const CRect& area, int dpi)
{
    // Two row heights are kept free; the page number takes the lower one.
    return area.bottom - RowHeight(dpi) * 2;
}

void MakeFont(CFont& font, int height, BYTE charSet)
{
    // A negative height asks GDI for the height of the characters without the internal leading.
    // The empty face name leaves the choice of font to the character set.
    font.CreateFont(-height, 0, 0, 0, 400, 0, 0, 0, charSet, 0, 0, 0, 0, std::string());
}

// The columns given (the first count of the list's) in the header's order,
// the hidden ones left out.
std::vector<int> ShownColumns(const CReportList& list, std::size_t count)
{
    std::vector<int> order;
    const QHeaderView* header = list.View() != nullptr ? list.View()->header() : nullptr;
    const int sections = header != nullptr ? header->count() : static_cast<int>(count);
    for (int visual = 0; visual < sections; ++visual) {
        const int logical = header != nullptr ? header->logicalIndex(visual) : visual;
        // A list may have more columns than the caller describes; those have no entry in the array
        // and are skipped. Without a view the array's own order stands.
        if (logical >= 0 && logical < static_cast<int>(count) && (header == nullptr || !header->isSectionHidden(logical)))
            order.push_back(logical);
    }
    return order;
}

}  // namespace

std::string ReportListHeading::Line() const
{
    std::string line = sjisList;
    for (const std::string* part : {&sjisHorse, &sjisDepth, &sjisDate})
        if (!part->empty())
            line += "  " + *part;
    return line;
}

int ReportListRowsPerPage(const CRect& area, int dpi)
{
    // At least one row even on a tiny area, as the page count divides by this.
    return std::max(1, (RowsBottom(area, dpi) - RowsTop(area, dpi)) / RowHeight(dpi));
}

int ReportListPageCount(int rowCount, const CRect& area, int dpi)
{
    const int perPage = ReportListRowsPerPage(area, dpi);
    // Rounds up: with 55 rows to a page, 110 rows take 2 pages and 111 take 3.
    return std::max(1, (rowCount + perPage - 1) / perPage);
}

void DrawReportListPage(CDC* pDC, const CRect& area, int dpi, const CReportList& list,
                        std::span<const ReportColumn> columns, const ReportListHeading& heading, int page)
{
    pDC->SetMapMode(MM_TEXT);
    pDC->SetViewportOrg(0, 0);
    pDC->SetBkMode(TRANSPARENT);
    CFont headingFont, rowFont;
    MakeFont(headingFont, Pixels(kHeadingPoints, dpi), SHIFTJIS_CHARSET);
    MakeFont(rowFont, Pixels(kRowPoints, dpi), SHIFTJIS_CHARSET);
    CFont* old = pDC->SelectObject(&headingFont);
    pDC->TextOut(area.left, area.top, heading.Line());

    // The columns share the width as their widths in the window do.
    const std::vector<int> shown = ShownColumns(list, columns.size());
    // Each width counts as at least 1, so the total cannot be zero when a column is shown.
    const int total = std::accumulate(shown.begin(), shown.end(), 0,
                                      [&](int sum, int c) { return sum + std::max(1, columns[static_cast<std::size_t>(c)].cx); });
    std::vector<CRect> cells;
    int x = area.left;
    int widthSoFar = 0;
    for (const int c : shown) {
        widthSoFar += std::max(1, columns[static_cast<std::size_t>(c)].cx);
        // Each edge comes from the running sum, not from adding rounded widths, so the last column
        // ends exactly at the area's right. Widths 90, 42 and 38 over 1000 pixels give edges at
        // 529, 776 and 1000. The product is taken in 64 bits to keep it from overflowing.
        const int right = area.left + static_cast<int>(static_cast<long long>(area.Width()) * widthSoFar / total);
        cells.emplace_back(x, 0, right, 0);
        x = right;
    }
    const int pad = Pixels(2, dpi);
    // Draws one line across the shown columns, for the captions and the rows alike. The callback
    // gets the column's index in the array, not its place on the page.
    auto drawLine = [&](int top, auto text) {
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const ReportColumn& column = columns[static_cast<std::size_t>(shown[i])];
            CRect cell(cells[i].left + pad, top, cells[i].right - pad, top + RowHeight(dpi));
            pDC->DrawText(text(shown[i]), &cell, DT_SINGLELINE | DT_VCENTER | (column.alignRight ? DT_RIGHT : 0));
        }
    };
    pDC->SelectObject(&rowFont);
    const int captionsTop = RowsTop(area, dpi) - RowHeight(dpi) * 3 / 2;
    drawLine(captionsTop, [&](int c) { return Utf8ToSjisLossy(columns[static_cast<std::size_t>(c)].caption); });
    CPen rule(PS_SOLID, std::max(1, dpi / 150), RGB(0, 0, 0));
    CPen* oldPen = pDC->SelectObject(&rule);
    pDC->MoveTo(area.left, captionsTop + RowHeight(dpi));
    pDC->LineTo(area.right, captionsTop + RowHeight(dpi));
    // The old pen goes back before the rule is destroyed, and the old font likewise at the end.
    pDC->SelectObject(oldPen);

    const int perPage = ReportListRowsPerPage(area, dpi);
    // With 55 rows to a page, page 1 covers positions 55 to 109. Positions follow the list's
    // sorting and are turned into rows one by one.
    const int first = page * perPage;
    const int last = std::min(list.GetRowCount(), first + perPage);
    for (int position = first; position < last; ++position) {
        const int row = list.RowAtPosition(position);
        drawLine(RowsTop(area, dpi) + (position - first) * RowHeight(dpi),
                 [&](int c) { return list.GetCellText(row, c); });
    }
    const int pages = ReportListPageCount(list.GetRowCount(), area, dpi);
    CRect foot(area.left, area.bottom - RowHeight(dpi), area.right, area.bottom);
    pDC->DrawText(std::to_string(page + 1) + " / " + std::to_string(pages), &foot, DT_SINGLELINE | DT_CENTER);
    pDC->SelectObject(old);
}

bool PrintReportList(QPrinter& printer, const CReportList& list, std::span<const ReportColumn> columns,
                     const ReportListHeading& heading)
{
    CDC dc(&printer);
    if (!dc.IsPainting())
        return false;
    const CRect area(0, 0, printer.width(), printer.height());
    const int dpi = printer.logicalDpiY();
    const int pages = ReportListPageCount(list.GetRowCount(), area, dpi);
    for (int page = 0; page < pages; ++page) {
        // A new page is begun only between pages, so no blank sheet follows the last.
        if (page > 0)
            printer.newPage();
        DrawReportListPage(&dc, area, dpi, list, columns, heading, page);
    }
    return true;
}

bool AskAndPrintReportList(CWnd& owner, const CReportList& list, std::span<const ReportColumn> columns,
                           ReportListHeading heading)
{
    // A date set by the caller is kept; otherwise today's is printed.
    if (heading.sjisDate.empty())
        heading.sjisDate = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")).toStdString();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(SjisToQString(heading.Line()));
    printer.setCreator(QStringLiteral("ZENKORA"));
    QPrintDialog dialog(&printer, owner.GetSafeHwnd());
    if (AfxRunSystemDialog(dialog) != QDialog::Accepted)
        return false;
    if (PrintReportList(printer, list, columns, heading))
        return true;
    // The message names the output file when printing to one, else the printer.
    const QString target = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    owner.MessageBox(QStringToSjisLossy(target) + AfxTranslateSjis("ReportListPrint", " に印刷できません"), heading.sjisList,
                     MB_OK | MB_ICONEXCLAMATION);
    return false;
}
