// The report list and the tree as a dialog declares them: 100,000 rows that
// are read only as they are shown, sorting by a header click and back the
// other way, the keyboard, and Enter and the double click as the dialog's
// command; a tree whose children are asked for when a node is first opened.
#include "Dialog.h"
#include "ModalRecorder.h"
#include "QtPrinters.h"
#include "ReportList.h"
#include "ShiftJis.h"
#include "TreeControl.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

constexpr int IDC_REPORT = 10;
constexpr int IDC_TREE = 11;
constexpr int kRows = 100'000;

constexpr ReportColumn kColumns[] = {
    {"馬名", 60},
    {"番号", 30, true},
    {"年", 24, true},
};
constexpr ReportColumn kTreeColumns[] = {
    {"系統", 60},
    {"頭数", 30, true},
};

// The report comes first and is the first tab stop, so it has the focus when the dialog opens. The
// default OK button is there to show which Enter presses get past the controls.
constexpr DialogControl kControls[] = {
    {.id = IDC_REPORT, .kind = ControlKind::reportList, .style = WS_BORDER | WS_TABSTOP | WS_VSCROLL,
     .x = 4, .y = 4, .cx = 130, .cy = 100, .columns = kColumns},
    {.id = IDC_TREE, .kind = ControlKind::tree, .style = WS_BORDER | WS_TABSTOP,
     .x = 140, .y = 4, .cx = 100, .cy = 100, .columns = kTreeColumns},
    {IDOK, ControlKind::defPushButton, "OK", WS_TABSTOP, 4, 110, 40, 14},
};
constexpr DialogTemplate kTemplate{600, 0, 0, 250, 130, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   "一覧", "System", 10, kControls};

// Row r is named by a scramble of r, so that sorting by name moves every
// row; the number column sorts as numbers, the year column has many ties.
class NumberedRows : public IReportRows {
public:
    int RowCount() const override { return kRows; }
    // Counts the calls as well as answering them, which lets a test measure how many cells a paint
    // reads; textsAsked is mutable because the method is const.
    std::string CellText(int row, int column) const override
    {
        ++textsAsked;
        switch (column) {
        case 0: return "horse " + std::to_string(Scramble(row));
        case 1: return std::to_string(row);
        default: return std::to_string(1990 + row % 7);
        }
    }
    // Compared as text, "10" would come before "2". Claiming an order for column 1 sends its
    // comparisons to CompareRows, which can ignore the column since no other one claims an order.
    bool HasOwnOrder(int column) const override { return column == 1; }
    int CompareRows(int, int a, int b) const override { return a < b ? -1 : a > b ? 1 : 0; }
    // 7919 shares no factor with 100,000, so the scramble gives each row a different number from 0
    // to 99,999. Row 1 becomes 7919, and row 82,321 becomes 651,899,999 % 100,000 = 99,999.
    static int Scramble(int row) { return static_cast<int>((static_cast<long long>(row) * 7919) % kRows); }

    mutable int textsAsked = 0;
};

// A family tree of keys: node k has children 10k+1 .. 10k+3 down to keys
// above 1000, which have none.
class FamilyNodes : public ITreeNodes {
public:
    std::vector<TreeNode> RootNodes() const override { return {Node(1), Node(2)}; }
    std::vector<TreeNode> ChildNodes(std::uint64_t key) const override
    {
        ++asked[key];
        return {Node(key * 10 + 1), Node(key * 10 + 2), Node(key * 10 + 3)};
    }
    static TreeNode Node(std::uint64_t key)
    {
        return {key, "line " + std::to_string(key), std::to_string(key % 5) + *Utf8ToSjis("頭"), key < 1000, {}};
    }

    mutable std::map<std::uint64_t, int> asked;
};

class CListDialog : public CDialog {
public:
    CListDialog() : CDialog(kTemplate) {}

