// CItemView: what the report list and the tree control share: a Qt tree view
// over a model of ours whose rows come from a source the dialog owns, the
// dialog's notifications (NM_SELCHANGE, NM_ACTIVATE) with the program's own
// changes kept quiet, and the teardown. It does not know rows or nodes; the
// controls built on it do.
//
// The source outlives neither the dialog nor the control, but the Qt view
// may: a closed dialog's widgets are deleted later, and a layout pending then
// would read the freed rows. So the model, not the widget, is what the
// control keeps, and it lets go of the source when the control goes, whether
// or not the widget is still attached.
#pragma once

#include "Wnd.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAbstractItemModel;
class QTreeView;

// A column of a list or a tree: its caption and whether its texts are aligned right.
struct ItemColumn {
    QString caption;
    bool alignRight = false;
};

// A model of an item view, reading a source it does not own.
class IItemSourceModel {
public:
    virtual ~IItemSourceModel() = default;
    // Forgets the source; nothing is read from it afterwards. The view may
    // no longer hear the model's signals, so what it was told stays valid to
    // ask for (an index beyond the rows gives nothing).
    virtual void LetGoOfSource() = 0;
};

class CItemView : public CWnd {
public:
    ~CItemView() override;

    // The Qt view, null before creation and once the dialog's window is gone.
    QTreeView* View() const;

protected:
    CItemView() = default;

    // Makes the Qt view over the model (which it takes, and which must be an
    // IItemSourceModel): single selection of whole rows, no editing, the
    // columns' widths (the last one stretched to the view's width or not),
    // and the notifications to the dialog.
    QTreeView* MakeItemView(QWidget* parent, QAbstractItemModel* model, const std::vector<int>& widths,
                            bool stretchLastColumn, std::function<void(UINT code)> notify);
    // A connection to this control from a signal of its view, cut when the
    // control goes (the view may live a little longer).
    void CutAtTeardown(QMetaObject::Connection connection);

    // The model while the view is attached, else null.
    template <class Model>
    Model* ModelAs() const
    {
        return View() != nullptr ? dynamic_cast<Model*>(m_model.data()) : nullptr;
    }

    // To the dialog, unless the change is the program's own (inside Quietly).
    void Notify(UINT code);
    void Quietly(const std::function<void()>& change);

private:
    QPointer<QTreeView> m_view;  // kept past a detach, to be cut off at teardown
    QPointer<QAbstractItemModel> m_model;
    std::vector<QMetaObject::Connection> m_connections;
    std::function<void(UINT code)> m_notify;
    bool m_bQuiet = false;
};
