// A report list's cells as the user sees them, for comparing with a text.
#pragma once

#include "ReportList.h"
#include "ShiftJis.h"

#include <string>

// UTF-8, the cells of a row joined by "|", one row a line, in the order shown.
inline std::string ShownRows(CReportList& list)
{
    std::string text;
    for (int position = 0; position < list.GetRowCount(); ++position) {
        for (int column = 0; column < list.GetColumnCount(); ++column)
            text += (column > 0 ? "|" : "") + SjisToUtf8(list.GetCellText(list.RowAtPosition(position), column));
        text += "\n";
    }
    return text;
}
