#include "Profile.h"

#include "AsciiCase.h"
#include "ShiftJis.h"
#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxValueBytes = 259;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// One line of the file in UTF-8, without and with its line end.
struct Line {
    std::string text;
    std::string end;
};

// The profile file as lines of UTF-8 text. A file that is not valid UTF-8 is
// Shift-JIS, as a profile from an earlier version is, and is converted on
// reading.
struct IniText {
    bool bom = false;
    std::vector<Line> lines;

    // The section header's name, or nullopt when the line is no header.
    static std::optional<std::string_view> SectionOf(const Line& line)
    {
        std::string_view t = Trim(line.text);
        if (t.size() < 2 || t.front() != '[')
            return std::nullopt;
        size_t close = t.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        return Trim(t.substr(1, close - 1));
    }

    // Splits "key=value"; nullopt for comments and lines without "=".
    static std::optional<std::pair<std::string_view, std::string_view>> EntryOf(const Line& line)
    {
        std::string_view t = Trim(line.text);
        if (t.empty() || t.front() == ';')
            return std::nullopt;
        size_t eq = t.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        return std::pair{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
    }

    // The line index range [first, last) of the first section so named.
    std::optional<std::pair<size_t, size_t>> FindSection(std::string_view section) const
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            auto name = SectionOf(lines[i]);
            if (!name || !EqualsIgnoringAsciiCase(*name, section))
                continue;
            size_t end = i + 1;
            while (end < lines.size() && !SectionOf(lines[end]))
                ++end;
            return std::pair{i + 1, end};
        }
        return std::nullopt;
    }

    std::optional<size_t> FindKey(std::pair<size_t, size_t> range, std::string_view key) const
    {
        for (size_t i = range.first; i < range.second; ++i) {
            auto entry = EntryOf(lines[i]);
            if (entry && EqualsIgnoringAsciiCase(entry->first, key))
                return i;
        }
        return std::nullopt;
    }

    // The line end that new lines get: the file's own, else the system's.
    std::string NewLineEnd() const
    {
        for (const Line& line : lines)
            if (!line.end.empty())
                return line.end;
        return "\n";
    }

    std::string Serialize() const
    {
        std::string out = bom ? std::string(kBom) : std::string();
        for (const Line& line : lines)
            out += line.text + line.end;
        return out;
    }
};

IniText ParseIni(std::string content)
{
    IniText ini;
    if (content.starts_with(kBom)) {
        ini.bom = true;
        content.erase(0, kBom.size());
    }
    if (!IsValidUtf8(content))
        content = SjisToUtf8(content);
    // CR LF, LF and a lone CR all end a line; each line keeps its own end.
    size_t pos = 0;
    while (pos < content.size()) {
        size_t textEnd = content.find_first_of("\r\n", pos);
        if (textEnd == std::string::npos)
            textEnd = content.size();
        size_t next = textEnd;
        if (next < content.size())
            next += content.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        ini.lines.push_back({content.substr(pos, textEnd - pos), content.substr(textEnd, next - textEnd)});
        pos = next;
    }
    return ini;
}

// Cuts to at most max bytes without leaving half of a double-byte character.
std::string CutSjis(std::string s, size_t max)
{
    if (s.size() <= max)
        return s;
    size_t end = 0;
    while (end < max) {
        size_t len = IsSjisLeadByte(static_cast<unsigned char>(s[end])) ? 2 : 1;
        if (end + len > max)
            break;
        end += len;
    }
    s.resize(end);
    return s;
}

// The whole file, an empty text when it does not exist, nullopt when it
// exists but cannot be read.
std::optional<std::string> ReadProfileText(const fs::path& file, int* error = nullptr)
{
    std::string content;
    int err = ReadWholeFile(file, content);
    if (err == ENOENT)
        return std::string();
    if (error != nullptr)
        *error = err;
    if (err != 0)
        return std::nullopt;
    return content;
}

// The trimmed value of section/key in UTF-8, nullopt when it is absent.
std::optional<std::string> LookUpUtf8(const fs::path& file, std::string_view section, std::string_view key)
{
    auto content = ReadProfileText(file);
    if (!content)
        return std::nullopt;
    IniText ini = ParseIni(std::move(*content));
    // Names are trimmed as the file's names are, so that " Dir" is "Dir".
    auto range = ini.FindSection(SjisToUtf8(Trim(section)));
    if (!range)
        return std::nullopt;
    auto line = ini.FindKey(*range, SjisToUtf8(Trim(key)));
    if (!line)
        return std::nullopt;
    return std::string(IniText::EntryOf(ini.lines[*line])->second);
}

