/*
 * Builds the pedigree of one horse and prints its crosses, with --via also the offspring they come
 * through. Both outputs are computed from the same pedigree, so their generations agree. No folder
 * for texts and no settings are passed, since the document is never asked for.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "CrossViaLines.h"

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "category", "number", "offset", "name", "generations"}, {"via"});
    args.Positionals(0, "");
    const Category category = CategoryOption(args);
    // Only the lower limit is given; the upper one defaults to CPedigree::kMaxGenerations.
    const int generations = GenerationsOption(args, 3);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    const std::optional<HorseRef> horse = db.SelectHorse(args, category, "crosses");
    // The candidates are out already, and no cross line follows them.
    if (!horse)
        return 1;
    const CPedigree pedigree = BuildPedigree(db.Database(), *horse, generations);
    PrintCrosses(pedigree);
    // The VIA and SIBLINGS lines come after the last cross line, told apart by their first field.
    if (args.Flag("via"))
        PrintCrossVia(db.Database(), pedigree);
    return 0;
}

}  // namespace

const CliCommand kCrossesCommand{
    "crosses",
    "crosses [--data DIR] --category C (--number N | --offset O | --name NAME) [--generations G]\n"
    "         [--via]",
    "  Builds the pedigree of G generations (3 to 7, default 5) and prints one line\n"
    "  per cross: NAME<TAB>NUMBER<TAB>PERCENT<TAB>PATTERN, PERCENT in hundredths.\n"
    "  --name looks up as find does and needs an exact match (exit status 1 with\n"
    "  the candidates otherwise). With --via, then through whom each cross comes,\n"
    "  VIA<TAB>NAME<TAB>NUMBER<TAB>SEX<TAB>OFFSPRING NAME<TAB>OFFSPRING NUMBER, one\n"
    "  line per cross and distinct offspring (the horse below it on each line where\n"
    "  it stands, SEX S in a sire's place, D in a dam's, - the horse itself), crosses in order, each\n"
    "  one's offspring by slot; then the full siblings of the pedigree (different\n"
    "  names with the same sire and dam), SIBLINGS<TAB>NAME1<TAB>NUMBER1<TAB>PATTERN1\n"
    "  <TAB>NAME2<TAB>NUMBER2<TAB>PATTERN2, by the first one's first slot.",
    Run,
};
