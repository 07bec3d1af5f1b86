/*
 * Prints the mating grid, one line for each pair of a broodmare and a stallion. Record numbers
 * from the options are resolved into horses, one engine computes the inbreeding of the book, and
 * the grid takes its cells from that. Wrong combinations of options are refused before the book is
 * opened, wrong numbers before the engine starts.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "KinshipEngine.h"
#include "MatingGrid.h"
#include "WholeBookFiles.h"

#include <iostream>

namespace {

// "12,7,30": record numbers of file category, each one a record bears.
std::vector<HorseRef> NumberList(const CHorseDatabase& database, Category category, const std::string& option,
                                 const std::string& text)
{
    std::vector<HorseRef> horses;
    std::size_t start = 0;
    // With <= an empty text or a comma at the end still yields one empty item, which is refused
    // below. "12,7" gives "12" from 0 and "7" from 3; start then becomes 5, past the size 4, and
    // the loop ends.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        long number = 0;
        std::size_t used = 0;
        try {
            number = std::stol(item, &used);
        } catch (const std::exception&) {
            // Covers text that is no number as well as one too large for long.
            used = 0;
        }
        // used must reach the end of the item: "12x" stops at 2 of 3 characters and is refused.
        if (item.empty() || used != item.size() || number < 1 || number > 32767)
            throw CUsageError("--" + option + " takes record numbers from 1 to 32767 separated by commas, not \"" +
                              item + "\"");
        const std::uint32_t record = database.RecordByNumber(category, number);
        // RecordByNumber gives 0 both for record 0 and for no record, so the number of record 0
        // decides which it was.
        if (record == 0 && database.Number({category, 0}) != number)
            throw CUsageError(std::string(record_layout::kRecordFileNames[CategoryIndex(category)]) +
                              " holds no horse numbered " + std::to_string(number));
        // Order and duplicates are kept: "12,12" makes two rows or columns.
        horses.push_back({category, record});
        start = comma + 1;
    }
    return horses;
}

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "dams", "sires"}, {"all-dams"});
    args.Positionals(0, "");
    // Equal means both were given or neither, and both cases are errors.
    if (args.Flag("all-dams") == args.Option("dams").has_value())
        throw CUsageError("give either --dams N,N,... or --all-dams");
    const std::optional<std::string> sires = args.Option("sires");
    if (!sires)
        throw CUsageError("--sires N,N,... is required");
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    // Only these two files supply the dams and sires.
    RequireWholeRecords(db.Database(), {Category::stallion, Category::broodmare});
    const CHorseDatabase& database = db.Doc().Database();
    std::vector<HorseRef> dams = args.Flag("all-dams")
                                     ? PlannerCandidates(database, Category::broodmare)
                                     : NumberList(database, Category::broodmare, "dams", *args.Option("dams"));
    std::vector<HorseRef> stallions = NumberList(database, Category::stallion, "sires", *sires);
    // F of the whole book once, for every column's F 全代.
    const CKinshipEngine engine(database);
    // The lists are moved into the grid, so the loops below must read them from there. The engine
    // is declared first and thus outlives the grid that works on its graph and coefficients.
    const CMatingGrid grid(engine.Graph(), std::move(dams), std::move(stallions), {}, &engine.Inbreeding());
    for (std::size_t dam = 0; dam < grid.Dams().size(); ++dam) {
        const std::int16_t damNumber = database.Number(grid.Dams()[dam]);
        for (std::size_t sire = 0; sire < grid.Sires().size(); ++sire) {
            const MatingCandidate& cell = grid.Cell(dam, sire);
            std::cout << damNumber << '\t' << database.Number(grid.Sires()[sire]) << '\t'
                      << FractionText(cell.fiveGenerations) << '\t' << FractionText(cell.allGenerations) << '\t'
                      << cell.crossCount << '\t' << cell.newCrossCount << '\n';
        }
    }
    return 0;
}

}  // namespace

const CliCommand kGridCommand{
    "grid",
    "grid [--data DIR] (--dams N,N,... | --all-dams) --sires N,N,...",
    "  The mating grid: every broodmare given (by record number, or every\n"
    "  candidate of the planner with --all-dams, in file order) against every\n"
    "  stallion given, one line per pair DAM<TAB>SIRE<TAB>F5<TAB>FALL<TAB>CROSSES<TAB>\n"
    "  NEW: the record numbers, the foal's coefficient over five and over every\n"
    "  generation as plan prints them (- where a horse of the foal's ancestry is\n"
    "  its own ancestor), the crosses of its five-generation pedigree and those\n"
    "  of them the mating makes (the ancestor on the sire's and the dam's side).\n"
    "  Dams in the order given, each with the stallions in the order given.",
    Run,
};
