// Writes the six data files into a folder as a whole: they are written into a
// new folder beside it, which then takes the old folder's place, so a failure
// leaves the old database as it was.
#pragma once

#include "DatabaseBuilder.h"

#include <filesystem>

class CDatabaseWriter {
public:
    // Throws std::runtime_error with the reason (UTF-8) on failure. A folder
    // that holds files other than the six data files is not replaced.
    static void Write(const std::filesystem::path& outDir, const DatabaseImage& image);
};
