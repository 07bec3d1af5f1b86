// CTreeControl: expandable nodes as a dialog declares them (ControlKind::tree),
// supplied by the dialog's ITreeNodes: the top nodes when the source is set,
// a node's children the first time it is opened, never again. Each node shows
// its text and the source's count text (in a column of its own when the
// template gives two columns, else after the text). The keyboard moves and
// opens nodes (arrows, + and -); the dialog hears NM_SELCHANGE when the user
// moves the selection and NM_ACTIVATE on a double click or Enter on a node.
// Nodes are named by the source's keys, which are unique within a tree.
#pragma once

#include "ItemView.h"
#include "ReportRows.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CTreeModel;

class CTreeControl : public CItemView {
public:
    // The source is not owned and must outlive the control or be replaced;
    // null empties the tree.
    void SetNodes(const ITreeNodes* nodes);

    // The key of the selected node, none without a selection.
    std::optional<std::uint64_t> GetSelectedKey() const;
    // Selects a node already supplied and shows it; nothing is sent. False
    // for a key not (yet) in the tree.
    bool SelectNode(std::uint64_t key);
    // Opens or closes a node; its children are asked for on its first opening.
    bool Expand(std::uint64_t key, bool expand = true);
    bool IsExpanded(std::uint64_t key) const;
    // Opens a node and every node below it, as "*" does on the selected node.
    void ExpandAll(std::uint64_t key);
    // The keys of the top nodes, or of a node's children once it was opened.
    std::vector<std::uint64_t> ChildKeys(std::optional<std::uint64_t> parent = std::nullopt) const;
    // What the node shows, Shift-JIS.
    std::string GetNodeText(std::uint64_t key) const;
    std::string GetCountText(std::uint64_t key) const;
    // Any column's text: 0 the node's, 1 the count's, then the more cells.
    std::string GetCellText(std::uint64_t key, int column) const;

    // As the user: a click, a double click on a node shown.
    void ClickNode(std::uint64_t key);
    void DoubleClickNode(std::uint64_t key);

private:
    friend class CDialog;
    QTreeView* MakeView(QWidget* parent, std::vector<ItemColumn> columns, const std::vector<int>& widths,
                        std::function<void(UINT code)> notify);
    CTreeModel* Model() const;
};
