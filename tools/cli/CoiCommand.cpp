/*
 * Prints the coefficient of inbreeding of one horse and, on request, how it divides among the
 * common ancestors. The options are checked first, then the book is opened and the horse selected,
 * and its parents start the walk through the ancestry. The shares are computed separately from the
 * same horse and depth, so both outputs cover the same generations.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "CoiSharesLines.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "category", "number", "offset", "name", "generations"},
                        {"ancestors"});
    args.Positionals(0, "");
    const Category category = CategoryOption(args);
    // Reads the option itself because GenerationsOption stops by default at the limit of a
    // pedigree, not at that of CInbreeding.
    const int generations = static_cast<int>(args.IntOption("generations", 1, CInbreeding::kMaxGenerations).value_or(5));
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    const std::optional<HorseRef> horse = db.SelectHorse(args, category, "coi");
    // SelectHorse has already printed the candidates and the miss, so only the exit status is
    // left.
    if (!horse)
        return 1;
    const CHorseDatabase& database = db.Database();
    const auto [sire, dam] = database.Parents(*horse);
    // The lambda supplies the parents of each further ancestor. A foal whose unrelated-otherwise
    // parents share just one parent, itself not inbred, prints 0.1250000000.
    PrintInbreeding(database,
                    CInbreeding(*horse, sire, dam, generations,
                                [&database](const HorseRef& of) { return database.Parents(of); }),
                    generations);
    // Reached only with a coefficient: for a horse that is its own ancestor the call above has
    // thrown.
    if (args.Flag("ancestors"))
        PrintCoiShares(database, ComputeCoiSharesOf(database, *horse, generations));
    return 0;
}

}  // namespace

const CliCommand kCoiCommand{
    "coi",
    "coi [--data DIR] --category C (--number N | --offset O | --name NAME) [--generations G]\n"
    "         [--ancestors]",
    "  Prints the coefficient of inbreeding over G generations (1 to 30, default 5)\n"
    "  as COI<TAB>G<TAB>F, F a fraction with ten decimals. --name looks up as find\n"
    "  does and needs an exact match (exit status 1 with the candidates otherwise).\n"
    "  A horse that is its own ancestor has no coefficient (exit status 2). F is\n"
    "  exact where no line of the ancestry runs more than 126 generations deep\n"
    "  (overlapping generations within the cut); deeper, it is summed in 128-bit\n"
    "  fixed point, whose error stays far below the tenth decimal. With\n"
    "  --ancestors, then one line per common ancestor with a share of F (Wright's:\n"
    "  the pairs of lines that first meet at it),\n"
    "  SHARE<TAB>C<TAB>NUMBER<TAB>NAME<TAB>F, by share descending, then category,\n"
    "  then record number; the shares add up to F exactly. Where lines within G\n"
    "  generations run more than 62 deep (overlapping generations), the shares are\n"
    "  summed in a fixed point of 126 fraction bits instead: they add up to F far\n"
    "  beyond the ten decimals, and an ancestor whose share is below 2^-86 is not\n"
    "  listed.",
    Run,
};
