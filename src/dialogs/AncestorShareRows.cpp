/*
 * Answers a report list's requests for cells and row order over a set of ancestors with shares,
 * and ends a dialog on the ancestor the user opens. Name, category and share are handled here,
 * while other columns go to OwnCellText and NumberOf.
 */
#include "AncestorShareRows.h"

#include "Dialog.h"
#include "HorseName.h"
#include "InterfaceLanguage.h"
#include "ModalRun.h"
#include "ReportList.h"
#include "ShiftJis.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 3> kCategoryNames = {
    QT_TRANSLATE_NOOP("AncestorShareRows", "種牡馬"), QT_TRANSLATE_NOOP("AncestorShareRows", "繁殖牝馬"),
    QT_TRANSLATE_NOOP("AncestorShareRows", "現役馬")};

}  // namespace

std::string CAncestorShareRows::CellText(int row, int column) const
{
    const CoiShare& share = At(row);
    switch (column) {
    case kNameColumn:
        return PedigreeName(m_database.StoredName(share.ancestor));
    case kCategoryColumn:
        return AfxTranslateSjis("AncestorShareRows", kCategoryNames[static_cast<std::size_t>(CategoryIndex(share.ancestor.category))]);
    case kShareColumn:
        return share.share.Percent(4);
    default:
        return OwnCellText(share, column);
    }
}

int CAncestorShareRows::CompareRows(int column, int a, int b) const
{
    // Needs nothing but operator<, so shares and plain counts both fit; swapping the arguments, as
    // the share column does, reverses the order.
    auto compare = [](auto x, auto y) { return x < y ? -1 : y < x ? 1 : 0; };
    // The rows stand by share, largest first.
    if (column == kShareColumn)
        return compare(b, a);
    return compare(NumberOf(At(a), column), NumberOf(At(b), column));
}

void EndWithOpenedAncestor(CDialog& dialog, const CReportList& list, const CAncestorShareRows* rows,
                           HorseRef& chosen)
{
    const int row = list.GetSelectedRow();
    // Without rows or a valid selection the dialog stays open and chosen keeps its value.
    if (rows == nullptr || row < 0 || row >= rows->RowCount()) {
        AfxMessageBeep(MB_OK);
        return;
    }
    chosen = rows->Ancestors()[static_cast<std::size_t>(row)].ancestor;
    dialog.EndDialog(IDOK);
}
