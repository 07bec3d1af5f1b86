#include "CliCommand.h"
#include "CliDatabase.h"

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "category", "number", "offset", "name", "generations"});
    args.Positionals(0, "");
    const Category category = CategoryOption(args);
    const int generations = GenerationsOption(args, 3);
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    const std::optional<HorseRef> horse = db.SelectHorse(args, category, "crosses");
    if (!horse)
        return 1;
    PrintCrosses(BuildPedigree(db.Database(), *horse, generations));
    return 0;
}

}  // namespace

const CliCommand kCrossesCommand{
    "crosses",
    "crosses [--data DIR] --category C (--number N | --offset O | --name NAME) [--generations G]",
    "  Builds the pedigree of G generations (3 to 7, default 5) and prints one line\n"
    "  per cross: NAME<TAB>NUMBER<TAB>PERCENT<TAB>PATTERN, PERCENT in hundredths.\n"
    "  --name looks up as find does and needs an exact match (exit status 1 with\n"
    "  the candidates otherwise).",
    Run,
};
