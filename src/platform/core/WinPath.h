// Maps a path formed the Windows way ("\" separators, perhaps a drive letter,
// perhaps relative) to a path of this system.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// path is UTF-8, the file system's encoding: directory settings are kept in it
// and a name made from Shift-JIS text is converted before it is joined on.
// "\" becomes "/", a leading drive letter ("C:") is dropped, a relative path
// is resolved against the current directory, trailing blanks of each name are
// dropped, and a name that does not exist with its exact case is matched
// case-insensitively within its folder. The time taken grows with the
// path's length; names past the system's path limit (PATH_MAX), where every
// open fails with ENAMETOOLONG, are not looked up. A NUL byte becomes U+FFFD,
// so that the path never names a shorter one when it is passed on.
std::filesystem::path MapWindowsPath(std::string_view path);

// The path as a message shows it: one past the system's path limit is cut
// there and ends in "…", so that the reason after it stays in sight.
std::string PathForMessage(const std::filesystem::path& path);

// The Windows form of a path of this system, as the profile and the settings
// dialog hold directories: UTF-8 with "\" between the names
// ("/usr/share/zenkora" becomes "\usr\share\zenkora"). nullopt when a name
// is not valid UTF-8, which no setting can hold.
std::optional<std::string> ToWindowsPath(const std::filesystem::path& path);
