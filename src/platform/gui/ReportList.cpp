/*
 * Shows the rows of an IReportRows source in a tree view, sorted without touching the source. The
 * model keeps two maps, m_order from screen position to source row and m_positions back again, and
 * Order rebuilds both together with the row count. The view asks by position, and data translates
 * to a source row before it reads the cell. CReportList passes the dialog's calls to the model,
 * speaks in source rows wherever it can, and keeps the header's sort arrow in step with the
 * model's sort column.
 */
#include "ReportList.h"

#include "ReportModel.h"
#include "SjisText.h"

#include <QColor>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <numeric>

// --- CReportModel ---

CReportModel::CReportModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

// A valid parent is a cell, and cells have no children: this keeps the tree view a flat list.
int CReportModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int CReportModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CReportModel::data(const QModelIndex& index, int role) const
{
    if (m_rows == nullptr || !index.isValid() || index.row() >= m_count)
        return {};
    // The tooltip is the whole text, for a cell too narrow to show it.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return SjisToQString(m_rows->CellText(RowAt(index.row()), index.column()));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Alignment(index.column()));
    if (role == Qt::BackgroundRole) {
        // QColor ignores the top byte of a QRgb, so 0xFFFF00 gives an opaque yellow without an
        // alpha value.
        if (const std::optional<std::uint32_t> colour = m_rows->CellBackground(RowAt(index.row()), index.column()))
            return QColor(static_cast<QRgb>(*colour));
    }
    return {};
}

QVariant CReportModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[static_cast<std::size_t>(section)].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Alignment(section));
    return {};
}

