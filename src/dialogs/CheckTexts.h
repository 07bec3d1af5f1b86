// The check's and the export's texts as the window shows them: each kind of
// fault by a Japanese name, and the details, which the check words for the
// tool's output, put in Japanese with the names they quote in the form the
// chart shows them. A detail of a wording not known here keeps its words,
// its names still in display form. Shift-JIS in, Shift-JIS out.
#pragma once

#include "DatabaseCheck.h"

#include <string>
#include <string_view>

std::string JapaneseFaultKind(FaultKind kind);
std::string JapaneseFaultDetail(std::string_view sjisDetail);
// A reason of the CSV export ("stallion 12 \"name\": ..."), UTF-8 in, Shift-JIS out.
std::string JapaneseDumpReason(std::string_view utf8Reason);
