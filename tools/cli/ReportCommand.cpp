/*
 * Writes a horse's pedigree report through the document, with the command-line options translated
 * into the profile values the document works from. Those settings are complete before the database
 * is constructed. The document writes the file and asks back through a callback when a file holds
 * another horse's report. Refusals and document messages become usage errors, and the path is
 * printed only when there are neither.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "ProfileKeys.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data", "out", "category", "number", "offset", "name", "generations",
                               "append"},
                        {"replace"});
    args.Positionals(0, "");
    const Category category = CategoryOption(args);
    const int generations = GenerationsOption(args, 3);
    const std::optional<std::string> appendTo = args.Option("append");

    // The data mode counts from three generations: 3 gives 0, the default 5 gives 2 and 7 gives 4.
    // This is why the option's lower limit is 3.
    CCliDatabase::Settings settings{args.Option("data"), args.Option("out"),
                                    {{std::string(kDataModeKey), generations - 3}, {std::string(kAppendKey), appendTo ? 1 : 0}},
                                    {}};
    // The file name is set only for appending. Otherwise the report goes to a file named after the
    // horse.
    if (appendTo)
        settings.texts.emplace_back(kFileNameKey, *appendTo);
    CCliDatabase db(settings);

    const std::optional<HorseRef> horse = db.SelectHorse(args, category, "report");
    if (!horse)
        return 1;

    // Filled in by the callback, which captures it by reference. The error is thrown only after
    // WriteReportFor has returned, not from inside it.
    std::string refusal;
    const bool replace = args.Flag("replace");
    const std::string written =
        db.Doc().WriteReportFor(*horse, [&](const std::string& path, const std::string& horse) {
            if (!replace)
                refusal = path + " holds the report of " + horse + "; --replace replaces it";
            return replace;
        });
    // Checked before the document's messages, so the text that mentions --replace is the one the
    // user sees.
    if (!refusal.empty())
        throw CUsageError(refusal);
    // Any message counts as a failure, and only the first is reported.
    const std::vector<std::string> messages = db.Messages().TakeMessages();
    if (!messages.empty())
        throw CUsageError(messages.front());
    std::cout << written << '\n';
    return 0;
}

}  // namespace

const CliCommand kReportCommand{
    "report",
    "report [--data DIR] [--out DIR] --category C (--number N | --offset O | --name NAME)\n"
    "       [--generations G] [--append FILENAME] [--replace]",
    "  Writes the pedigree report of G generations (3 to 7, default 5) into the\n"
    "  report folder exactly as the text-output dialog does, and prints the path\n"
    "  written. --append adds the report to FILENAME instead of writing a file named\n"
    "  after the horse. A file of that name that holds another horse's report is\n"
    "  left as it is (exit status 2) unless --replace is given. The report folder\n"
    "  and its parents are created when missing. --name looks the horse up as find\n"
    "  does; without an exact match it prints the candidates and writes nothing\n"
    "  (exit status 1).",
    Run,
};
