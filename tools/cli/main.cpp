// zenkora-cli: the database builder and the document's operations on the
// command line. Names on the command line and in the output are UTF-8.
#include "CliArgs.h"
#include "CliCommand.h"
#include "FileException.h"

#include <array>
#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::array kCommands{
    &kMkdbCommand, &kPedigreeCommand, &kFindCommand, &kCrossesCommand, &kOffspringCommand, &kReportCommand,
    &kCoiCommand, &kMatingCommand, &kPlanCommand, &kLineCommand, &kFamilyCommand, &kDumpCommand, &kCheckCommand,
    &kExportCommand, &kCarriersCommand, &kGridCommand,
#ifdef ZENKORA_CLI_CHART
    &kChartCommand,
#endif
};

void PrintHelp(std::ostream& out, const CliCommand* only = nullptr)
{
    if (!only)
        out << "usage: zenkora-cli SUBCOMMAND [OPTIONS]\n"
               "       zenkora-cli --help | --version\n\n"
               "Without --data (or --out for report) the folders of the profile are used;\n"
               "the profile itself is never written. C is the category: 0 stallion,\n"
               "1 broodmare, 2 active horse. Fields are separated by one tab. Exit status:\n"
               "0 done; 1 no exact match, mkdb found errors, dump left horses out or check\n"
               "found faults; 2 a wrong command line, missing or unreadable data files or a\n"
               "report or chart that cannot be written.\n\n";
    for (const CliCommand* command : kCommands) {
        if (only && command != only)
            continue;
        out << "zenkora-cli " << command->usage << '\n' << command->description << "\n\n";
    }
}

int Fail(const std::string& where, const std::string& message)
{
    std::cerr << "zenkora-cli" << where << ": " << message << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Past a file-size limit a write then fails with EFBIG, which is reported
    // as a full disk is, instead of the signal ending the tool mid-write.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintHelp(std::cerr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "zenkora-cli " ZENKORA_VERSION "\n";
        return 0;
    }
    for (const CliCommand* command : kCommands) {
        if (args[0] != command->name)
            continue;
        const std::span<const std::string> rest(args.begin() + 1, args.end());
        for (const std::string& arg : rest) {
            if (arg == "--")
                break;
            if (arg == "--help" || arg == "-h") {
                PrintHelp(std::cout, command);
                return 0;
            }
        }
        const std::string where = " " + std::string(command->name);
        try {
            return command->run(rest);
        } catch (const CUsageError& e) {
            return Fail(where, e.what());
        } catch (const CFileException& e) {
            return Fail(where, e.m_strFileName + ": " + e.m_strReason);
        } catch (const std::exception& e) {
            return Fail(where, e.what());
        }
    }
    return Fail("", "unknown subcommand \"" + args[0] + "\" (see zenkora-cli --help)");
}