// The trimmed value of section/key in Shift-JIS, nullopt when it is absent.
std::optional<std::string> LookUp(const fs::path& file, std::string_view section, std::string_view key)
{
    auto value = LookUpUtf8(file, section, key);
    if (!value)
        return std::nullopt;
    return Utf8ToSjisLossy(*value);
}

// Sets key in section to value (all UTF-8), adding the key, or the section,
// where the file lacks it.
void SetEntry(IniText& ini, const std::string& sectionText, const std::string& keyText,
              const std::string& valueText)
{
    std::string entry = keyText + "=" + valueText;
    std::string end = ini.NewLineEnd();

    if (auto range = ini.FindSection(sectionText)) {
        if (auto line = ini.FindKey(*range, keyText)) {
            // The key keeps the spelling it has in the file.
            std::string existingKey(IniText::EntryOf(ini.lines[*line])->first);
            ini.lines[*line].text = existingKey + "=" + valueText;
            if (ini.lines[*line].end.empty())
                ini.lines[*line].end = end;
        } else {
            // After the section's last non-blank line, so that blank lines
            // before the next section stay where they are.
            size_t at = range->second;
            while (at > range->first && Trim(ini.lines[at - 1].text).empty())
                --at;
            if (at > 0 && ini.lines[at - 1].end.empty())
                ini.lines[at - 1].end = end;
            ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), Line{entry, end});
        }
    } else {
        if (!ini.lines.empty()) {
            if (ini.lines.back().end.empty())
                ini.lines.back().end = end;
            if (!Trim(ini.lines.back().text).empty())
                ini.lines.push_back({"", end});
        }
        ini.lines.push_back({"[" + sectionText + "]", end});
        ini.lines.push_back({entry, end});
    }
}

}  // namespace

CIniProfile::CIniProfile(fs::path file) : m_file(std::move(file)) {}

fs::path CIniProfile::DefaultPath()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            const passwd* user = ::getpwuid(::getuid());
            home = user != nullptr ? user->pw_dir : "/";
        }
        base = fs::path(home) / ".config";
    }
    return base / "zenkora" / "ZENKORA.INI";
}

std::string CIniProfile::GetString(std::string_view section, std::string_view key, std::string_view def)
{
    return CutSjis(LookUp(m_file, section, key).value_or(std::string(def)), kMaxValueBytes);
}

int CIniProfile::GetInt(std::string_view section, std::string_view key, int def)
{
    auto value = LookUp(m_file, section, key);
    if (!value)
        return def;
    std::string_view digits = *value;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    long long n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            break;
        // Past the range of int the value stays at its limit.
        n = std::min<long long>(n * 10 + (c - '0'), static_cast<long long>(INT_MAX) + 1);
    }
    n = negative ? -n : n;
    return static_cast<int>(std::clamp<long long>(n, INT_MIN, INT_MAX));
}

bool CIniProfile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    m_lastWriteError = EINVAL;  // a line break
    return WriteUtf8(section, key, SjisToUtf8(value));
}

std::string CIniProfile::GetPath(std::string_view section, std::string_view key, std::string_view def)
{
    return LookUpUtf8(m_file, section, key).value_or(std::string(def));
}

bool CIniProfile::WritePath(std::string_view section, std::string_view key, std::string_view utf8Path)
{
    m_lastWriteError = EINVAL;  // a line break, or no UTF-8
    return IsValidUtf8(utf8Path) && WriteUtf8(section, key, utf8Path);
}

bool CIniProfile::WriteUtf8(std::string_view section, std::string_view key, std::string_view value)
{
    // A line break would split the entry and change the file's structure;
    // a "]" in a section name, or a key that holds "=" or reads as a comment
    // or a section, would write a line that does not read back as itself.
    // The names are looked at in UTF-8, where no byte of a character is "]".
    const std::string sectionText = SjisToUtf8(Trim(section));
    const std::string keyText = SjisToUtf8(Trim(key));
    for (std::string_view part : {std::string_view(sectionText), std::string_view(keyText), value})
        if (part.find_first_of("\r\n") != std::string_view::npos)
            return false;
    if (sectionText.find(']') != std::string::npos || keyText.find('=') != std::string::npos ||
        keyText.starts_with(';') || keyText.starts_with('['))
        return false;
    std::error_code ec;
    if (m_file.has_parent_path())
        fs::create_directories(m_file.parent_path(), ec);
    // Under the folder's lock, so that a second instance writing at the same
    // time cannot put back the file as it was before this change. Settings
    // that exist but cannot be read are never replaced: the read's error
    // comes back.
    m_lastWriteError = UpdateWholeFile(m_file, [&](std::string& content, bool) {
        IniText ini = ParseIni(std::move(content));
        SetEntry(ini, sectionText, keyText, std::string(value));
        content = ini.Serialize();
        return 0;
    });
    return m_lastWriteError == 0;
}

bool CIniProfile::WriteInt(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}
