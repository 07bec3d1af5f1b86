/*
 * Writes the whole stud book as CSV to standard output and what the CSV could not carry to
 * standard error. The dump is built completely in memory before its first byte is written.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "DatabaseDump.h"
#include "WholeBookFiles.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data"});
    args.Positionals(0, "");
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    // Comes before any output, so if it throws, no CSV has been started.
    RequireWholeRecords(db.Database());
    const DatabaseDump dump = DumpDatabase(db.Database());
    // Flushed so that the CSV is out before the problems, which go to another stream.
    std::cout << dump.csv << std::flush;
    for (const DumpProblem& problem : dump.problems)
        std::cerr << "zenkora-cli dump: " << problem.reason << '\n';
    // Problems do not hold back the CSV; they only change the status to 1.
    return dump.problems.empty() ? 0 : 1;
}

}  // namespace

const CliCommand kDumpCommand{
    "dump",
    "dump [--data DIR]",
    "  Writes the whole database as the UTF-8 CSV that mkdb reads: every horse of\n"
    "  b0.pro, b1.pro and b2.pro in record order, its name as stored, its parents\n"
    "  by name and its display number, so that mkdb gives the same record numbers\n"
    "  back (a database that mkdb built comes back byte for byte). A name that a\n"
    "  spreadsheet would take for a formula (=, +, - or @ first) is written quoted\n"
    "  with an apostrophe before it, which mkdb drops again. A horse the CSV\n"
    "  cannot carry (a second horse of one file with the same name, a parent that\n"
    "  no record bears, a loop of ancestors) is told on standard error, the rest\n"
    "  is written, and the exit status is 1.",
    Run,
};
