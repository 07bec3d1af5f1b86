// The whole of `zenkora-cli mkdb`: reads the CSV, builds the six data files
// and writes them into the output folder as a whole, or writes nothing.
#pragma once

#include "BuildIssue.h"

#include <filesystem>
#include <vector>

struct MakeDatabaseReport {
    std::vector<BuildIssue> errors;    // not empty: nothing was written
    std::vector<BuildIssue> warnings;
};

MakeDatabaseReport MakeDatabase(const std::filesystem::path& csvFile, const std::filesystem::path& outDir);
