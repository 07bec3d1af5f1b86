// Maps a path formed the Windows way ("\" separators, perhaps a drive letter,
// perhaps relative) to a path of this system.
#pragma once

#include <filesystem>
#include <string_view>

// sjisPath is Shift-JIS. "\" becomes "/", a leading drive letter ("C:") is
// dropped, a relative path is resolved against the current directory,
// trailing blanks of each name are dropped, and a name that does not exist
// with its exact case is matched case-insensitively within its folder.
std::filesystem::path MapWindowsPath(std::string_view sjisPath);
