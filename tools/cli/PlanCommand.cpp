/*
 * Ranks the possible mates of one fixed horse by the inbreeding their foals would have. The option
 * that names the horse also decides its side, and the candidates come from the other side. The
 * kinship engine supplies the graph and the inbreeding data on which CMatingPlan is built, and a
 * group, when given, adds mean kinship to the plan before it is ranked. The output then follows
 * the ranking, not the order in which the plan stores its candidates.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "HorseName.h"
#include "KinshipEngine.h"
#include "MatingPlan.h"
#include "ShiftJis.h"
#include "WholeBookFiles.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "sire-number", "sire-name", "dam-number", "dam-name", "top", "sort", "group"},
                        {"new-crosses"});
    const bool newCrosses = args.Flag("new-crosses");
    args.Positionals(0, "");
    // The result is the name of the option that was given, and its prefix settles below which side
    // is fixed.
    const std::string_view way = args.OneOf({"dam-number", "dam-name", "sire-number", "sire-name"});
    const std::optional<long> top = args.IntOption("top", 1, 0x7FFFFFFF);
    const std::string sort = args.Option("sort").value_or("all");
    if (sort != "all" && sort != "five" && sort != "mk")
        throw CUsageError("--sort takes all, five or mk, not \"" + sort + "\"");
    // Stays empty without --group. That one state later turns off both the mean kinship
    // calculation and its column.
    std::optional<PopulationGroup> group;
    if (const std::optional<std::string> name = args.Option("group")) {
        group = GroupNamed(*name);
        if (!group)
            throw CUsageError("--group takes stallions, broodmares, active or breeding, not \"" + *name + "\"");
    }
    // Mean kinship is measured against a group, so without one there would be no figure to sort
    // by.
    if (sort == "mk" && !group)
        throw CUsageError("--sort mk needs --group");
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    // The check comes before the kinship engine is built, since work over the whole book reads
    // record 0 of the files it uses.
    RequireWholeRecords(db.Database(), {Category::stallion, Category::broodmare});
    // For example, --dam-name makes this true: the horse is looked up among the broodmares with
    // the prefix "dam-", and the candidates are stallions.
    const bool mare = way.starts_with("dam-");
    const Category category = mare ? Category::broodmare : Category::stallion;
    const std::optional<HorseRef> fixed =
        db.SelectHorse(args, category, "plan", CCliDatabase::Naming::numberOrName, mare ? "dam-" : "sire-");
    if (!fixed)
        return 1;
    const CHorseDatabase& database = db.Database();
    // Declared before the plan, and so destroyed after it: the plan is given the engine's graph
    // and the address of its inbreeding data.
    const CKinshipEngine engine(database);
    const CBookInbreeding& book = engine.Inbreeding();
    CMatingPlan plan(engine.Graph(), *fixed, {}, &book);
    // Must happen before Ranking, which may order by this figure. It is done for any --sort,
    // because the column is printed whenever a group is given.
    if (group)
        plan.SetMeanKinship(CGroupKinship(CPopulationPedigree::Build(book, *group)));
    const std::vector<std::size_t> ranking =
        plan.Ranking(sort == "five" ? CMatingPlan::Order::fiveGenerations
                     : sort == "mk" ? CMatingPlan::Order::meanKinship
                                    : CMatingPlan::Order::allGenerations);
    // Without --top the default is so large that the candidate count decides. With --top 10 and
    // four candidates, four lines are printed.
    const std::size_t lines = std::min(ranking.size(), static_cast<std::size_t>(top.value_or(0x7FFFFFFF)));
    for (std::size_t rank = 0; rank < lines; ++rank) {
        // The ranking holds indexes into Candidates(), so the rank has to be translated first.
        // Using it directly would print the candidates in stored order.
        const MatingCandidate& candidate = plan.Candidates()[ranking[rank]];
        std::cout << rank + 1 << '\t' << candidate.number << '\t'
                  << SjisToUtf8(PedigreeName(database.StoredName(candidate.horse))) << '\t'
                  << FractionText(candidate.fiveGenerations) << '\t' << FractionText(candidate.allGenerations) << '\t'
                  << candidate.crossCount;
        // The optional columns keep a fixed order, new crosses before mean kinship, so that mean
        // kinship is last when both are asked for.
        if (newCrosses)
            std::cout << '\t' << candidate.newCrossCount;
        if (group)
            std::cout << '\t' << FractionText(candidate.meanKinship);
        std::cout << '\n';
    }
    return 0;
}

}  // namespace

const CliCommand kPlanCommand{
    "plan",
    "plan [--data DIR] (--dam-number N | --dam-name NAME | --sire-number N | --sire-name NAME)\n"
    "             [--top K] [--sort all|five|mk] [--new-crosses] [--group G]",
    "  The mating planner: for a broodmare every stallion, for a stallion every\n"
    "  broodmare, one line per candidate RANK<TAB>NUMBER<TAB>NAME<TAB>F5<TAB>FALL<TAB>\n"
    "  CROSSES: the candidate's record number and name, the coefficient of the foal\n"
    "  over five generations and over every generation (ten decimals, - for a foal\n"
    "  with a horse that is its own ancestor) and the number of crosses of its\n"
    "  five-generation pedigree. --sort all (the default) orders by FALL, then F5,\n"
    "  then the number; --sort five by F5, then FALL, then the number; a foal\n"
    "  without a coefficient comes after every figure (F5 is missing only where a\n"
    "  loop lies within five generations). --top K prints the first K lines.\n"
    "  --new-crosses adds <TAB>NEW: the crosses the mating makes, those with an\n"
    "  ancestor on both the sire's and the dam's side (an X in the pattern).\n"
    "  --group G (as population takes it) adds <TAB>MK last: the foal's mean\n"
    "  kinship with the group, (MK of sire + MK of dam) / 2 (ten decimals, - with\n"
    "  a loop), and --sort mk orders by MK, then FALL, F5 and the number. Names\n"
    "  look up as find does and need an exact match (exit status 1 with the\n"
    "  candidates otherwise).",
    Run,
};
