// The whole database as the CSV that the database builder reads: a header,
// then every horse of b0.pro, b1.pro and b2.pro in record order, with its
// name as stored, its parents by name and its display number, in UTF-8. The
// builder numbers each file's horses in the order of the CSV, so a database
// that it built comes back byte for byte. What the CSV cannot carry (two
// horses of one file with one name, a parent that no record bears, a name
// the builder would refuse or change, a horse that is its own ancestor) is
// left out and told, horse by horse.
#pragma once

#include "HorseDatabase.h"
#include "StopRequest.h"

#include <string>
#include <string_view>
#include <vector>

struct DumpProblem {
    HorseRef horse;
    std::string reason;  // UTF-8, naming the horse
};

struct DatabaseDump {
    std::string csv;  // UTF-8, no byte-order mark, lines ending in "\n"
    std::vector<DumpProblem> problems;
};

inline constexpr std::string_view kDumpHeader = "category,name,sire,dam,number";

// Throws CFileException when a record file is not open, and CStopped when
// stop asks it to, between its passes.
DatabaseDump DumpDatabase(const CHorseDatabase& database, const StopRequest& stop = {});
