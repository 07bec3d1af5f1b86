/*
 * Prints the descendants of one horse as a tree, one line per horse with its depth: the female
 * family of a broodmare or the sire line of a stallion. Which option names the root decides the
 * file it is looked up in and the tree that is built. The nodes arrive in printing order, so the
 * depth column alone carries the structure.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "HorseName.h"
#include "Lines.h"
#include "ShiftJis.h"
#include "WholeBookFiles.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "dam-number", "dam-name", "sire-number", "sire-name", "depth"});
    args.Positionals(0, "");
    // The option that OneOf returns settles the direction: "sire-name" gives the sire line,
    // "dam-number" the female family.
    const bool sireLine = args.OneOf({"dam-number", "dam-name", "sire-number", "sire-name"}).starts_with("sire-");
    const auto depth = args.IntOption("depth", 0, record_layout::kMaxRecords);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    RequireWholeRecords(db.Database());
    const Category root = sireLine ? Category::stallion : Category::broodmare;
    // The prefix must match root, as it makes SelectHorse read the same option that was found
    // above.
    const std::optional<HorseRef> found =
        db.SelectHorse(args, root, "family", CCliDatabase::Naming::numberOrName, sireLine ? "sire-" : "dam-");
    if (!found)
        return 1;
    const CHorseDatabase& database = db.Database();
    const HorseRef horse = *found;
    // Depth 0 prints the root alone; without --depth, kWholeTree sets no limit.
    const auto maxDepth = static_cast<std::uint32_t>(depth.value_or(CFamilyTree::kWholeTree));
    const CFamilyTree tree =
        sireLine ? SireLineTree(database, horse, maxDepth) : FemaleFamily(database, horse, maxDepth);
    for (const FamilyNode& node : tree.nodes) {
        // A node holds only its depth and a reference, so number and name are fetched from the
        // book here.
        const HorseRecord record = database.Record(node.horse);
        std::cout << node.depth << '\t' << CategoryIndex(node.horse.category) << '\t' << record.number << '\t'
                  << SjisToUtf8(PedigreeName(record.name)) << '\n';
    }
    return 0;
}

}  // namespace

const CliCommand kFamilyCommand{
    "family",
    "family [--data DIR] (--dam-number N | --dam-name NAME | --sire-number N | --sire-name NAME)\n"
    "             [--depth D]",
    "  The female family of the broodmare, or the sire line of the stallion, depth\n"
    "  first: DEPTH<TAB>CATEGORY<TAB>NUMBER<TAB>NAME per horse, the root at depth 0.\n"
    "  A mare's offspring in all three files follow her, broodmares first, then\n"
    "  stallions, then active horses, each in file order, every broodmare opening\n"
    "  into her own; a stallion's sons that are stallions follow him, each opening\n"
    "  into his own. --depth D opens no horse at depth D (those are still printed).\n"
    "  A horse met again (damaged data) is printed but not opened again. Names\n"
    "  look up as find does and need an exact match (exit status 1 otherwise).",
    Run,
};
