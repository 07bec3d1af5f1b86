/*
 * Reports how closely two horses are related, as a kinship, a relationship and the shares of their
 * common ancestors. Run looks up the first horse with the plain options and the second with those
 * that start with "with-", and both go to ComputeRelationship. A horse found to be its own
 * ancestor ends the command before any figure is printed. The ancestors are handed to the printer
 * that the coi output also uses.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "CoiSharesLines.h"
#include "HorseName.h"
#include "Relation.h"
#include "ShiftJis.h"

#include <cstdio>
#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "category", "number", "offset", "name", "with-category", "with-number",
                               "with-offset", "with-name", "generations"});
    args.Positionals(0, "");
    const Category category = CategoryOption(args);
    // The limits make the later cast to Category valid. The value stays optional so that a missing
    // option can be told from 0, which is a stallion.
    const std::optional<long> withCategory = args.IntOption("with-category", 0, 2);
    if (!withCategory)
        throw CUsageError("give --with-category 0 (stallion), 1 (broodmare) or 2 (active horse)");
    // There is no default depth here, unlike in the commands that fall back to 5. An empty value
    // is passed on and means every generation.
    const std::optional<long> generations = args.IntOption("generations", 1, CInbreeding::kMaxGenerations);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    const std::optional<HorseRef> first = db.SelectHorse(args, category, "relation");
    // The prefix applies to all three ways of naming the horse, including --with-offset. This
    // lookup runs before the first result is tested, so candidates for both names can be shown in
    // one run.
    const std::optional<HorseRef> second = db.SelectHorse(args, static_cast<Category>(*withCategory), "relation",
                                                          CCliDatabase::Naming::numberOffsetOrName, "with-");
    if (!first || !second)
        return 1;

    const CHorseDatabase& database = db.Database();
    // Not const, because the ancestors are moved out of it further down.
    Relationship relation = ComputeRelationship(
        database, *first, *second, generations ? std::optional<int>(static_cast<int>(*generations)) : std::nullopt);
    // With a loop in the ancestry there is no kinship to print, so this throws before the first
    // output line and main returns status 2.
    if (const std::optional<HorseRef>& horse = relation.ownAncestor)
        throw CUsageError("\"" + SjisToUtf8(FormatHorseName(database.StoredName(*horse))) + "\" (offset " +
                          std::to_string(horse->Offset()) + " in " +
                          std::string(record_layout::kRecordFileNames[CategoryIndex(horse->category)]) +
                          ") is its own ancestor: no kinship");
    char relationship[32];
    // By the formula in the help text, F = 0.25 with F1 = F2 = 0 gives 2 * 0.25 / 1 = 0.5, printed
    // as 0.5000000000.
    std::snprintf(relationship, sizeof relationship, "%.10f", relation.relationship);
    std::cout << "KINSHIP\t" << relation.kinship.Decimal(10) << '\n' << "RELATIONSHIP\t" << relationship << '\n';
    // Wraps the ancestors in the type PrintCoiShares takes. They are moved, so relation.ancestors
    // must not be read after this.
    CoiShares shares;
    shares.ancestors = std::move(relation.ancestors);
    PrintCoiShares(database, shares);
    return 0;
}

}  // namespace

const CliCommand kRelationCommand{
    "relation",
    "relation [--data DIR] --category C (--number N | --offset O | --name NAME)\n"
    "         --with-category C2 (--with-number N2 | --with-offset O2 | --with-name NAME2)\n"
    "         [--generations G]",
    "  How two horses are related over G generations (1 to 30; every generation\n"
    "  when not given): KINSHIP<TAB>F, the coefficient of inbreeding of a foal of\n"
    "  the two over G + 1 generations, as coi gives it for a trial mating's foal,\n"
    "  then RELATIONSHIP<TAB>R, R = 2 F / sqrt((1 + F1)(1 + F2)) with the two\n"
    "  horses' own coefficients over G, both with ten decimals; then one line per\n"
    "  common ancestor with a share of F as coi --ancestors prints them. Names look\n"
    "  up as find does and need an exact match (exit status 1 with the candidates\n"
    "  otherwise). A horse with a loop in its ancestry: exit status 2.",
    Run,
};
