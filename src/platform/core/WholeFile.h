// Reading a whole file and replacing one atomically, with the errno of the
// step that failed. Used by the profile, the report files and the data files;
// not public.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Returned, in place of an errno, for a path that names something other than a
// regular file or a directory (a FIFO, a device, a socket).
inline constexpr int kNotRegularFile = 0x10000;
// Returned when another process keeps the folder's lock past the wait.
inline constexpr int kLockTimedOut = 0x10001;

// The system's text for err: strerror, or the text of the two codes above.
std::string FileErrorText(int err);

// Opens file for reading without ever blocking (a FIFO would wait for a
// writer) and refuses anything but a regular file: EISDIR for a directory,
// kNotRegularFile for the rest. Returns the descriptor, or -1 with err set.
int OpenRegularFileForReading(const std::filesystem::path& file, int& err);

// Reads the whole file into content. Returns 0, or the errno of the failure
// (ENOENT when it does not exist, EISDIR for a directory, kNotRegularFile).
int ReadWholeFile(const std::filesystem::path& file, std::string& content);

// Writes content into a temporary file in the target's folder, flushes it to
// the disk and renames it over target. A symbolic link is followed and its
// final target replaced (a dangling link fails with ENOENT). An existing
// target's permission bits are kept; a new file gets 0666 less the umask; an
// existing target that may not be written, or has no write bit at all, is
// refused with EACCES, and one that is no regular file with kNotRegularFile.
// Returns 0, or the errno of the failing step, in which case the temporary is
// gone and target is untouched.
int ReplaceWholeFile(const std::filesystem::path& target, std::string_view content);

// Read, change and replace as one step that no other process updating the
// same file through this function can interleave with: an advisory lock on
// the target's folder is held throughout (never on the file itself, which the
// rename replaces). change gets the current content (empty and exists false
// when there is no file yet) and returns 0 to have the file replaced with it,
// or an error code that is returned without writing.
int UpdateWholeFile(const std::filesystem::path& target,
                    const std::function<int(std::string& content, bool exists)>& change);
