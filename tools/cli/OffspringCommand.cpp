/*
 * Lists the offspring of one horse by driving the same document object that holds a pedigree. Run
 * hands the file selection to the database as a profile value, looks up the horse, makes it the
 * document's current pedigree and then asks the document for the offspring.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "ProfileKeys.h"
#include "ShiftJis.h"

#include <climits>
#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "category", "number", "offset", "name", "jr-mode"});
    args.Positionals(0, "");
    const Category category = CategoryOption(args);
    // The accepted range is that of int, so the cast loses nothing. By the sum in the help text, 6
    // selects active horses and broodmares.
    const int jrMode = static_cast<int>(args.IntOption("jr-mode", INT_MIN, INT_MAX).value_or(kDefaultJrMode));
    CCliDatabase db({args.Option("data"), std::nullopt, {{std::string(kJrModeKey), jrMode}}, {}});
    const std::optional<HorseRef> horse = db.SelectHorse(args, category, "offspring");
    if (!horse)
        return 1;
    CPedigreeDoc& doc = db.Doc();
    // This has to come before FindOffspring, which takes no horse and so relies on the one the
    // document holds.
    doc.BuildPedigree(*horse, CPedigreeDoc::kChartGenerations);
    for (const CPedigreeDoc::OffspringLine& line : doc.FindOffspring())
        std::cout << CategoryIndex(line.horse.category) << '\t' << line.number << '\t' << SjisToUtf8(line.Text())
                  << '\n';
    return 0;
}

}  // namespace

const CliCommand kOffspringCommand{
    "offspring",
    "offspring [--data DIR] --category C (--number N | --offset O | --name NAME) [--jr-mode M]",
    "  Lists the offspring of the horse as the offspring search does, from the files\n"
    "  that M selects as the profile's JrMode does (4 active horses + 2 broodmares\n"
    "  + 1 stallions, default 4): CATEGORY<TAB>NUMBER<TAB>TEXT per offspring.\n"
    "  --name looks up as find does and needs an exact match (exit status 1 with\n"
    "  the candidates otherwise).",
    Run,
};
