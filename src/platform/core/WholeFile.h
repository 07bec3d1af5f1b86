// Reading a whole file and replacing one atomically, with the errno of the
// step that failed: the one way every layer reads a whole file and writes a
// file that must never be left half-written (the profile, reports, data files,
// charts and lists). Callers turn the errno into a message or an exception.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Returned, in place of an errno, for a path that names something other than a
// regular file or a directory (a FIFO, a device, a socket).
inline constexpr int kNotRegularFile = 0x10000;
// Returned when another process keeps the folder's lock past the wait.
inline constexpr int kLockTimedOut = 0x10001;
// Returned when the folder offers no lock at all (its lock file can be neither
// created nor opened, or the file system has no locks).
inline constexpr int kNoLock = 0x10002;

// The name of the file in a folder that UpdateWholeFile locks. It stays there:
// removing it would let two writers lock two different files.
inline constexpr const char* kLockFileName = ".zenkora.lock";

// The system's text for err: strerror, or the text of the codes above.
std::string FileErrorText(int err);

// Opens file for reading without ever blocking (a FIFO would wait for a
// writer) and refuses anything but a regular file: EISDIR for a directory,
// kNotRegularFile for the rest. Returns the descriptor, or -1 with err set.
int OpenRegularFileForReading(const std::filesystem::path& file, int& err);

// Reads the whole file into content. Returns 0, or the errno of the failure
// (ENOENT when it does not exist, EISDIR for a directory, kNotRegularFile).
int ReadWholeFile(const std::filesystem::path& file, std::string& content);

// Writes content into a temporary file in the target's folder, flushes it to
// the disk and renames it over target. The temporary has no name while it is
// written where the file system offers unnamed files (O_TMPFILE), so that a
// writer killed meanwhile leaves nothing; elsewhere it is ".NAME.XXXXXX", and
// such temporaries of this user older than a minute, which only a killed
// writer leaves, are removed before each write. A symbolic link is followed and its
// final target replaced (a dangling link fails with ENOENT). An existing
// target's permission bits are kept; a new file gets 0666 less the umask; an
// existing target that may not be written, or has no write bit at all, is
// refused with EACCES, and one that is no regular file with kNotRegularFile.
// Returns 0, or the errno of the failing step, in which case the temporary is
// gone and target is untouched.
int ReplaceWholeFile(const std::filesystem::path& target, std::string_view content);

// How a writer waits for a lock that another process holds. tryLock takes the
// lock when it is free and says whether it did; it may be called from any
// thread. Returns 0 once tryLock succeeded, kLockTimedOut, or ECANCELED when
// the user gave up waiting.
using LockWait = std::function<int(const std::function<bool()>& tryLock)>;
// Tries every few milliseconds in the calling thread, up to limit.
LockWait WaitUpTo(std::chrono::milliseconds limit);

// Returned by the change of UpdateWholeFile when the content needs no write.
inline constexpr int kUnchanged = -1;

// Read, change and replace as one step that no other process updating the
// same file through this function can interleave with: an advisory lock on
// the file kLockFileName in the target's folder is held throughout (never on
// the file itself, which the rename replaces). The lock file is created with
// read and write for those who may write the folder and for nobody else, so
// that a user who can only read the folder cannot hold the lock; a folder
// where no lock can be had is not written (kNoLock). change gets the current
// content (empty and exists false when there is no file yet) and returns 0 to
// have the file replaced with it, kUnchanged to leave it (0 is returned), or
// an error code that is returned without writing. written, when given, is
// called after a replace while the lock is still held, when the file on disk
// is the one just written.
int UpdateWholeFile(const std::filesystem::path& target,
                    const std::function<int(std::string& content, bool exists)>& change,
                    const LockWait& wait = WaitUpTo(std::chrono::seconds(10)),
                    const std::function<void(const std::filesystem::path& file)>& written = {});
