/*
 * Finds the horses that carry a chosen ancestor and prints a tab-separated line for each. Run
 * turns the options into a CarrierQuery, checks the records, resolves the ancestor and only then
 * searches, so the output keeps the order in which FindCarriers returns its results.
 */
#include "Carriers.h"
#include "CliCommand.h"
#include "CliDatabase.h"
#include "HorseName.h"
#include "ShiftJis.h"
#include "WholeBookFiles.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "sire-number", "sire-name", "dam-number", "dam-name", "generations", "category"},
                        {"cross"});
    args.Positionals(0, "");
    const std::string_view way = args.OneOf({"sire-number", "sire-name", "dam-number", "dam-name"});
    // The option's prefix decides both where to look and which options SelectHorse reads: with
    // --dam-name this is false, so the search is among broodmares with the prefix "dam-".
    const bool sire = way.starts_with("sire-");
    CarrierQuery query;
    query.generations = GenerationsOption(args, 2);
    query.crossOnly = args.Flag("cross");
    // Without --category, or with "all", the query keeps its default files. Otherwise one entry
    // alone is switched on: index 2 gives {false, false, true}.
    if (const std::optional<std::string> category = args.Option("category"); category && *category != "all") {
        query.files = {false, false, false};
        query.files[static_cast<std::size_t>(CategoryIndex(CategoryOption(args)))] = true;
    }
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    RequireWholeRecords(db.Database());
    const std::optional<HorseRef> ancestor = db.SelectHorse(args, sire ? Category::stallion : Category::broodmare, "carriers", CCliDatabase::Naming::numberOrName,
                                                      sire ? "sire-" : "dam-");
    // A name that settles on no horse ends with status 1, while a mistake in the options throws
    // CUsageError, which the tool turns into status 2.
    if (!ancestor)
        return 1;
    const CHorseDatabase& database = db.Database();
    query.ancestor = *ancestor;
    for (const CarrierHorse& carrier : FindCarriers(database, query)) {
        const HorseRecord record = database.Record(carrier.horse);
        std::cout << CategoryIndex(carrier.horse.category) << '\t' << record.number << '\t'
                  << SjisToUtf8(PedigreeName(record.name)) << '\t' << carrier.pattern << '\t' << carrier.percent
                  << '\n';
    }
    return 0;
}

}  // namespace

const CliCommand kCarriersCommand{
    "carriers",
    "carriers [--data DIR] (--sire-number N | --sire-name NAME | --dam-number N | --dam-name NAME)\n"
    "             [--generations G] [--category C | --category all] [--cross]",
    "  Every horse whose pedigree G generations deep (2 to 7, default 5) holds the\n"
    "  stallion or broodmare, of category C or of all (the default), with --cross\n"
    "  only those where it stands at least twice: one line per horse,\n"
    "  CATEGORY<TAB>NUMBER<TAB>NAME<TAB>PATTERN<TAB>PERCENT, stallions, broodmares\n"
    "  and active horses, each in record order. NUMBER is the record number, NAME\n"
    "  as pedigree prints it, PATTERN where it stands as crosses writes a cross\n"
    "  (\"3\" for once), PERCENT its blood in hundredths of a per cent. Names look\n"
    "  up as find does and need an exact match (exit status 1 otherwise, with the\n"
    "  candidates and a line on standard error naming the name).",
    Run,
};
