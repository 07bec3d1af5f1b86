/*
 * Holds two commands that measure the stud book against a chosen group of horses. RunPopulation
 * summarizes the group as a whole and can list its main founders and ancestors, while RunKinship
 * ranks the candidates of one category by their mean kinship with the group. Both read the group
 * through GroupOption, require whole records in all three files, build a kinship engine and stop
 * with status 1 when the group has no usable horse. Fixed formats the figures of both.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "HorseName.h"
#include "KinshipEngine.h"
#include "Population.h"
#include "ShiftJis.h"
#include "WholeBookFiles.h"

#include <cstdio>
#include <iostream>

namespace {

// The number of decimals fills the * of the format, so Fixed(0.125, 6) gives "0.125000". snprintf
// is bounded by the buffer, which leaves room for 63 characters and the terminator.
std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Shared by both commands so that they accept the same names and the same default, active. An
// unknown name throws, so the caller always gets a valid group.
PopulationGroup GroupOption(const CCliArgs& args)
{
    const std::string name = args.Option("group").value_or("active");
    const std::optional<PopulationGroup> group = GroupNamed(name);
    if (!group)
        throw CUsageError("--group takes stallions, broodmares, active or breeding, not \"" + name + "\"");
    return *group;
}

// Prints one row for a founder or a chosen ancestor. The caller passes a rank that starts at 1,
// and withRaw adds the raw contribution as a last column, which only the ancestor rows have.
void PrintHorse(const CHorseDatabase& database, std::string_view kind, std::size_t rank, const PopulationHorse& horse,
                bool withRaw)
{
    std::cout << kind << '\t' << rank << '\t' << CategoryIndex(horse.horse.category) << '\t' << database.Number(horse.horse) << '\t'
              << SjisToUtf8(PedigreeName(database.StoredName(horse.horse))) << '\t' << Fixed(horse.contribution, 10);
    if (withRaw)
        std::cout << '\t' << Fixed(horse.raw, 10);
    std::cout << '\n';
}

int RunPopulation(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "group", "founders", "ancestors", "rounds"});
    args.Positionals(0, "");
    const PopulationGroup group = GroupOption(args);
    // The default of 0 means that no founder rows are printed. The lower limit also keeps the
    // later cast to std::size_t from wrapping a negative count into a huge one.
    const long founders = args.IntOption("founders", 0, 0x7FFFFFFF).value_or(0);
    const long ancestors = args.IntOption("ancestors", 0, 0x7FFFFFFF).value_or(0);
    const int rounds = static_cast<int>(args.IntOption("rounds", 1, 1000000).value_or(1000));
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    // No list is given, so the default applies and all three record files are checked, whatever
    // the group is.
    RequireWholeRecords(db.Database());
    const CHorseDatabase& database = db.Database();
    const CKinshipEngine engine(database);
    const PopulationSummary summary =
        SummarizePopulation(engine.Inbreeding(), {group, rounds});
    // Tested before anything is printed: the message goes to standard error and standard output
    // stays empty, so a reader of the KEY and VALUE lines does not meet figures for an empty
    // group.
    if (summary.horses == 0) {
        std::cerr << "zenkora-cli population: the group " << GroupName(group)
                  << " has no horse with both sire and dam known\n";
        return 1;
    }
    const PopulationSummary& s = summary;
    // Coefficients and shares get ten decimals, effective numbers and generations six. NE is
    // optional and prints as - when there is none.
    std::cout << "GROUP\t" << GroupName(group) << '\n'
              << "HORSES\t" << s.horses << '\n'
              << "ANCESTORS\t" << s.ancestors << '\n'
              << "FOUNDERS\t" << s.founders.size() << '\n'
              << "MEAN_F\t" << Fixed(s.meanInbreeding, 10) << '\n'
              << "MEAN_KINSHIP\t" << Fixed(s.meanKinship, 10) << '\n'
              << "MEAN_ECG\t" << Fixed(s.meanEcg, 6) << '\n'
              << "FE\t" << Fixed(s.fe, 6) << '\n'
              << "FA\t" << Fixed(s.fa, 6) << '\n'
              << "FA_ANCESTORS\t" << s.chosen.size() << '\n'
              << "FA_EXPLAINED\t" << Fixed(s.faExplained, 10) << '\n'
              << "FG\t" << Fixed(s.fg, 6) << '\n'
              << "NE\t" << (s.ne ? Fixed(*s.ne, 6) : "-") << '\n';
    // Stops at the shorter of the list and the request: --founders 5 with three founders prints
    // three rows.
    for (std::size_t i = 0; i < s.founders.size() && i < static_cast<std::size_t>(founders); ++i)
        PrintHorse(database, "FOUNDER", i + 1, s.founders[i], false);
    for (std::size_t i = 0; i < s.chosen.size() && i < static_cast<std::size_t>(ancestors); ++i)
        PrintHorse(database, "ANCESTOR", i + 1, s.chosen[i], true);
    return 0;
}

int RunKinship(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "group", "category", "top"});
    args.Positionals(0, "");
    const PopulationGroup group = GroupOption(args);
    // The category has no default here, and this test is what allows the option's value to be
    // dereferenced without a check below.
    if (!args.Option("category"))
        throw CUsageError("kinship needs --category C");
    // The limits 0 to 2 match the three categories, so the cast cannot produce a value outside
    // them. This category is the one ranked, and it is independent of the group: broodmares can be
    // ranked against the active horses.
    const auto category = static_cast<Category>(*args.IntOption("category", 0, 2));
    const std::optional<long> top = args.IntOption("top", 1, 0x7FFFFFFF);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    RequireWholeRecords(db.Database());
    const CHorseDatabase& database = db.Database();
    const CKinshipEngine engine(database);
    const CPopulationPedigree pedigree = CPopulationPedigree::Build(engine.Inbreeding(), group);
    if (pedigree.Group().empty()) {
        std::cerr << "zenkora-cli kinship: the group " << GroupName(group)
                  << " has no horse with both sire and dam known\n";
        return 1;
    }
    // Built only after the empty group has been turned away, since a mean over no horses has no
    // value.
    const CGroupKinship kinship(pedigree);
    // Keeps the record index alone, because all the lines share one category. The HorseRef is put
    // together again when a line is printed.
    struct Line {
        std::uint32_t record;
        std::optional<double> mk;
    };
    std::vector<Line> lines;
    for (const HorseRef horse : PlannerCandidates(database, category))
        lines.push_back({horse.record, kinship.MeanKinship(horse)});
    // Horses with a figure come first, lowest first, and those without one last. The sort is
    // stable, so ties keep the candidates' order: 0.02, none, 0.01, 0.02 becomes 0.01, the first
    // 0.02, the second 0.02, none. When neither side has a figure the last line returns false
    // before dereferencing, which makes them equal as the sort requires.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.mk.has_value() != b.mk.has_value())
            return a.mk.has_value();
        return a.mk && *a.mk < *b.mk;
    });
    // The rows are cut only after sorting, so --top K gives the K lowest figures and not the first
    // K records.
    const std::size_t count = std::min(lines.size(), static_cast<std::size_t>(top.value_or(0x7FFFFFFF)));
    for (std::size_t rank = 0; rank < count; ++rank) {
        const HorseRef horse{category, lines[rank].record};
        std::cout << rank + 1 << '\t' << database.Number(horse) << '\t' << SjisToUtf8(PedigreeName(database.StoredName(horse)))
                  << '\t' << (lines[rank].mk ? Fixed(*lines[rank].mk, 10) : "-") << '\n';
    }
    return 0;
}

}  // namespace

// Both command objects are listed in main's table, which compares the name with the first argument
// and passes the rest to the run function.
const CliCommand kPopulationCommand{
    "population",
    "population [--data DIR] [--group stallions|broodmares|active|breeding]\n"
    "             [--founders K] [--ancestors K] [--rounds R]",
    "  The stud book as a population. The group (default active) is the planner's\n"
    "  candidates of b0.pro (stallions), b1.pro (broodmares), b2.pro (active) or\n"
    "  both of the first two (breeding) whose sire and dam are both known; a horse\n"
    "  with a loop in its ancestry counts in nothing. One KEY<TAB>VALUE line each:\n"
    "  GROUP, HORSES, ANCESTORS (horses above one of the group), FOUNDERS (horses\n"
    "  of the group's pedigree with a parent unknown), MEAN_F, MEAN_KINSHIP (ten\n"
    "  decimals), MEAN_ECG (equivalent complete generations, six), FE (effective\n"
    "  number of founders), FA (effective number of ancestors from the marginal\n"
    "  contributions, six), FA_ANCESTORS (how many were chosen, at most R rounds,\n"
    "  default 1000), FA_EXPLAINED (the sum of their marginal contributions), FG\n"
    "  (founder genome equivalents, 1 / (2 MEAN_KINSHIP)) and NE (effective size\n"
    "  from the rise in F per equivalent generation, - without one). --founders K\n"
    "  adds the K largest founders, FOUNDER<TAB>RANK<TAB>CATEGORY<TAB>NUMBER<TAB>NAME\n"
    "  <TAB>CONTRIBUTION, and --ancestors K the first K chosen ancestors,\n"
    "  ANCESTOR<TAB>RANK<TAB>CATEGORY<TAB>NUMBER<TAB>NAME<TAB>MARGINAL<TAB>RAW\n"
    "  (NUMBER the record's number, ten decimals). A group without a horse of both\n"
    "  parents known is exit status 1.",
    RunPopulation,
};

const CliCommand kKinshipCommand{
    "kinship",
    "kinship [--data DIR] [--group G] --category C [--top K]",
    "  Every candidate of file C (records but the unknown horse and the chain's\n"
    "  end) by its mean kinship with the group (as population takes it), lowest\n"
    "  first, then record order: RANK<TAB>NUMBER<TAB>NAME<TAB>MK, NUMBER the record's\n"
    "  number, MK with ten decimals; a horse with a loop in its ancestry gets - and\n"
    "  comes last. --top K prints the first K lines.",
    RunKinship,
};
