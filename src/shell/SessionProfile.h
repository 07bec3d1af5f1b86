// The profile as the program uses it: reads and writes go to ZENKORA.INI.
// The window never waits for another process's lock on it: a setting is
// written at once when the lock is free, and otherwise kept and written off
// the window's thread (a job of the runner) as soon as the lock comes free. A kept setting applies
// meanwhile. A write that fails for any other reason keeps its value for the
// rest of the session, so the setting still applies until the program ends,
// and the first such failure is reported in a message box naming the profile
// and the system's reason.
#pragma once

#include "Profile.h"
#include "Runner.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

class IMessageBox;

class CSessionProfile : public IProfile {
public:
    CSessionProfile(CIniProfile& file, IMessageBox& messages);
    ~CSessionProfile() override;
    CSessionProfile(const CSessionProfile&) = delete;
    CSessionProfile& operator=(const CSessionProfile&) = delete;

    std::string GetString(std::string_view section, std::string_view key, std::string_view def) override;
    int GetInt(std::string_view section, std::string_view key, int def) override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    bool WriteInt(std::string_view section, std::string_view key, int value) override;
    std::string GetPath(std::string_view section, std::string_view key, std::string_view def) override;
    bool WritePath(std::string_view section, std::string_view key, std::string_view utf8Path) override;
    bool WriteStrings(std::string_view section, const Entries& entries) override;

    // At the end of the session: waits up to limit for the settings that
    // wait for the lock, then stops the writer; one message when some could
    // not be written.
    void FinishWrites(std::chrono::milliseconds limit = std::chrono::seconds(2));

private:
    // Section and key in lower case, and whether the value is a path.
    using Key = std::tuple<std::string, std::string, bool>;
    struct Held {
        std::string section;  // as the caller gave them
        std::string key;
        std::string value;    // Shift-JIS, or UTF-8 for a path
        bool waiting;         // for the lock (the writer writes it), else refused for good
    };
    static Key KeyOf(std::string_view section, std::string_view key, bool path);
    const Held* Find(const Key& key) const;
    bool Write(std::string_view section, std::string_view key, std::string_view value, bool path);
    bool AnyWaiting() const;
    void RunWriter();
    void ReportFailure(int err);

    CIniProfile& m_file;  // the window's thread's only
    IMessageBox& m_messages;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<Key, Held> m_held;
    int m_writerError = 0;  // the last failure other than the lock's, seen by the writer
    bool m_stop = false;
    bool m_bWriterStarted = false;
    bool m_bReported = false;
    // Last: the writer reads the members above, so it is waited for first.
    CRunner m_writer{CRunner::AtEnd::waitForWork};
};
