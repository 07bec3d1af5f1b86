/*
 * Works out the foal of a chosen stallion and broodmare without that foal being a stored horse.
 * The options are checked against each other first, then both parents are looked up, and then the
 * command takes one of two paths. With --coi it computes the inbreeding coefficient from the
 * parents' ancestry and may add the ancestors' shares. Otherwise it builds the foal's pedigree
 * once and prints either that or its crosses.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "CoiSharesLines.h"
#include "CrossViaLines.h"

#include <algorithm>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "sire-number", "sire-name", "dam-number", "dam-name", "generations"},
                        {"crosses", "coi", "ancestors", "via"});
    args.Positionals(0, "");
    // The flag combinations are checked before the database is opened, so a contradictory command
    // line fails without a horse being looked up.
    if (args.Flag("crosses") && args.Flag("coi"))
        throw CUsageError("give at most one of --crosses, --coi");
    if (args.Flag("ancestors") && !args.Flag("coi"))
        throw CUsageError("--ancestors goes with --coi");
    if (args.Flag("via") && !args.Flag("crosses"))
        throw CUsageError("--via goes with --crosses");
    // The coefficient reaches as deep as coi's; the foal's pedigree is built
    // at most seven generations deep.
    const bool coi = args.Flag("coi");
    // The two paths have different limits: with --coi the depth runs from 1 to
    // CInbreeding::kMaxGenerations and defaults to 5, otherwise GenerationsOption applies a lower
    // limit of 2.
    const int generations =
        coi ? static_cast<int>(args.IntOption("generations", 1, CInbreeding::kMaxGenerations).value_or(5))
            : GenerationsOption(args, 2);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    using Naming = CCliDatabase::Naming;
    // The prefix makes the lookup read --sire-number and --sire-name. Offsets are left out of the
    // naming because this command has no offset option.
    const std::optional<HorseRef> sire = db.SelectHorse(args, Category::stallion, "mating", Naming::numberOrName, "sire-");
    // The dam is looked up before the sire's result is tested, so two names without an exact match
    // are both reported in one run.
    const std::optional<HorseRef> dam = db.SelectHorse(args, Category::broodmare, "mating", Naming::numberOrName, "dam-");
    if (!sire || !dam)
        return 1;
    const CHorseDatabase& database = db.Database();
    if (coi) {
        // The foal has no record, hence the nullopt. Its parents are given directly, and the
        // lambda supplies the parents of the horses further back.
        PrintInbreeding(database,
                        CInbreeding(std::nullopt, *sire, *dam, generations,
                                    [&database](const HorseRef& of) { return database.Parents(of); }),
                        generations);
        if (args.Flag("ancestors"))
            PrintCoiShares(database, ComputeCoiShares(database, std::nullopt, *sire, *dam, generations));
        return 0;
    }
    // Only record indexes are passed, which works because the sire was looked up among the
    // stallions and the dam among the broodmares. The clamp holds the depth to the range the
    // builder is given: 5 stays 5.
    const CPedigree foal =
        BuildFoalPedigree(database, sire->record, dam->record, std::clamp(generations, 2, CPedigreeDoc::kMaxGenerations));
    if (args.Flag("crosses")) {
        PrintCrosses(foal);
        if (args.Flag("via"))
            PrintCrossVia(database, foal);
    }
    else
        PrintPedigree(foal);
    return 0;
}

}  // namespace

const CliCommand kMatingCommand{
    "mating",
    "mating [--data DIR] (--sire-number N | --sire-name NAME) (--dam-number N | --dam-name NAME)\n"
    "             [--generations G] [--crosses [--via] | --coi [--ancestors]]",
    "  The foal of a stallion and a broodmare, G generations deep (2 to 7, default\n"
    "  5): its pedigree as pedigree prints one (slot 0 is the foal, number 0), or\n"
    "  with --crosses its crosses as crosses prints them (--via as for crosses), or with --coi its line\n"
    "  COI<TAB>G<TAB>F as coi prints it, G then 1 to 30 as for coi, with --ancestors\n"
    "  followed by the shares of the common ancestors as coi prints them. Names look\n"
    "  up as find does and need an exact match (exit status 1 otherwise, with the\n"
    "  candidates and a line on standard error naming the name).",
    Run,
};
