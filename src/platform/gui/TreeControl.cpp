/*
 * Shows a tree whose nodes come from a source on demand, and lets a dialog address them by key.
 * The model keeps the nodes supplied so far in one growing vector; a node's position there is its
 * id, which each model index carries and which the key map leads to. Children are appended the
 * first time a node is opened, so ids and rows stay as they are until a new source is set. The
 * control's methods turn a key into an index first, and a key not supplied yet ends in false or an
 * empty answer.
 */
#include "TreeControl.h"

#include "ActivatingTreeView.h"
#include "SjisText.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTreeView>

#include <unordered_map>

// The nodes supplied so far, each once, with its parent and its children;
// a node's children are fetched when the view first opens it.
class CTreeModel : public QAbstractItemModel, public IItemSourceModel {
public:
    CTreeModel(std::vector<ItemColumn> columns, QObject* parent)
        : QAbstractItemModel(parent), m_columns(std::move(columns))
    {
        // Creates the root entry, which Id() falls back to for an invalid index; without it the
        // first rowCount call would read past an empty vector.
        Clear();
    }

    void SetNodes(const ITreeNodes* nodes)
    {
        beginResetModel();
        // Clear also drops the source, so the new one is stored after it.
        Clear();
        m_source = nodes;
        if (nodes != nullptr)
            Append(0, nodes->RootNodes());
        // The root has no key to ask children for. Marked as fetched, it answers hasChildren from
        // its list, which is empty for a null source.
        m_nodes[0].fetched = true;
        endResetModel();
    }

    // The nodes shown are the model's own copies and stay: the view, whose
    // signals are blocked once its dialog's window is gone, may still lay
    // them out. Only the source goes, so no node is asked for again.
    void LetGoOfSource() override { m_source = nullptr; }

    // The model index of a node supplied, invalid for the root or an unknown key.
    QModelIndex IndexOfKey(std::uint64_t key) const
    {
        // Ids in the map start at 1, as the root is never entered there, so a known key always
        // gives a valid index.
        auto found = m_byKey.find(key);
        return found != m_byKey.end() ? IndexOfNode(found->second) : QModelIndex();
    }

    const TreeNode* NodeAt(const QModelIndex& index) const
    {
        return index.isValid() ? &m_nodes[Id(index)].node : nullptr;
    }

    std::vector<std::uint64_t> ChildKeys(const QModelIndex& parent) const
    {
        std::vector<std::uint64_t> keys;
        // Lists what has been supplied and asks the source for nothing: an unopened node gives an
        // empty list.
        for (std::size_t child : m_nodes[Id(parent)].children)
            keys.push_back(m_nodes[child].node.key);
        return keys;
    }

    // --- QAbstractItemModel ---
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        const Node& node = m_nodes[Id(parent)];
        if (row < 0 || static_cast<std::size_t>(row) >= node.children.size() || column < 0 || column >= columnCount())
            return {};
        // All columns of a row carry the same id, so any cell leads back to its node.
        return createIndex(row, column, static_cast<quintptr>(node.children[static_cast<std::size_t>(row)]));
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        if (!child.isValid())
            return {};
        return IndexOfNode(m_nodes[Id(child)].parent);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // Only the cell in column 0 has children, as Qt's tree views expect; parent() accordingly
        // returns indexes in column 0.
        if (parent.column() > 0)
            return 0;
        return static_cast<int>(m_nodes[Id(parent)].children.size());
    }

    int columnCount(const QModelIndex& = {}) const override
    {
        // Without a second column the tree has a single one, even when no columns were declared,
        // and the count text is then shown behind the node's text.
        return m_columns.size() >= 2 ? static_cast<int>(m_columns.size()) : 1;
    }

    bool hasChildren(const QModelIndex& parent = {}) const override
    {
        if (parent.column() > 0)
            return false;
        const Node& node = m_nodes[Id(parent)];
        // Before the first opening the source's own hint decides whether the node can be opened;
        // afterwards the real list does, so a node that promised children and had none stops
        // claiming them.
        return node.fetched ? !node.children.empty() : node.node.hasChildren;
    }

    bool canFetchMore(const QModelIndex& parent) const override
    {
        const Node& node = m_nodes[Id(parent)];
        return m_source != nullptr && !node.fetched && node.node.hasChildren;
    }

    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent))
            return;
        // Keeps the id and no reference to the node, because Append grows the vector and may move
        // its elements.
        const std::size_t id = Id(parent);
        // Marked before the source is asked, so that a node with an empty answer is not asked for
        // again.
        m_nodes[id].fetched = true;
        std::vector<TreeNode> children = m_source->ChildNodes(m_nodes[id].node.key);
        if (children.empty())
            return;
        // Qt wants the range announced before the rows exist. They start at 0, as a node not yet
        // fetched has no children: three of them are announced as rows 0 to 2.
        beginInsertRows(parent, 0, static_cast<int>(children.size()) - 1);
        Append(id, std::move(children));
        endInsertRows();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const TreeNode* node = NodeAt(index);
        if (node == nullptr)
            return {};
        // The tooltip is the whole text, for a column too narrow to show it.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            if (index.column() == 0) {
                // In the one-column form a text "A" with count "3" shows as "A 3"; an empty count
                // adds no trailing space.
                if (columnCount() == 1 && !node->countText.empty())
                    return SjisToQString(node->text + " " + node->countText);
                return SjisToQString(node->text);
            }
            if (index.column() == 1)
                return SjisToQString(node->countText);
            // Columns 0 and 1 are the text and the count, so column 2 reads moreCells[0] and
            // column 3 moreCells[1]. A node with fewer cells leaves the rest blank.
            const auto more = static_cast<std::size_t>(index.column() - 2);
            return more < node->moreCells.size() ? SjisToQString(node->moreCells[more]) : QVariant();
        }
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Alignment(index.column()));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || static_cast<std::size_t>(section) >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_columns[static_cast<std::size_t>(section)].caption;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Alignment(section));
        return {};
    }

