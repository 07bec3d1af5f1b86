// One subcommand of zenkora-cli: its name, its usage for --help and the
// function that runs it. A new subcommand is one source file that defines
// such an object, plus one line in the table of main.cpp.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct CliCommand {
    std::string_view name;
    std::string_view usage;        // the synopsis line
    std::string_view description;  // the lines under it, each indented by two blanks
    // Returns the exit status; throws CUsageError for status 2.
    int (*run)(std::span<const std::string> args);
};

extern const CliCommand kMkdbCommand;
extern const CliCommand kPedigreeCommand;
extern const CliCommand kFindCommand;
extern const CliCommand kCrossesCommand;
extern const CliCommand kOffspringCommand;
extern const CliCommand kReportCommand;
extern const CliCommand kChartCommand;
extern const CliCommand kCoiCommand;
extern const CliCommand kMatingCommand;
extern const CliCommand kRelationCommand;
extern const CliCommand kDumpCommand;
extern const CliCommand kCheckCommand;
extern const CliCommand kExportCommand;
extern const CliCommand kLineCommand;
extern const CliCommand kFamilyCommand;
extern const CliCommand kPlanCommand;
extern const CliCommand kCarriersCommand;
extern const CliCommand kPopulationCommand;
extern const CliCommand kKinshipCommand;
extern const CliCommand kGridCommand;
