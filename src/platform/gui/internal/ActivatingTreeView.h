// The Qt view under the report list and the tree: Enter on the current row
// and a double click on a row activate it (the dialog's command) instead of
// pressing the dialog's default button or opening the node.
#pragma once

#include <QTreeView>

#include <functional>

class CActivatingTreeView : public QTreeView {
public:
    using QTreeView::QTreeView;

    std::function<void()> onActivate;
    // "*" on the current row: opens every level below it (the tree).
    std::function<void()> onExpandAll;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
