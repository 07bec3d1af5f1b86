// The profile as the program uses it: reads and writes go to ZENKORA.INI.
// A write that fails keeps its value for the rest of the session, so the
// setting still applies until the program ends, and the first such failure
// is reported in a message box naming the profile and the system's reason.
#pragma once

#include "Profile.h"

#include <map>
#include <string>
#include <utility>

class IMessageBox;

class CSessionProfile : public IProfile {
public:
    CSessionProfile(CIniProfile& file, IMessageBox& messages);

    std::string GetString(std::string_view section, std::string_view key, std::string_view def) override;
    int GetInt(std::string_view section, std::string_view key, int def) override;
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    bool WriteInt(std::string_view section, std::string_view key, int value) override;
    std::string GetPath(std::string_view section, std::string_view key, std::string_view def) override;
    bool WritePath(std::string_view section, std::string_view key, std::string_view utf8Path) override;
    bool WriteStrings(std::string_view section, const Entries& entries) override;

private:
    using Key = std::pair<std::string, std::string>;  // section and key, lower case
    static Key KeyOf(std::string_view section, std::string_view key);
    void ReportFailure();

    CIniProfile& m_file;
    IMessageBox& m_messages;
    std::map<Key, std::string> m_unsaved;       // Shift-JIS values the file could not take
    std::map<Key, std::string> m_unsavedPaths;  // and UTF-8 paths
    bool m_bReported = false;
};