// Cells and header both ask here, so a caption stands on the same side as its values. A column out
// of range aligns left.
Qt::Alignment CReportModel::Alignment(int column) const
{
    const bool right = column >= 0 && column < columnCount() && m_columns[static_cast<std::size_t>(column)].alignRight;
    return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// An empty map means the source's own order, where position and row are the same number. The range
// check comes first, because the map of a sorted list without rows is empty too.
int CReportModel::RowAt(int position) const
{
    if (position < 0 || position >= m_count)
        return -1;
    return m_order.empty() ? position : m_order[static_cast<std::size_t>(position)];
}

int CReportModel::PositionOf(int row) const
{
    if (row < 0 || row >= m_count)
        return -1;
    return m_positions.empty() ? row : m_positions[static_cast<std::size_t>(row)];
}

void CReportModel::SetRows(const IReportRows* rows)
{
    beginResetModel();
    m_rows = rows;
    // The sort is dropped before Order runs, so that Order leaves both maps empty and the new rows
    // appear in their source's order.
    m_sortColumn = -1;
    m_bDescending = false;
    Order();
    endResetModel();
}

// Keeps the sort column and direction, so new texts are sorted again the same way. The reset makes
// the view drop its selection, as old positions may now name other rows.
void CReportModel::Reload()
{
    beginResetModel();
    Order();
    endResetModel();
}

// Column -1 goes back to the source's order. This is a layout change and not a reset, so the view
// keeps its persistent indexes, provided they are moved to the new positions here.
void CReportModel::Sort(int column, bool descending)
{
    if (column < -1 || column >= columnCount())
        return;
    // The selection and the current row follow their source rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(before.size()));
    // The source rows must be read before Order replaces the maps; afterwards the old positions
    // could no longer be translated. If row 1 stood at position 1 and the sort moves it to
    // position 2, its index goes from 1 to 2 and the selection with it.
    for (const QModelIndex& index : before)
        rows.push_back(RowAt(index.row()));
    m_sortColumn = column;
    m_bDescending = descending;
    Order();
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.push_back(index(PositionOf(rows[static_cast<std::size_t>(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CReportModel::Order()
{
    // The count is kept until the next call, so that the range checks and the sizes of the maps
    // agree. A negative count is taken as 0.
    m_count = m_rows != nullptr ? std::max(0, m_rows->RowCount()) : 0;
    m_order.clear();
    m_positions.clear();
    if (m_sortColumn < 0 || m_rows == nullptr)
        return;
    m_order.resize(static_cast<std::size_t>(m_count));
    std::iota(m_order.begin(), m_order.end(), 0);
    // Stable: rows that compare equal keep the source's order either way.
    const IReportRows& rows = *m_rows;
    const int column = m_sortColumn;
    const bool descending = m_bDescending;
    // A column with its own order is compared by CompareRows. Others are compared by the bytes of
    // their texts, which puts "10" before "9", so a column of numbers needs its own order.
    if (rows.HasOwnOrder(column)) {
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const int order = rows.CompareRows(column, a, b);
            return descending ? order > 0 : order < 0;
        });
    } else {
        // Each cell's text once, not once per comparison.
        std::vector<std::string> texts(static_cast<std::size_t>(m_count));
        for (int row = 0; row < m_count; ++row)
            texts[static_cast<std::size_t>(row)] = rows.CellText(row, column);
        std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
            const std::string& x = texts[static_cast<std::size_t>(a)];
            const std::string& y = texts[static_cast<std::size_t>(b)];
            // Descending swaps the operands instead of reversing the result, which keeps equal
            // rows in source order: the texts "a", "b", "a" give the rows 1, 0, 2.
            return descending ? y < x : x < y;
        });
    }
    // Inverts m_order. The texts "b", "c", "a" sorted ascending give m_order {2, 0, 1} and
    // m_positions {1, 2, 0}: row 2 stands at position 0, row 0 at position 1.
    m_positions.resize(m_order.size());
    for (std::size_t position = 0; position < m_order.size(); ++position)
        m_positions[static_cast<std::size_t>(m_order[position])] = static_cast<int>(position);
}

// --- CReportList ---

CReportModel* CReportList::Model() const
{
    return ModelAs<CReportModel>();
}

void CReportList::SetRows(const IReportRows* rows)
{
    if (CReportModel* model = Model()) {
        Quietly([&] {
            model->SetRows(rows);
            // Section -1 takes the arrow away, matching the sort that the model has just dropped.
            View()->header()->setSortIndicator(-1, Qt::AscendingOrder);
        });
    }
}

void CReportList::RowsChanged()
{
    if (CReportModel* model = Model())
        Quietly([&] { model->Reload(); });
}

int CReportList::GetRowCount() const
{
    CReportModel* model = Model();
    return model != nullptr ? model->rowCount() : 0;
}

int CReportList::GetColumnCount() const
{
    CReportModel* model = Model();
    return model != nullptr ? model->columnCount() : 0;
}

int CReportList::GetSelectedRow() const
{
    QTreeView* view = View();
    CReportModel* model = Model();
    if (view == nullptr || model == nullptr)
        return -1;
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    // The view knows only positions, so the selected one is translated to its source row.
    return selected.isEmpty() ? -1 : model->RowAt(selected.front().row());
}

void CReportList::SelectRow(int row)
{
    QTreeView* view = View();
    CReportModel* model = Model();
    if (view == nullptr || model == nullptr)
        return;
    Quietly([&] {
        const int position = model->PositionOf(row);
        // A row outside the list counts like -1: the selection and the current index are both
        // cleared.
        if (position < 0) {
            view->selectionModel()->clear();
        } else {
            const QModelIndex index = model->index(position, 0);
            view->selectionModel()->setCurrentIndex(index,
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            view->scrollTo(index);
        }
    });
}

int CReportList::RowAtPosition(int position) const
{
    CReportModel* model = Model();
    return model != nullptr ? model->RowAt(position) : -1;
}

int CReportList::PositionOfRow(int row) const
{
    CReportModel* model = Model();
    return model != nullptr ? model->PositionOf(row) : -1;
}

std::string CReportList::GetCellText(int row, int column) const
{
    CReportModel* model = Model();
    const IReportRows* rows = model != nullptr ? model->Rows() : nullptr;
    // The row is a source row, so it goes to the source without the maps, whatever the sort.
    if (rows == nullptr || row < 0 || row >= model->rowCount() || column < 0 || column >= model->columnCount())
        return {};
    return rows->CellText(row, column);
}

int CReportList::GetSortColumn() const
{
    CReportModel* model = Model();
    return model != nullptr ? model->SortColumn() : -1;
}

bool CReportList::IsSortDescending() const
{
    CReportModel* model = Model();
    return model != nullptr && model->IsDescending();
}

void CReportList::SortByColumn(int column, bool descending)
{
    QTreeView* view = View();
    CReportModel* model = Model();
    if (view == nullptr || model == nullptr || column < -1 || column >= model->columnCount())
        return;
    // Sorting moves the current row to another position, so the view scrolls after it below. With
    // column -1 the arrow disappears as well.
    model->Sort(column, descending);
    view->header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (const QModelIndex current = view->currentIndex(); current.isValid())
        view->scrollTo(current);
}

void CReportList::ClickHeader(int column)
{
    QTreeView* view = View();
    if (view == nullptr || !view->isEnabled())
        return;
    // Only a click on the column already sorted ascending sorts descending. Three clicks on column
    // 2 give ascending, descending, ascending; a click on column 0 then starts ascending again.
    SortByColumn(column, column == GetSortColumn() && !IsSortDescending());
}

// Unlike SelectRow, this does not run inside Quietly, because it stands for the user's own click.
// A disabled view or a position outside the list changes nothing, not even the focus.
void CReportList::ClickPosition(int position)
{
    QTreeView* view = View();
    CReportModel* model = Model();
    if (view == nullptr || model == nullptr || !view->isEnabled() || position < 0 || position >= model->rowCount())
        return;
    view->setFocus(Qt::MouseFocusReason);
    view->selectionModel()->setCurrentIndex(model->index(position, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CReportList::DoubleClickPosition(int position)
{
    ClickPosition(position);
    QTreeView* view = View();
    if (view != nullptr && view->isEnabled() && GetSelectedRow() == RowAtPosition(position) && position >= 0)
        Notify(NM_ACTIVATE);
}

// Sets up the view of a report list of the given columns; the dialog places
// it and hears its notifications through notify.
QTreeView* CReportList::MakeView(QWidget* parent, std::vector<ItemColumn> columns, const std::vector<int>& widths,
                                 std::function<void(UINT)> notify)
{
    QTreeView* view =
        MakeItemView(parent, new CReportModel(std::move(columns), nullptr), widths, false, std::move(notify));
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QHeaderView* header = view->header();
    // Without clickable sections the header sends no sectionClicked, and ClickHeader would not
    // run.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // The connection ends with the view, its context object, but the lambda uses this control, so
    // it is also handed to CutAtTeardown.
    CutAtTeardown(
        QObject::connect(header, &QHeaderView::sectionClicked, view, [this](int column) { ClickHeader(column); }));
    return view;
}
