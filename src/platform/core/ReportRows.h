// What a report list shows and a tree's nodes, supplied by the program on
// demand: the controls ask only for the rows and nodes on screen, so a list
// of 100,000 rows needs no item per row. Texts are Shift-JIS, as everywhere
// in the system. No window here: the stud book's values may implement these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class IReportRows {
public:
    virtual ~IReportRows() = default;

    virtual int RowCount() const = 0;
    // The Shift-JIS text of a cell; row counts in the source's own order.
    virtual std::string CellText(int row, int column) const = 0;
    // A column sorts by its cells' bytes, unless the source orders it itself
    // (numbers, a key of its own): then by CompareRows, negative, zero or
    // positive as row a comes before, with or after row b.
    virtual bool HasOwnOrder(int /*column*/) const { return false; }
    virtual int CompareRows(int /*column*/, int /*a*/, int /*b*/) const { return 0; }
    // A cell's own background as 0xRRGGBB; none for the list's.
    virtual std::optional<std::uint32_t> CellBackground(int /*row*/, int /*column*/) const { return std::nullopt; }
};

// One node of a tree as its source gives it.
struct TreeNode {
    std::uint64_t key = 0;      // the source's own name for the node, handed back for its children
    std::string text;           // Shift-JIS
    std::string countText;      // Shift-JIS, shown beside the text; empty for none
    bool hasChildren = false;   // shows the expander; the children are asked for when first opened
    std::vector<std::string> moreCells;  // Shift-JIS, the columns after the count's, in order
};

class ITreeNodes {
public:
    virtual ~ITreeNodes() = default;

    // The nodes at the top of the tree.
    virtual std::vector<TreeNode> RootNodes() const = 0;
    // The children of a node, asked for once, when the node is first opened.
    virtual std::vector<TreeNode> ChildNodes(std::uint64_t key) const = 0;
};
