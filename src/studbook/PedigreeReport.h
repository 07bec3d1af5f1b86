// The text of a pedigree report: the pedigree part, the cross list and, when
// asked, the coefficient line, as Shift-JIS lines without line ends; and the
// names of report files. It writes no file and reads no setting.
#pragma once

#include "Pedigree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct PedigreeReportSettings {
    // The digit the header line ends its topic mark with: the category of
    // the topic's file, 3 for a trial mating's foal.
    int topicMark = 0;
    // The coefficient line that follows the cross list; none without.
    std::optional<std::string> inbreedingLine;
};

// The report's lines of a pedigree of 3 to 7 generations.
std::vector<std::string> PedigreeReportLines(const CPedigree& pedigree, const PedigreeReportSettings& settings);

// A display number as "%4d", or the empty text for 0.
std::string ReportNumberText(std::int16_t number);
// line with a blank at col, text after it and a blank after the text; a
// text that runs past the end of the line makes the line longer.
std::string OverlayReportText(const std::string& line, const std::string& text, int col);

// "______G.TXT" with the first six bytes of the topic's name in place of
// the underscores that a file name may hold, G the pedigree's depth.
std::string ReportFileName(const CPedigree& pedigree);
// Whether an append file name names a file in the report folder itself,
// one that a user can see and type: no folder, no control byte.
bool IsPlainReportFileName(const std::string& name);
// The horse a report's header line names.
std::string HorseInReportHeader(std::string_view header);
