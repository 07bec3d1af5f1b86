/*
 * Runs the database check and reports its result as text and as an exit status. Faults and the
 * summary go to standard output and unreadable files to standard error, so a script reading the
 * fault lines does not meet the other messages.
 */
#include "CliCommand.h"
#include "CliDatabase.h"
#include "DatabaseCheck.h"
#include "ShiftJis.h"

#include <iostream>

namespace {

int Run(std::span<const std::string> argv)
{
    const CCliArgs args(argv, {"data"});
    args.Positionals(0, "");
    CCliDatabase db({args.Option("data"), std::nullopt, {}, {}});
    const DatabaseCheck check = CheckDatabase(db.Database());
    for (const std::string& file : check.unreadable)
        std::cerr << "zenkora-cli check: cannot read " << SjisToUtf8(file) << '\n';
    for (const DatabaseFault& fault : check.faults)
        std::cout << fault.file << '\t' << fault.number << '\t' << FaultKindName(fault.kind) << '\t'
                  << SjisToUtf8(fault.detail) << '\n';
    const std::size_t n = check.faults.size();
    // With one fault and an unreadable file this reads "1 fault in the files that could be read",
    // so that a low count is not taken for the whole database.
    std::cout << (n == 0 ? std::string("no faults") : std::to_string(n) + (n == 1 ? " fault" : " faults"))
              << (check.unreadable.empty() ? "" : " in the files that could be read") << '\n';
    // An unreadable file outranks any faults found, since the check is then incomplete.
    if (!check.unreadable.empty())
        return 2;
    return n == 0 ? 0 : 1;
}

}  // namespace

const CliCommand kCheckCommand{
    "check",
    "check [--data DIR]",
    "  Reads the six data files and prints every fault found, one line each, as\n"
    "  FILE<TAB>RECORD<TAB>KIND<TAB>DETAIL (RECORD is the record number as --number\n"
    "  takes it, the slot in an index file, 0 for a record file as a whole),\n"
    "  then a summary line. KIND is one of chain-loop, chain-order, chain-skip,\n"
    "  chain-end, index-slot, duplicate-name, duplicate-number, record-number,\n"
    "  past-last-record, unknown-parent, own-ancestor, name-encoding, name-length,\n"
    "  file-size. Exit status 0 without faults, 1 with faults, 2 when a file\n"
    "  cannot be read.",
    Run,
};
