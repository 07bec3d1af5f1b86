// Reading a whole file and replacing one atomically, with the errno of the
// step that failed. Used by the profile and the report files; not public.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Reads the whole file into content. Returns 0, or the errno of the failure
// (ENOENT when it does not exist, EISDIR for a directory).
int ReadWholeFile(const std::filesystem::path& file, std::string& content);

// Writes content into a temporary file in the target's folder, flushes it to
// the disk and renames it over target. An existing target's permission bits
// are kept; a new file gets 0666 less the umask; an existing target that may
// not be written, or has no write bit at all, is refused with EACCES. Returns
// 0, or the errno of the failing step, in which case the temporary is gone and
// target is untouched.
int ReplaceWholeFile(const std::filesystem::path& target, std::string_view content);
