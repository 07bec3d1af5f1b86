/*
 * Exports one horse with its ancestors, or the whole book, in one of three formats. The format and
 * the clash of --all with other options are checked before the book is opened. The text goes to
 * standard output and the remarks on it to standard error, so a redirected export stays free of
 * them.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "PedigreeExport.h"
#include "WholeBookFiles.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "format", "category", "number", "name", "generations"}, {"all"});
    args.Positionals(0, "");
    const std::optional<std::string> formatName = args.Option("format");
    // A missing --format and an unknown one both end up empty here and share the message below.
    const std::optional<ExportFormat> format = formatName ? ExportFormatNamed(*formatName) : std::nullopt;
    if (!format)
        throw CUsageError("give --format csv, json or ped");
    const bool all = args.Flag("all");
    if (all && (args.Option("category") || args.Option("number") || args.Option("name") || args.Option("generations")))
        throw CUsageError("--all takes no horse and no --generations");
    // 0 stands for every generation. As the option starts at 1, it can only come from the default.
    const int generations = static_cast<int>(args.IntOption("generations", 1, 32767).value_or(0));
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    RequireWholeRecords(db.Database());
    std::optional<HorseRef> horse;
    // With --all the horse stays empty, which is how ExportPedigree is told to take the whole
    // book. --category is demanded only in this branch.
    if (!all) {
        horse = db.SelectHorse(args, CategoryOption(args), "export", CCliDatabase::Naming::numberOrName);
        if (!horse)
            return 1;
    }
    const PedigreeExport exported = ExportPedigree(db.Database(), *format, horse, generations);
    std::cout << exported.text << std::flush;
    // A renamed id is only told; the exit status depends on the horses that are their own
    // ancestors alone.
    for (const std::string& line : exported.renamed)
        std::cerr << "zenkora-cli export: " << line << '\n';
    for (const std::string& line : exported.ownAncestors)
        std::cerr << "zenkora-cli export: " << line << '\n';
    return exported.ownAncestors.empty() ? 0 : 1;
}

}  // namespace

const CliCommand kExportCommand{
    "export",
    "export [--data DIR] --format FMT (--all | --category C (--number N | --name NAME)\n"
    "       [--generations G])",
    "  Writes pedigrees for other tools, one horse a line (or object), parents\n"
    "  before offspring; ids name the file and the record number as --number takes\n"
    "  it: S123 a stallion, M45 a broodmare, A7 an active horse (where a damaged\n"
    "  file gives two records one number, the one --number finds keeps the id, the\n"
    "  others get _2, _3 after it, each told on standard error). With a horse, only\n"
    "  it and its ancestors G generations deep (default every generation); with\n"
    "  --all every horse. A horse that is its own ancestor is told on standard\n"
    "  error, the parent that closes its loop written as unknown as dump writes it,\n"
    "  and the exit status is 1.\n"
    "    csv   id,sire,dam with 0 for an unknown parent\n"
    "    json  an array of objects with id, name (UTF-8, as the chart shows it),\n"
    "          number (the display number), category (stallion, broodmare or\n"
    "          active), sire and dam (null for unknown)\n"
    "    ped   a PLINK .fam: family (the horse's id, or studbook with --all), id,\n"
    "          father, mother, sex (1 stallion, 2 broodmare, 0 active), -9",
    Run,
};
