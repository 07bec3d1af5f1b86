// CReportList: a list of rows in columns under a header, as a dialog declares
// it (ControlKind::reportList with its columns). The rows come from the
// dialog's IReportRows and are asked for only as they are shown, so 100,000
// rows open and scroll at once. A click on a header sorts by its column, a
// second click the other way. The dialog hears NM_SELCHANGE when the user
// moves the selection and NM_ACTIVATE on a double click or Enter on a row.
// Rows are named by the source's index ("row") or by their place on screen
// from the top ("position"); sorting changes only the positions.
//
// A dialog declares one in its template,
//     constexpr ReportColumn kColumns[] = {{"馬名", 80}, {"産駒数", 30, true}};
//     {.id = IDC_LIST, .kind = ControlKind::reportList, .style = WS_BORDER | WS_TABSTOP,
//      .x = 4, .y = 4, .cx = 120, .cy = 100, .columns = kColumns},
// hands it its rows in OnInitDialog (SetRows), and binds ON_NM_ACTIVATE and,
// if it wants them, ON_NM_SELCHANGE in its message map.
#pragma once

#include "ItemView.h"
#include "ReportRows.h"

#include <functional>
#include <string>
#include <vector>

class CReportModel;

class CReportList : public CItemView {
public:
    // The source is not owned and must outlive the control or be replaced;
    // null empties the list. The order goes back to the source's and the
    // selection is cleared.
    void SetRows(const IReportRows* rows);
    // The source's rows changed (count or texts): read again, sorted as before,
    // the selection cleared.
    void RowsChanged();

    int GetRowCount() const;
    int GetColumnCount() const;
    // The source row selected, -1 for none.
    int GetSelectedRow() const;
    // Selects a source row and scrolls to it (-1 clears); nothing is sent.
    void SelectRow(int row);
    // The source row at a position, -1 outside the list; and back.
    int RowAtPosition(int position) const;
    int PositionOfRow(int row) const;
    // The text of a cell, by source row.
    std::string GetCellText(int row, int column) const;

    // -1 while the rows stand in the source's order.
    int GetSortColumn() const;
    bool IsSortDescending() const;
    // Sorts as the header would, without a click; the selection stays on its row.
    void SortByColumn(int column, bool descending = false);

    // As the user: a click on a header; a click, a double click on a row at a
    // position (the double click also sends NM_ACTIVATE).
    void ClickHeader(int column);
    void ClickPosition(int position);
    void DoubleClickPosition(int position);

private:
    friend class CDialog;
    QTreeView* MakeView(QWidget* parent, std::vector<ItemColumn> columns, const std::vector<int>& widths,
                        std::function<void(UINT code)> notify);
    CReportModel* Model() const;
};
