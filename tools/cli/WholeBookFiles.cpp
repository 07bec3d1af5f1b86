/*
 * Throws a usage error with the file's path and the reason when a listed record file has no whole
 * record, and otherwise returns without effect.
 */
#include "WholeBookFiles.h"

#include "CliArgs.h"
#include "DatabaseCheck.h"
#include "WinPath.h"

#include <vector>

void RequireWholeRecords(const CHorseDatabase& database, std::initializer_list<Category> files)
{
    const std::vector<Category> list(files);
    const std::optional<Category> empty = FileWithoutRecords(database, list);
    if (!empty)
        return;
    const std::string path =
        MapWindowsPath(database.DataFilePath(record_layout::kRecordFileNames[CategoryIndex(*empty)])).string();
    throw CUsageError(PathForMessage(path) + " holds no whole record: " + NoWholeRecordReason(database, *empty));
}