private:
    struct Node {
        TreeNode node;
        std::size_t parent = 0;
        // Stored so that parent() can build an index without searching the parent's list; it holds
        // because children are only ever appended.
        int row = 0;  // among its parent's children
        std::vector<std::size_t> children;
        bool fetched = false;
    };

    static std::size_t Id(const QModelIndex& index) { return index.isValid() ? index.internalId() : 0; }

    QModelIndex IndexOfNode(std::size_t id) const
    {
        // The invisible root has to be an invalid index, which is how Qt names the top level.
        return id == 0 ? QModelIndex() : createIndex(m_nodes[id].row, 0, static_cast<quintptr>(id));
    }

    Qt::Alignment Alignment(int column) const
    {
        // Column 0 stays on the left whatever its declaration says, as does a column that was not
        // declared.
        const bool right = column > 0 && static_cast<std::size_t>(column) < m_columns.size() &&
                           m_columns[static_cast<std::size_t>(column)].alignRight;
        return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

    void Clear()
    {
        m_nodes.assign(1, Node{});  // node 0 is the invisible root
        m_byKey.clear();
        m_source = nullptr;
    }

    void Append(std::size_t parent, std::vector<TreeNode> nodes)
    {
        for (TreeNode& node : nodes) {
            const std::size_t id = m_nodes.size();
            // The key is read before the node is moved from below. For a key supplied twice,
            // emplace keeps the first node, so lookups never reach the second.
            m_byKey.emplace(node.key, id);
            const int row = static_cast<int>(m_nodes[parent].children.size());
            m_nodes.push_back(Node{std::move(node), parent, row, {}, false});
            m_nodes[parent].children.push_back(id);
        }
    }

    std::vector<ItemColumn> m_columns;
    const ITreeNodes* m_source = nullptr;
    std::vector<Node> m_nodes;
    std::unordered_map<std::uint64_t, std::size_t> m_byKey;
};

CTreeModel* CTreeControl::Model() const
{
    return ModelAs<CTreeModel>();
}

void CTreeControl::SetNodes(const ITreeNodes* nodes)
{
    if (CTreeModel* model = Model())
        Quietly([&] { model->SetNodes(nodes); });
}

std::optional<std::uint64_t> CTreeControl::GetSelectedKey() const
{
    QTreeView* view = View();
    CTreeModel* model = Model();
    if (view == nullptr || model == nullptr)
        return std::nullopt;
    // Selections are made by whole rows, so the first selected row is the node.
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return std::nullopt;
    return model->NodeAt(selected.front())->key;
}

bool CTreeControl::SelectNode(std::uint64_t key)
{
    QTreeView* view = View();
    CTreeModel* model = Model();
    const QModelIndex index = model != nullptr ? model->IndexOfKey(key) : QModelIndex();
    if (!index.isValid())
        return false;
    // Run inside Quietly because this selection is the program's and not the user's; ClickNode
    // makes the same selection without it, so that the dialog hears of it.
    Quietly([&] {
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // QTreeView opens collapsed ancestors when it scrolls to an index, so a node in a closed
        // branch comes into view too.
        view->scrollTo(index);
    });
    return true;
}

bool CTreeControl::Expand(std::uint64_t key, bool expand)
{
    QTreeView* view = View();
    CTreeModel* model = Model();
    const QModelIndex index = model != nullptr ? model->IndexOfKey(key) : QModelIndex();
    if (!index.isValid())
        return false;
    if (expand && model->canFetchMore(index))
        model->fetchMore(index);  // the view asks only once it lays the node out
    view->setExpanded(index, expand);
    return true;
}