    NumberedRows m_rows;
    FamilyNodes m_nodes;
    int m_nSelChanges = 0;
    std::vector<int> m_activated;  // the selected source rows at each activation
    std::vector<std::uint64_t> m_treeActivated;
    int m_nOks = 0;

    CReportList& Report() const { return static_cast<CReportList&>(*GetDlgItem(IDC_REPORT)); }
    CTreeControl& Tree() const { return static_cast<CTreeControl&>(*GetDlgItem(IDC_TREE)); }

protected:
    BOOL OnInitDialog() override
    {
        Report().SetRows(&m_rows);
        Tree().SetNodes(&m_nodes);
        return CDialog::OnInitDialog();
    }
    // Counts without calling the base, so the dialog stays open and a test can check whether Enter
    // or a double click got through to the default button.
    void OnOK() override { ++m_nOks; }
    void OnSelChange() { ++m_nSelChanges; }
    void OnActivate() { m_activated.push_back(Report().GetSelectedRow()); }
    // 0 is logged when nothing is selected; it cannot be confused with a node, as the roots are 1
    // and 2 and a child's key is at least 10k + 1.
    void OnTreeActivate() { m_treeActivated.push_back(Tree().GetSelectedKey().value_or(0)); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListDialog, CDialog)
    ON_NM_SELCHANGE(IDC_REPORT, OnSelChange)
    ON_NM_ACTIVATE(IDC_REPORT, OnActivate)
    ON_NM_ACTIVATE(IDC_TREE, OnTreeActivate)
END_MESSAGE_MAP()

void PressKey(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

void DoubleClickAt(QAbstractItemView* view, const QModelIndex& index)
{
    const QPointF point = view->visualRect(index).center();
    const QPointF global = view->viewport()->mapToGlobal(point);
    // A press, a release and the double click itself, in the order Qt delivers them. They go to
    // the viewport, where an item view takes its mouse events, and the point is the cell's centre
    // in viewport coordinates. The release names the left button as its cause but no button as
    // still held.
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &release);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, point, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &dbl);
}

// Runs the dialog with the test's steps in it.
template <class Steps>
void RunDialog(CListDialog& dlg, Steps steps)
{
    // DoModal does not wait for a user here: the recorder's callback runs the steps while the
    // dialog exists and supplies IDCANCEL as the result. The recorder therefore has to live until
    // DoModal returns.
    ModalRecorder recorder([&](CDialog&) {
        steps();
        return IDCANCEL;
    });
    dlg.DoModal();
}

}  // namespace

TEST(ReportList, HundredThousandRowsAreReadOnlyAsTheyAreShown)
{
    CListDialog dlg;
    RunDialog(dlg, [&] {
        CReportList& list = dlg.Report();
        QTreeView* view = list.View();
        EXPECT_EQ(list.GetRowCount(), kRows);
        EXPECT_EQ(list.GetColumnCount(), 3);
        EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("馬名"));
        // Column widths in the template are dialog units, so the 30 of kColumns is mapped to
        // pixels before comparing.
        EXPECT_EQ(view->header()->sectionSize(1), dlg.MapDialogRect(CRect(0, 0, 30, 0)).Width());
        EXPECT_EQ(dlg.GetSafeHwnd()->focusWidget(), view) << "the first tab stop";

        // Reset so that reads made while the dialog was set up do not count. Reading everything
        // would take 300,000 cells, three for each row; the limit of 500 leaves room for a
        // screenful in differing fonts.
        dlg.m_rows.textsAsked = 0;
        dlg.GetSafeHwnd()->grab();
        EXPECT_GT(dlg.m_rows.textsAsked, 0);
        EXPECT_LT(dlg.m_rows.textsAsked, 500) << "only the rows on screen";
        EXPECT_EQ(view->indexAt(QPoint(4, 4)).row(), 0);

        dlg.m_rows.textsAsked = 0;
        list.SelectRow(kRows - 1);
        dlg.GetSafeHwnd()->grab();
        EXPECT_LT(dlg.m_rows.textsAsked, 500);
        // Nothing has been sorted yet, so position and source row are the same. For the last row,
        // 99,999 * 7919 % 100,000 gives "horse 92081".
        const QModelIndex last = view->model()->index(kRows - 1, 0);
        EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(last))) << "scrolled to the end";
        EXPECT_EQ(view->model()->data(last).toString(),
                  QStringLiteral("horse %1").arg(NumberedRows::Scramble(kRows - 1)));
        EXPECT_EQ(dlg.m_nSelChanges, 0) << "the program's own selection sends nothing";
    });
}

