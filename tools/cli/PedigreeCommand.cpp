/*
 * Prints the pedigree of one horse, slot by slot, to the requested depth. Run looks the horse up
 * and then picks one of two builders by depth, and both results go through the same PrintPedigree.
 */
#include "CliCommand.h"
#include "CliDatabase.h"

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "category", "number", "offset", "name", "generations"});
    args.Positionals(0, "");
    const Category category = CategoryOption(args);
    // The upper limit is the deep builder's. A depth up to CPedigree::kMaxGenerations goes to
    // BuildPedigree and a greater one to BuildDeepPedigree, so raising this limit alone would send
    // the deep builder more than it is declared for.
    const int generations = GenerationsOption(args, 2, CPedigree::kMaxDeepGenerations);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    const std::optional<HorseRef> horse = db.SelectHorse(args, category, "pedigree");
    if (!horse)
        return 1;
    // Deeper than the chart's pedigree: the deep chart's.
    PrintPedigree(generations <= CPedigree::kMaxGenerations ? BuildPedigree(db.Database(), *horse, generations)
                                                            : BuildDeepPedigree(db.Database(), *horse, generations));
    return 0;
}

}  // namespace

const CliCommand kPedigreeCommand{
    "pedigree",
    "pedigree [--data DIR] --category C (--number N | --offset O | --name NAME) [--generations G]",
    "  Builds the pedigree of G generations (2 to 9, default 5) and prints one line\n"
    "  per slot: SLOT<TAB>NAME<TAB>NUMBER<TAB>REPEATED (1 for a repeated ancestor).\n"
    "  --name looks up as find does and needs an exact match (exit status 1 with\n"
    "  the candidates otherwise).",
    Run,
};
