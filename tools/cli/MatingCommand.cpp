#include "CliCommand.h"
#include "CliDatabase.h"
#include "CoiSharesLines.h"

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "sire-number", "sire-name", "dam-number", "dam-name", "generations"},
                        {"crosses", "coi", "ancestors"});
    args.Positionals(0, "");
    const int generations = GenerationsOption(args, 2);
    if (args.Flag("crosses") && args.Flag("coi"))
        throw CUsageError("give at most one of --crosses, --coi");
    if (args.Flag("ancestors") && !args.Flag("coi"))
        throw CUsageError("--ancestors goes with --coi");
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    using Naming = CCliDatabase::Naming;
    const std::optional<long> sire = db.SelectHorse(args, 0, "mating", Naming::numberOrName, "sire-");
    const std::optional<long> dam = db.SelectHorse(args, 1, "mating", Naming::numberOrName, "dam-");
    if (!sire || !dam)
        return 1;
    CPedigreeDoc& doc = db.Doc();
    doc.OpenTrialMating(*sire, *dam, generations);
    if (args.Flag("coi")) {
        PrintInbreeding(doc, doc.TopicInbreeding(generations), generations);
        if (args.Flag("ancestors")) {
            const CHorseDatabase& database = doc.Database();
            PrintCoiShares(database, ComputeCoiShares(database, std::nullopt,
                                                      HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(*sire)),
                                                      HorseRef::AtOffset(Category::broodmare, static_cast<std::uint32_t>(*dam)),
                                                      generations));
        }
    }
    else if (args.Flag("crosses"))
        PrintCrosses(doc);
    else
        PrintPedigree(doc);
    return 0;
}

}  // namespace

const CliCommand kMatingCommand{
    "mating",
    "mating [--data DIR] (--sire-number N | --sire-name NAME) (--dam-number N | --dam-name NAME)\n"
    "             [--generations G] [--crosses | --coi [--ancestors]]",
    "  The foal of a stallion and a broodmare, G generations deep (2 to 7, default\n"
    "  5): its pedigree as pedigree prints one (slot 0 is the foal, number 0), or\n"
    "  with --crosses its crosses as crosses prints them, or with --coi its line\n"
    "  COI<TAB>G<TAB>F as coi prints it, with --ancestors followed by the shares of\n"
    "  the common ancestors as coi prints them. Names look up as find does and need\n"
    "  an exact match (exit status 1 otherwise, with the candidates and a line on\n"
    "  standard error naming the name).",
    Run,
};
