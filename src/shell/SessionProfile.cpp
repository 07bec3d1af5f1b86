#include "SessionProfile.h"

#include "AsciiCase.h"
#include "FileException.h"
#include "MessageBox.h"
#include "ShiftJis.h"

#include <charconv>

CSessionProfile::CSessionProfile(CIniProfile& file, IMessageBox& messages) : m_file(file), m_messages(messages) {}

CSessionProfile::Key CSessionProfile::KeyOf(std::string_view section, std::string_view key)
{
    // Lower case on the UTF-8 form: a Shift-JIS trail byte may look like a letter.
    auto lower = [](std::string_view sjis) {
        std::string text = SjisToUtf8(sjis);
        for (char& c : text)
            c = AsciiLower(c);
        return text;
    };
    return {lower(section), lower(key)};
}

std::string CSessionProfile::GetString(std::string_view section, std::string_view key, std::string_view def)
{
    if (auto it = m_unsaved.find(KeyOf(section, key)); it != m_unsaved.end())
        return it->second;
    return m_file.GetString(section, key, def);
}

int CSessionProfile::GetInt(std::string_view section, std::string_view key, int def)
{
    if (auto it = m_unsaved.find(KeyOf(section, key)); it != m_unsaved.end()) {
        // Only WriteInt's own digits are kept here.
        int value = 0;
        std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
        return value;
    }
    return m_file.GetInt(section, key, def);
}

bool CSessionProfile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    if (m_file.WriteString(section, key, value)) {
        m_unsaved.erase(KeyOf(section, key));
        return true;
    }
    m_unsaved[KeyOf(section, key)] = std::string(value);
    ReportFailure();
    return false;
}

bool CSessionProfile::WriteStrings(std::string_view section, const Entries& entries)
{
    if (m_file.WriteStrings(section, entries)) {
        for (const auto& [key, value] : entries)
            m_unsaved.erase(KeyOf(section, key));
        return true;
    }
    for (const auto& [key, value] : entries)
        m_unsaved[KeyOf(section, key)] = value;
    ReportFailure();
    return false;
}

bool CSessionProfile::WriteInt(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

std::string CSessionProfile::GetPath(std::string_view section, std::string_view key, std::string_view def)
{
    if (auto it = m_unsavedPaths.find(KeyOf(section, key)); it != m_unsavedPaths.end())
        return it->second;
    return m_file.GetPath(section, key, def);
}

bool CSessionProfile::WritePath(std::string_view section, std::string_view key, std::string_view utf8Path)
{
    if (m_file.WritePath(section, key, utf8Path)) {
        m_unsavedPaths.erase(KeyOf(section, key));
        return true;
    }
    m_unsavedPaths[KeyOf(section, key)] = std::string(utf8Path);
    ReportFailure();
    return false;
}

void CSessionProfile::ReportFailure()
{
    if (m_bReported)
        return;
    m_bReported = true;
    const std::string utf8 = "設定ファイル「" + m_file.Path().string() + "」に書き込めません: " +
                             JapaneseSystemError(m_file.LastWriteError()) +
                             "\n変更した設定は、このプログラムを終了するまで有効です。";
    m_messages.MessageBox(Utf8ToSjis(utf8).value_or(std::string()), {}, MB_ICONEXCLAMATION | MB_OK);
}
