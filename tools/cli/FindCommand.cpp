/*
 * Looks one name up in one file and prints either the offset of the exact match or the near names.
 * It calls FindHorse directly rather than SelectHorse, because a miss is a normal answer here and
 * needs no line on standard error.
 */
#include "CliCommand.h"
#include "CliDatabase.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "category"});
    // Asking for exactly one positional is what makes [0] valid.
    const std::string name = args.Positionals(1, "the NAME to look up")[0];
    const Category category = CategoryOption(args);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    const NameLookupResult found = db.FindHorse(category, name);
    // Record 0 means no match.
    if (found.match != 0) {
        std::cout << "found\t" << HorseRef{category, found.match}.Offset() << '\n';
        return 0;
    }
    PrintCandidates(db.Database(), category, found);
    return 1;
}

}  // namespace

const CliCommand kFindCommand{
    "find",
    "find [--data DIR] --category C NAME",
    "  Looks NAME up as the horse-name dialog does: as it stands, then in stored\n"
    "  form (blanks at the ends dropped, full-width kana and hiragana as half-width\n"
    "  katakana, full-width letters, digits and blanks as ASCII, every letter in\n"
    "  lower case, a final \" II\" also as the stored numeral). An exact match prints\n"
    "  found<TAB>OFFSET (exit status 0); otherwise each near name is printed as\n"
    "  candidate<TAB>OFFSET<TAB>TEXT (exit status 1, also when there is none).",
    Run,
};
