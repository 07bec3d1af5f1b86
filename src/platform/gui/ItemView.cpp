/*
 * Supplies a tree view that reports activation by key or double click, and the base control that
 * relays it to the dialog. MakeItemView joins view, model and notify function; selection changes
 * and activations then pass through Notify, which Quietly silences. As the widget may outlive the
 * control, the destructor cuts connections and callbacks before the model drops its source.
 */
#include "ItemView.h"

#include "ActivatingTreeView.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

// --- CActivatingTreeView ---

void CActivatingTreeView::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && currentIndex().isValid() && onActivate) {
        event->accept();
        onActivate();
        return;
    }
    if (event->key() == Qt::Key_Asterisk && currentIndex().isValid() && onExpandAll) {
        event->accept();
        onExpandAll();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void CActivatingTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || event->button() != Qt::LeftButton || !onActivate) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    // The row becomes current before the callback, so a handler that asks for the current row gets
    // the one that was hit. The base class is not called, so a double click here does not also
    // expand or collapse the node.
    setCurrentIndex(index);
    event->accept();
    onActivate();
}

// --- CItemView ---

CItemView::~CItemView()
{
    // The widget, if it still lives, is deleted later with its dialog's window;
    // until then it must find an empty model, not the freed source.
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    if (auto* view = dynamic_cast<CActivatingTreeView*>(m_view.data())) {
        view->onActivate = nullptr;
        view->onExpandAll = nullptr;
    }
    if (auto* model = dynamic_cast<IItemSourceModel*>(m_model.data()))
        model->LetGoOfSource();
}

QTreeView* CItemView::View() const
{
    return qobject_cast<QTreeView*>(m_pWidget.data());
}

QTreeView* CItemView::MakeItemView(QWidget* parent, QAbstractItemModel* model, const std::vector<int>& widths,
                                   bool stretchLastColumn, std::function<void(UINT)> notify)
{
    auto* view = new CActivatingTreeView(parent);
    // As its child, the model is deleted with the view; the QPointers then turn null.
    model->setParent(view);
    view->setModel(model);
    m_view = view;
    m_model = model;
    view->setUniformRowHeights(true);  // rows are laid out without asking for their text
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setSectionsMovable(false);
    view->header()->setStretchLastSection(stretchLastColumn);
    for (std::size_t i = 0; i < widths.size(); ++i)
        view->header()->resizeSection(static_cast<int>(i), widths[i]);
    m_notify = std::move(notify);
    // Needs setModel first, which creates the selection model. The connection's context is the
    // view while the lambda uses the control, so the destructor must cut it.
    CutAtTeardown(QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view,
                                   [this] { Notify(NM_SELCHANGE); }));
    view->onActivate = [this] { Notify(NM_ACTIVATE); };
    return view;
}

void CItemView::CutAtTeardown(QMetaObject::Connection connection)
{
    m_connections.push_back(std::move(connection));
}

void CItemView::Notify(UINT code)
{
    if (!m_bQuiet && m_notify)
        m_notify(code);
}

void CItemView::Quietly(const std::function<void()>& change)
{
    // Restoring the former value instead of false lets calls nest: after an inner call the outer
    // one is still quiet.
    const bool was = m_bQuiet;
    m_bQuiet = true;
    change();
    m_bQuiet = was;
}
