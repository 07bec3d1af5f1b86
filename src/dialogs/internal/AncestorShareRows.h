// The rows of a list of common ancestors by their share, as 近交分析 and
// 血縁関係 show them: the name, category and share cells, the order by share
// and by number, and the ancestor of the row a user opens. Each dialog adds
// the columns of its own after the leading three.
#pragma once

#include "CoiShares.h"
#include "ReportRows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CDialog;
class CReportList;

class CAncestorShareRows : public IReportRows {
public:
    // The columns every such list begins with.
    enum LeadingColumn { kNameColumn, kCategoryColumn, kShareColumn, kLeadingColumns };

    explicit CAncestorShareRows(const CHorseDatabase& database) : m_database(database) {}

    // By share descending, as CoiShares gives them.
    virtual const std::vector<CoiShare>& Ancestors() const = 0;

    int RowCount() const final { return static_cast<int>(Ancestors().size()); }
    std::string CellText(int row, int column) const final;
    bool HasOwnOrder(int column) const final
    {
        return column == kShareColumn || (column >= kLeadingColumns && IsNumberColumn(column));
    }
    int CompareRows(int column, int a, int b) const final;

protected:
    const CHorseDatabase& Database() const { return m_database; }

    // A column after the leading ones: its text, whether it holds numbers,
    // and then the number it sorts by.
    virtual std::string OwnCellText(const CoiShare& share, int column) const = 0;
    virtual bool IsNumberColumn(int column) const = 0;
    virtual std::uint64_t NumberOf(const CoiShare& share, int column) const = 0;

private:
    const CoiShare& At(int row) const { return Ancestors()[static_cast<std::size_t>(row)]; }

    const CHorseDatabase& m_database;
};

// Enter or a double click on a row: the dialog ends with IDOK and the row's
// ancestor in chosen; with no rows or none selected, a beep.
void EndWithOpenedAncestor(CDialog& dialog, const CReportList& list, const CAncestorShareRows* rows,
                           HorseRef& chosen);