TEST(ReportList, HeaderClickSortsAndASecondClickSortsTheOtherWay)
{
    CListDialog dlg;
    RunDialog(dlg, [&] {
        CReportList& list = dlg.Report();
        QHeaderView* header = list.View()->header();
        list.ClickPosition(5);
        EXPECT_EQ(dlg.m_nSelChanges, 1);

        struct Case {
            int column;
            bool descending;
            int firstRow, lastRow;
        };
        // The scramble puts row 0 first by name ("horse 0") and gives
        // "horse 99999" to row 82321; the years tie, so the source order
        // stands within each year.
        const Case cases[] = {
            {0, false, 0, 82321},
            {0, true, 82321, 0},
            {1, false, 0, kRows - 1},
            {1, true, kRows - 1, 0},
            {2, false, 0, 0},
        };
        // The cases build on each other: a column new to the sort starts ascending, and a second
        // click on the same one turns it round.
        for (const Case& c : cases) {
            header->sectionClicked(c.column);  // as the header's own click sends it
            EXPECT_EQ(list.GetSortColumn(), c.column);
            EXPECT_EQ(list.IsSortDescending(), c.descending) << c.column;
            EXPECT_EQ(header->sortIndicatorSection(), c.column);
            EXPECT_EQ(header->sortIndicatorOrder(), c.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            EXPECT_EQ(list.RowAtPosition(0), c.firstRow) << c.column << c.descending;
            // The last place is checked for the columns without ties. Among the years it goes to
            // the last row of 1996, which is 99,994 and not an end of the source.
            if (c.column != 2) {
                EXPECT_EQ(list.RowAtPosition(kRows - 1), c.lastRow) << c.column << c.descending;
            }
            // The selection stays on its row wherever it now stands.
            EXPECT_EQ(list.GetSelectedRow(), 5);
            EXPECT_EQ(list.PositionOfRow(list.RowAtPosition(1234)), 1234);
        }
        // A real click on the header, as the mouse gives it: the number
        // column, ascending after the year; a second click, descending.
        dlg.GetSafeHwnd()->grab();
        for (bool descending : {false, true}) {
            // The middle of the section keeps the click clear of the edges, where a header starts
            // a resize instead. The year was sorted last, so the first click here sorts column 1
            // ascending.
            const QPoint middle(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
            const QPointF global = header->viewport()->mapToGlobal(QPointF(middle));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(middle), global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(header->viewport(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(middle), global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(header->viewport(), &release);
            EXPECT_EQ(list.GetSortColumn(), 1);
            EXPECT_EQ(list.IsSortDescending(), descending);
            EXPECT_EQ(header->sortIndicatorOrder(), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
            EXPECT_EQ(list.RowAtPosition(0), descending ? kRows - 1 : 0);
        }
        list.SortByColumn(2);

        // Sorted by year: every row of 1990 first, in the source's order.
        EXPECT_EQ(list.GetCellText(list.RowAtPosition(1), 2), "1990");
        // 1990 + row % 7 is 1990 for rows 0, 7, 14 and so on, so with ties kept in source order
        // the second place belongs to row 7.
        EXPECT_EQ(list.RowAtPosition(1), 7);
        EXPECT_EQ(list.GetCellText(list.RowAtPosition(kRows - 1), 2), "1996");
        const QModelIndex top = list.View()->model()->index(0, 1);
        EXPECT_EQ(list.View()->model()->data(top).toString(), QStringLiteral("0"));
        EXPECT_EQ(dlg.m_nSelChanges, 1) << "sorting is no new selection";
    });
}

TEST(ReportList, KeysMoveTheSelectionAndEnterOrADoubleClickIsTheCommand)
{
    CListDialog dlg;
    RunDialog(dlg, [&] {
        CReportList& list = dlg.Report();
        QTreeView* view = list.View();
        dlg.GetSafeHwnd()->grab();  // laid out, so a page has its height
        list.ClickHeader(1);
        list.ClickHeader(1);  // descending: position 0 is the last row
        list.ClickPosition(0);
        EXPECT_EQ(list.GetSelectedRow(), kRows - 1);
        // With the order reversed, position p holds row 99,999 - p, so moving down lowers the row
        // number.
        PressKey(view, Qt::Key_Down);
        EXPECT_EQ(list.GetSelectedRow(), kRows - 2);
        PressKey(view, Qt::Key_PageDown);
        const int afterPage = list.GetSelectedRow();
        // Bounds and not an exact row, since the length of a page depends on font and style.
        EXPECT_LT(afterPage, kRows - 3);
        EXPECT_GT(afterPage, kRows - 100);
        PressKey(view, Qt::Key_End);
        EXPECT_EQ(list.GetSelectedRow(), 0);
        PressKey(view, Qt::Key_Up);
        EXPECT_EQ(list.GetSelectedRow(), 1);
        // One for the click and one each for Down, Page Down, End and Up; the two header clicks
        // add none.
        EXPECT_EQ(dlg.m_nSelChanges, 5);

        PressKey(view, Qt::Key_Return);
        EXPECT_EQ(dlg.m_activated, std::vector<int>{1});
        EXPECT_EQ(dlg.m_nOks, 0) << "Enter on a row is the list's, not the default button's";
        PressKey(view, Qt::Key_Home);
        EXPECT_EQ(list.GetSelectedRow(), kRows - 1);

        DoubleClickAt(view, view->model()->index(2, 0));
        list.DoubleClickPosition(3);
        // Row 1 came from Enter; positions 2 and 3 hold rows 99,997 and 99,996, that is kRows - 3
        // and kRows - 4.
        EXPECT_EQ(dlg.m_activated, (std::vector<int>{1, kRows - 3, kRows - 4}));
        EXPECT_EQ(dlg.m_nOks, 0);
    });
}

TEST(ReportList, EnterWithoutARowGoesOnToTheDialogAndAnEmptySourceEmpties)
{
    CListDialog dlg;
    RunDialog(dlg, [&] {
        CReportList& list = dlg.Report();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // A new key event counts as accepted, so the flag is cleared first to see what the view
        // makes of it. event is called directly because sendEvent would pass an ignored key on to
        // the parent widgets; the cast is needed because event is public in QObject but protected
        // in the view classes.
        enter.setAccepted(false);
        static_cast<QObject*>(list.View())->event(&enter);
        EXPECT_FALSE(enter.isAccepted()) << "left to the default button";
        EXPECT_TRUE(dlg.m_activated.empty());
        list.SetRows(nullptr);
        EXPECT_EQ(list.GetRowCount(), 0);
        EXPECT_EQ(list.GetSelectedRow(), -1);
        // Position 0 no longer exists, so the click has to be ignored, and the text of a missing
        // cell is empty.
        list.ClickPosition(0);
        EXPECT_EQ(list.GetSelectedRow(), -1);
        EXPECT_EQ(list.GetCellText(0, 0), "");
    });
}

TEST(TreeControl, ChildrenAreAskedForOnceWhenANodeIsFirstOpened)
{
    CListDialog dlg;
    RunDialog(dlg, [&] {
        CTreeControl& tree = dlg.Tree();
        QTreeView* view = tree.View();
        dlg.GetSafeHwnd()->grab();
        EXPECT_EQ(tree.ChildKeys(), (std::vector<std::uint64_t>{1, 2}));
        EXPECT_TRUE(dlg.m_nodes.asked.empty()) << "nothing opened yet";
        EXPECT_EQ(tree.GetNodeText(2), "line 2");
        EXPECT_EQ(view->model()->data(view->model()->index(1, 1)).toString(), QStringLiteral("2頭"));
        EXPECT_TRUE(view->model()->hasChildren(view->model()->index(0, 0)));

        // The keyboard: Down to the second node, Right opens it.
        tree.ClickNode(1);
        PressKey(view, Qt::Key_Down);
        EXPECT_EQ(tree.GetSelectedKey(), 2u);
        PressKey(view, Qt::Key_Right);
        EXPECT_TRUE(tree.IsExpanded(2));
        EXPECT_EQ(tree.ChildKeys(2), (std::vector<std::uint64_t>{21, 22, 23}));
        PressKey(view, Qt::Key_Down);
        EXPECT_EQ(tree.GetSelectedKey(), 21u);
        // One call for node 2 and none for node 1, which was shown as having children from its
        // flag alone.
        EXPECT_EQ(dlg.m_nodes.asked, (std::map<std::uint64_t, int>{{2, 1}}));

        // Closed and opened again: the children are not asked for again.
        EXPECT_TRUE(tree.Expand(2, false));
        EXPECT_FALSE(tree.IsExpanded(2));
        EXPECT_TRUE(tree.Expand(2));
        EXPECT_TRUE(tree.Expand(21));
        EXPECT_EQ(dlg.m_nodes.asked, (std::map<std::uint64_t, int>{{2, 1}, {21, 1}}));
        EXPECT_FALSE(tree.Expand(999)) << "a key not in the tree";

        // Enter and a double click are the dialog's command; a double click
        // does not open or close the node.
        EXPECT_TRUE(tree.SelectNode(212));
        PressKey(view, Qt::Key_Return);
        DoubleClickAt(view, view->model()->index(0, 0));
        // Qt's tree view opens a node on a double click unless told otherwise, so this guards a
        // setting that is easy to lose.
        EXPECT_FALSE(tree.IsExpanded(1));
        tree.DoubleClickNode(23);
        EXPECT_EQ(dlg.m_treeActivated, (std::vector<std::uint64_t>{212, 1, 23}));
        EXPECT_EQ(dlg.m_nOks, 0);
    });
}

// A closed dialog's widgets are deleted later, after the dialog object and the
// rows it owns are gone; until then a layout or a paint pending must read
// nothing freed: the list has no rows, the tree only its own copies.
TEST(ItemView, WidgetsOutlivingTheirDialogReadNoneOfItsRows)
{
    QPointer<QTreeView> report;
    QPointer<QTreeView> tree;
    {
        CListDialog dlg;
        RunDialog(dlg, [&] {
            report = dlg.Report().View();
            tree = dlg.Tree().View();
            ASSERT_EQ(report->model()->rowCount(), kRows);
            dlg.Tree().Expand(1);
        });
    }
    ASSERT_TRUE(report && tree) << "the widgets go only with the next deferred delete";
    EXPECT_EQ(report->model()->rowCount(), 0);
    EXPECT_EQ(report->model()->data(report->model()->index(5, 0)), QVariant()) << "a row the view was told of";
    // The tree keeps the nodes it was given, its own copies, and asks the
    // source for no more.
    const QModelIndex unopened = tree->model()->index(1, 0);
    EXPECT_EQ(tree->model()->data(unopened).toString(), QStringLiteral("line 2"));
    EXPECT_FALSE(tree->model()->canFetchMore(unopened));
    tree->expand(unopened);
    report->doItemsLayout();
    tree->doItemsLayout();
    report->grab();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(report) << "deleted with the dialog's window";
}