bool CTreeControl::IsExpanded(std::uint64_t key) const
{
    QTreeView* view = View();
    CTreeModel* model = Model();
    const QModelIndex index = model != nullptr ? model->IndexOfKey(key) : QModelIndex();
    return index.isValid() && view->isExpanded(index);
}

std::vector<std::uint64_t> CTreeControl::ChildKeys(std::optional<std::uint64_t> parent) const
{
    CTreeModel* model = Model();
    if (model == nullptr)
        return {};
    QModelIndex index;
    if (parent) {
        index = model->IndexOfKey(*parent);
        // Must return here: an invalid index means the root to the model, so an unknown key would
        // otherwise list the top nodes.
        if (!index.isValid())
            return {};
    }
    return model->ChildKeys(index);
}

std::string CTreeControl::GetNodeText(std::uint64_t key) const
{
    CTreeModel* model = Model();
    const TreeNode* node = model != nullptr ? model->NodeAt(model->IndexOfKey(key)) : nullptr;
    return node != nullptr ? node->text : std::string();
}

std::string CTreeControl::GetCellText(std::uint64_t key, int column) const
{
    CTreeModel* model = Model();
    const TreeNode* node = model != nullptr ? model->NodeAt(model->IndexOfKey(key)) : nullptr;
    // A negative column is refused first, as the subtraction below would wrap to a huge index. The
    // columns the view shows do not matter here: the node's data answers.
    if (node == nullptr || column < 0)
        return {};
    if (column == 0)
        return node->text;
    if (column == 1)
        return node->countText;
    const auto more = static_cast<std::size_t>(column - 2);
    return more < node->moreCells.size() ? node->moreCells[more] : std::string();
}

void CTreeControl::ExpandAll(std::uint64_t key)
{
    QTreeView* view = View();
    CTreeModel* model = Model();
    const QModelIndex top = model != nullptr ? model->IndexOfKey(key) : QModelIndex();
    if (!top.isValid())
        return;
    // Depth first with a stack of its own: a family may run thousands of
    // generations deep. The view lays out nested rows by recursion, so the
    // opening stops kMaxExpandDepth levels below; deeper nodes open by hand.
    constexpr int kMaxExpandDepth = 512;
    std::vector<std::pair<QModelIndex, int>> pending{{top, 0}};
    while (!pending.empty()) {
        // Copied before pop_back destroys the entry. Waiting indexes stay usable while other nodes
        // are fetched, since fetching appends and changes no id or row.
        const auto [index, depth] = pending.back();
        pending.pop_back();
        // The top node has depth 0, so levels 0 to 511 are opened; a node at depth 512 is neither
        // fetched nor opened.
        if (depth >= kMaxExpandDepth)
            continue;
        if (model->canFetchMore(index))
            model->fetchMore(index);
        const int rows = model->rowCount(index);
        if (rows == 0)
            continue;
        view->setExpanded(index, true);
        // Pushed from the last row to the first, so that the stack gives back row 0 first and the
        // branches open from top to bottom.
        for (int row = rows - 1; row >= 0; --row)
            pending.emplace_back(model->index(row, 0, index), depth + 1);
    }
}

std::string CTreeControl::GetCountText(std::uint64_t key) const
{
    CTreeModel* model = Model();
    const TreeNode* node = model != nullptr ? model->NodeAt(model->IndexOfKey(key)) : nullptr;
    return node != nullptr ? node->countText : std::string();
}

void CTreeControl::ClickNode(std::uint64_t key)
{
    QTreeView* view = View();
    CTreeModel* model = Model();
    const QModelIndex index = model != nullptr ? model->IndexOfKey(key) : QModelIndex();
    if (!index.isValid() || !view->isEnabled())
        return;
    view->setFocus(Qt::MouseFocusReason);
    view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CTreeControl::DoubleClickNode(std::uint64_t key)
{
    ClickNode(key);
    // A key that is not in the tree cannot be the selected one, so it sends nothing.
    if (GetSelectedKey() == key)
        Notify(NM_ACTIVATE);
}

QTreeView* CTreeControl::MakeView(QWidget* parent, std::vector<ItemColumn> columns, const std::vector<int>& widths,
                                  std::function<void(UINT)> notify)
{
    // Worked out before columns is moved into the model, after which it could no longer be relied
    // on.
    const bool header = !columns.empty();
    QTreeView* view =
        MakeItemView(parent, new CTreeModel(std::move(columns), nullptr), widths, !header, std::move(notify));
    view->setHeaderHidden(!header);
    view->setExpandsOnDoubleClick(false);  // a double click is the dialog's command
    // "*" opens every level below the selected node.
    static_cast<CActivatingTreeView*>(view)->onExpandAll = [this] {
        // With nothing selected the key does nothing.
        if (const std::optional<std::uint64_t> key = GetSelectedKey())
            ExpandAll(*key);
    };
    return view;
}
