// The Qt model between a report list and its row source: a row count taken
// when the rows are set, the texts asked for as the view shows them, and the
// sort order as a permutation of the source's rows (none while unsorted).
#pragma once

#include "ItemView.h"
#include "ReportRows.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

class CReportModel : public QAbstractTableModel, public IItemSourceModel {
public:
    using Column = ItemColumn;

    CReportModel(std::vector<Column> columns, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const IReportRows* Rows() const { return m_rows; }
    void SetRows(const IReportRows* rows);
    void LetGoOfSource() override { SetRows(nullptr); }
    void Reload();
    // column -1 puts the source's order back.
    void Sort(int column, bool descending);
    int SortColumn() const { return m_sortColumn; }
    bool IsDescending() const { return m_bDescending; }

    int RowAt(int position) const;
    int PositionOf(int row) const;

private:
    Qt::Alignment Alignment(int column) const;
    void Order();

    std::vector<Column> m_columns;
    const IReportRows* m_rows = nullptr;
    int m_count = 0;
    int m_sortColumn = -1;
    bool m_bDescending = false;
    std::vector<int> m_order;      // position -> source row; empty while unsorted
    std::vector<int> m_positions;  // source row -> position
};
