/*
 * Builds one horse's pedigree, then asks the document for that horse's offspring and prints one
 * line for each. The choice of files to search goes in as a profile setting when the database
 * object is made, so it must be known before that and is not passed to the search itself.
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
    const int category = CategoryOption(args);
    // The value is a sum of file bits: 5, for example, means active horses and stallions.
    const int jrMode = static_cast<int>(args.IntOption("jr-mode", INT_MIN, INT_MAX).value_or(kDefaultJrMode));
    CCliDatabase db({args.Option("data"), std::nullopt, {{std::string(kJrModeKey), jrMode}}, {}});
    CPedigreeDoc* doc = db.BuildSelected(args, category, 5, "offspring");
    if (doc == nullptr)
        return 1;
    CItemList offspring;
    doc->FindOffspring(offspring);
    for (const CItemList::Item& item : offspring.Items()) {
        // The item data: the category in the top four bits, the number in the low 16.
        std::cout << (item.data >> 28) << '\t' << (item.data & 0x0FFFFFFF) << '\t' << SjisToUtf8(item.text) << '\n';
    }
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
