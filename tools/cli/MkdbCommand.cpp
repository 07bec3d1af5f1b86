/*
 * Passes a CSV path and an output folder to the builder and reports what it found, warnings before
 * errors; only errors give exit status 1.
 */
#include "CliArgs.h"
#include "CliCommand.h"
#include "MakeDatabase.h"

#include <iostream>

namespace {

void Print(const std::string& csv, const BuildIssue& issue, const char* kind)
{
    std::cerr << csv;
    if (issue.line > 0)
        std::cerr << ':' << issue.line;
    std::cerr << ": " << kind << issue.reason << '\n';
}

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {});
    const auto& files = args.Positionals(2, "CSV OUTDIR");
    const MakeDatabaseReport report = MakeDatabase(files[0], files[1]);
    // Warnings are printed after a successful build too and leave its exit status at 0.
    for (const BuildIssue& warning : report.warnings)
        Print(files[0], warning, "warning: ");
    for (const BuildIssue& error : report.errors)
        Print(files[0], error, "");
    if (report.errors.empty())
        return 0;
    std::cerr << "zenkora-cli mkdb: " << files[1] << " was not written\n";
    return 1;
}

}  // namespace

const CliCommand kMkdbCommand{
    "mkdb",
    "mkdb CSV OUTDIR",
    "  Builds the six data files from the UTF-8 CSV and puts them into OUTDIR as a\n"
    "  whole. Errors in the CSV are listed as CSV:LINE: reason, and then nothing is\n"
    "  written (exit status 1).",
    Run,
};
