/*
 * Prints a horse's line of sires, or of dams with --female, as one tab-separated row per
 * generation. Run resolves a single horse from the options, TailLine collects the references of
 * the line, and the record behind each reference is read only when its row is printed. main finds
 * kLineCommand by its name and calls Run with the arguments after that name.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "HorseName.h"
#include "Lines.h"
#include "ShiftJis.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "category", "number", "offset", "name"}, {"female"});
    args.Positionals(0, "");
    const Category category = CategoryOption(args);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    const std::optional<HorseRef> found = db.SelectHorse(args, category, "line");
    // An empty result ends the command with status 1. A wrong command line leaves as an exception
    // instead, which main turns into status 2.
    if (!found)
        return 1;
    const CHorseDatabase& database = db.Database();
    const HorseRef horse = *found;
    const std::vector<HorseRef> line = TailLine(database, horse, args.Flag("female") ? LineSide::dam : LineSide::sire);
    // The position in the line is the generation printed, so a line of three references gives rows
    // 0, 1 and 2.
    for (std::size_t generation = 0; generation < line.size(); ++generation) {
        const HorseRecord record = database.Record(line[generation]);
        std::cout << generation << '\t' << CategoryIndex(record.horse.category) << '\t' << record.number << '\t'
                  << SjisToUtf8(PedigreeName(record.name)) << '\n';
    }
    return 0;
}

}  // namespace

const CliCommand kLineCommand{
    "line",
    "line [--data DIR] --category C (--number N | --offset O | --name NAME) [--female]",
    "  The horse's sire line (with --female its dam line), from the horse to the\n"
    "  founder (the foundation mare): GEN<TAB>CATEGORY<TAB>NUMBER<TAB>NAME, GEN 0\n"
    "  the horse, NUMBER the record number as --number takes it, NAME as pedigree\n"
    "  prints names. A horse met a second time (damaged data) ends the line.\n"
    "  --name looks up as find does and needs an exact match (exit status 1 with\n"
    "  the candidates otherwise).",
    Run,
};
