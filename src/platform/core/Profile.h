// The private profile: string and integer settings by section and key.
// Values are Shift-JIS inside the system, except for paths, which stay in the
// file system's encoding (UTF-8) so that any folder the system can name works.
#pragma once

#include "WholeFile.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

class IProfile {
public:
    virtual ~IProfile() = default;
    // The value, cut to at most 259 bytes, or def when the key is absent.
    virtual std::string GetString(std::string_view section, std::string_view key,
                                  std::string_view def) = 0;
    // The value's leading decimal integer (optional sign), 0 when it has none,
    // or def when the key is absent.
    virtual int GetInt(std::string_view section, std::string_view key, int def) = 0;
    // Return false when the profile could not be written.
    virtual bool WriteString(std::string_view section, std::string_view key,
                             std::string_view value) = 0;
    virtual bool WriteInt(std::string_view section, std::string_view key, int value) = 0;
    // A directory setting in UTF-8 exactly as the profile holds it (not cut,
    // not converted), or def when the key is absent.
    virtual std::string GetPath(std::string_view section, std::string_view key, std::string_view def) = 0;
    // Stores a UTF-8 path as it is; false when it is not valid UTF-8 or the
    // profile could not be written.
    virtual bool WritePath(std::string_view section, std::string_view key, std::string_view utf8Path) = 0;
    // Several keys of one section (Shift-JIS keys and values), written as
    // WriteString writes each; a profile on disk replaces its file once, so
    // that saving the window's keys at exit waits for the disk once.
    using Entries = std::vector<std::pair<std::string, std::string>>;
    virtual bool WriteStrings(std::string_view section, const Entries& entries)
    {
        bool written = true;
        for (const auto& [key, value] : entries)
            written = WriteString(section, key, value) && written;
        return written;
    }
};

class IniText;

// ZENKORA.INI on disk: UTF-8, or Shift-JIS when the file is not valid UTF-8.
// Section and key names compare without regard to case, values are trimmed,
// every other line is kept on write, and the file is replaced atomically.
// The file is read once and again only when it changes (another file, size or
// modification time), held in memory about its own size, and written only
// when a value changes. Not for use from two threads at once.
class CIniProfile : public IProfile {
public:
    explicit CIniProfile(std::filesystem::path file);
    ~CIniProfile() override;
    CIniProfile(CIniProfile&&) noexcept;
    CIniProfile& operator=(CIniProfile&&) noexcept;

    // A profile that starts empty and is never written to any file: the
    // settings of a run that must leave nothing behind.
    static CIniProfile InMemory();

    // How a write waits for another process's lock on the profile's folder;
    // by default up to 10 s.
    void SetLockWait(LockWait wait);

    // $XDG_CONFIG_HOME/zenkora/ZENKORA.INI, by default ~/.config/zenkora/ZENKORA.INI.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return m_file; }
    // The errno of the last write that failed, 0 after a write that succeeded.
    int LastWriteError() const { return m_lastWriteError; }

    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view def) override;
    int GetInt(std::string_view section, std::string_view key, int def) override;
    bool WriteString(std::string_view section, std::string_view key,
                     std::string_view value) override;
    bool WriteInt(std::string_view section, std::string_view key, int value) override;
    std::string GetPath(std::string_view section, std::string_view key, std::string_view def) override;
    bool WritePath(std::string_view section, std::string_view key, std::string_view utf8Path) override;
    bool WriteStrings(std::string_view section, const Entries& entries) override;

private:
    // What tells one state of the file from another.
    struct FileIdentity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        time_t seconds = 0;
        long nanoseconds = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    static FileIdentity IdentityOf(const std::filesystem::path& file);
    // The file's text, read when it changed; nullptr when it cannot be read.
    const IniText* Text();
    std::optional<std::string> LookUpUtf8(std::string_view section, std::string_view key);
    std::optional<std::string> LookUp(std::string_view section, std::string_view key);
    bool WriteUtf8(std::string_view section, std::string_view key, std::string_view utf8Value);
    // The entries (UTF-8 keys and values) in one replacement of the file;
    // nothing is written when any of them could not be read back as written.
    bool WriteUtf8Entries(std::string_view section, const Entries& utf8Entries);

    std::filesystem::path m_file;
    bool m_inMemory = false;
    LockWait m_lockWait = WaitUpTo(std::chrono::seconds(10));
    std::unique_ptr<IniText> m_text;
    FileIdentity m_identity;
    bool m_readable = false;
    int m_lastWriteError = 0;
};
