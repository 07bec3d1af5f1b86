#include "CliCommand.h"
#include "CliDatabase.h"
#include "ShiftJis.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "category", "number", "offset", "generations"});
    args.Positionals(0, "");
    const int category = CategoryOption(args);
    const int generations = GenerationsOption(args, 3);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    CPedigreeDoc& doc = db.BuildSelected(args, category, generations);
    doc.ClearCrosses();
    doc.ComputeCrosses();
    for (const auto& cross : doc.m_crosses)
        std::cout << SjisToUtf8(cross->m_name) << '\t' << cross->m_number << '\t' << cross->m_percent
                  << '\t' << cross->m_pattern << '\n';
    doc.ClearCrosses();
    return 0;
}

}  // namespace

const CliCommand kCrossesCommand{
    "crosses",
    "crosses [--data DIR] --category C (--number N | --offset O) [--generations G]",
    "  Builds the pedigree of G generations (3 to 7, default 5) and prints one line\n"
    "  per cross: NAME<TAB>NUMBER<TAB>PERCENT<TAB>PATTERN, PERCENT in hundredths.",
    Run,
};
