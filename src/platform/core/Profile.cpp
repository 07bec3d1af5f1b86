#include "Profile.h"

#include "AsciiCase.h"
#include "ShiftJis.h"
#include "WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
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

// Where one line lies in the text: its text [begin, textEnd), its line end
// [textEnd, end).
struct LineSpan {
    size_t begin;
    size_t textEnd;
    size_t end;
};

// The line that starts at pos. CR LF, LF and a lone CR all end a line.
LineSpan LineAt(std::string_view text, size_t pos)
{
    size_t textEnd = text.find_first_of("\r\n", pos);
    if (textEnd == std::string_view::npos)
        textEnd = text.size();
    size_t end = textEnd;
    if (end < text.size())
        end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    return {pos, textEnd, end};
}

}  // namespace

// The profile file as one UTF-8 text, held once: lines are found in it, not
// copied out of it, so that memory stays at about the file's size. A file
// that is not valid UTF-8 is Shift-JIS, as a profile written by an earlier
// release is, and is converted on reading.
class IniText {
public:
    explicit IniText(std::string content = {})
    {
        if (content.starts_with(kBom)) {
            m_bom = true;
            content.erase(0, kBom.size());
        }
        m_text = IsValidUtf8(content) ? std::move(content) : SjisToUtf8(content);
        IndexSections();
    }

    // The trimmed value of section/key, nullopt when it is absent.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const
    {
        auto range = FindSection(section);
        if (!range)
            return std::nullopt;
        auto line = FindKey(*range, key);
        if (!line)
            return std::nullopt;
        return EntryOf(Text(*line))->second;
    }

    // Sets key in section to value, adding the key, or the section, where
    // the text lacks it. False when the text already holds exactly that value.
    bool Set(std::string_view section, std::string_view key, std::string_view value)
    {
        const std::string end = NewLineEnd();
        if (auto range = FindSection(section)) {
            if (auto line = FindKey(*range, key)) {
                const auto entry = *EntryOf(Text(*line));
                if (entry.second == value)
                    return false;
                // The key keeps the spelling it has in the file.
                std::string replacement = std::string(entry.first) + "=" + std::string(value);
                if (line->end == line->textEnd)
                    replacement += end;
                m_text.replace(line->begin, line->textEnd - line->begin, replacement);
            } else {
                // After the section's last non-blank line, so that blank
                // lines before the next section stay where they are.
                size_t at = range->first;
                bool atHasEnd = at > 0 && (m_text[at - 1] == '\n' || m_text[at - 1] == '\r');
                for (size_t pos = range->first; pos < range->second;) {
                    const LineSpan span = LineAt(m_text, pos);
                    if (!Trim(Text(span)).empty()) {
                        at = span.end;
                        atHasEnd = span.end > span.textEnd;
                    }
                    pos = span.end;
                }
                std::string insert = atHasEnd || at == 0 ? std::string() : end;
                insert += std::string(key) + "=" + std::string(value) + end;
                m_text.insert(at, insert);
            }
        } else {
            std::string append;
            if (!m_text.empty()) {
                LineSpan last{0, 0, 0};
                for (size_t pos = 0; pos < m_text.size(); pos = last.end)
                    last = LineAt(m_text, pos);
                if (last.end == last.textEnd)
                    append += end;
                if (!Trim(Text(last)).empty())
                    append += end;
            }
            append += "[" + std::string(section) + "]" + end + std::string(key) + "=" + std::string(value) + end;
            m_text += append;
        }
        IndexSections();
        return true;
    }

    std::string Serialize() const { return m_bom ? std::string(kBom) + m_text : m_text; }

    // The section header's name, or nullopt when the line is no header.
    static std::optional<std::string_view> SectionOf(std::string_view line)
    {
        std::string_view t = Trim(line);
        if (t.size() < 2 || t.front() != '[')
            return std::nullopt;
        size_t close = t.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        return Trim(t.substr(1, close - 1));
    }

    // Splits "key=value"; nullopt for comments and lines without "=".
    static std::optional<std::pair<std::string_view, std::string_view>> EntryOf(std::string_view line)
    {
        std::string_view t = Trim(line);
        if (t.empty() || t.front() == ';')
            return std::nullopt;
        size_t eq = t.find('=');
        if (eq == std::string_view::npos)
            return std::nullopt;
        return std::pair{Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
    }

private:
    std::string_view Text(const LineSpan& line) const
    {
        return std::string_view(m_text).substr(line.begin, line.textEnd - line.begin);
    }

    // The offsets of the header lines, so that a lookup passes over the
    // sections and not over every line.
    void IndexSections()
    {
        m_headers.clear();
        for (size_t pos = 0; pos < m_text.size();) {
            const LineSpan span = LineAt(m_text, pos);
            if (SectionOf(Text(span)))
                m_headers.push_back(span.begin);
            pos = span.end;
        }
    }

    // The body [first, last) of the first section so named.
    std::optional<std::pair<size_t, size_t>> FindSection(std::string_view section) const
    {
        for (size_t i = 0; i < m_headers.size(); ++i) {
            const LineSpan header = LineAt(m_text, m_headers[i]);
            if (EqualsIgnoringAsciiCase(*SectionOf(Text(header)), section))
                return std::pair{header.end, i + 1 < m_headers.size() ? m_headers[i + 1] : m_text.size()};
        }
        return std::nullopt;
    }

    std::optional<LineSpan> FindKey(std::pair<size_t, size_t> range, std::string_view key) const
    {
        for (size_t pos = range.first; pos < range.second;) {
            const LineSpan span = LineAt(m_text, pos);
            auto entry = EntryOf(Text(span));
            if (entry && EqualsIgnoringAsciiCase(entry->first, key))
                return span;
            pos = span.end;
        }
        return std::nullopt;
    }

    // The line end that new lines get: the file's own, else the system's.
    std::string NewLineEnd() const
    {
        const size_t pos = m_text.find_first_of("\r\n");
        if (pos == std::string::npos)
            return "\n";
        return m_text.compare(pos, 2, "\r\n") == 0 ? "\r\n" : m_text.substr(pos, 1);
    }

    bool m_bom = false;
    std::string m_text;
    std::vector<size_t> m_headers;
};

namespace {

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

}  // namespace

CIniProfile::CIniProfile(fs::path file) : m_file(std::move(file)) {}

CIniProfile::~CIniProfile() = default;
CIniProfile::CIniProfile(CIniProfile&&) noexcept = default;
CIniProfile& CIniProfile::operator=(CIniProfile&&) noexcept = default;

CIniProfile CIniProfile::InMemory()
{
    CIniProfile profile{fs::path()};
    profile.m_inMemory = true;
    profile.m_text = std::make_unique<IniText>();
    return profile;
}

void CIniProfile::SetLockWait(LockWait wait)
{
    m_lockWait = std::move(wait);
}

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

CIniProfile::FileIdentity CIniProfile::IdentityOf(const fs::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

const IniText* CIniProfile::Text()
{
    if (m_inMemory)
        return m_text.get();
    // The file is read again only when it is another file, or changed.
    const FileIdentity identity = IdentityOf(m_file);
    if (m_text && identity == m_identity)
        return m_readable ? m_text.get() : nullptr;
    std::string content;
    const int err = ReadWholeFile(m_file, content);
    m_identity = identity;
    m_readable = err == 0 || err == ENOENT;
    m_text = std::make_unique<IniText>(err == 0 ? std::move(content) : std::string());
    return m_readable ? m_text.get() : nullptr;
}

std::optional<std::string> CIniProfile::LookUpUtf8(std::string_view section, std::string_view key)
{
    const IniText* text = Text();
    if (text == nullptr)
        return std::nullopt;
    // Names are trimmed as the file's names are, so that " Dir" is "Dir".
    auto value = text->Find(SjisToUtf8(Trim(section)), SjisToUtf8(Trim(key)));
    if (!value)
        return std::nullopt;
    return std::string(*value);
}

std::optional<std::string> CIniProfile::LookUp(std::string_view section, std::string_view key)
{
    auto value = LookUpUtf8(section, key);
    if (!value)
        return std::nullopt;
    return Utf8ToSjisLossy(*value);
}

std::string CIniProfile::GetString(std::string_view section, std::string_view key, std::string_view def)
{
    return CutSjis(LookUp(section, key).value_or(std::string(def)), kMaxValueBytes);
}

int CIniProfile::GetInt(std::string_view section, std::string_view key, int def)
{
    auto value = LookUp(section, key);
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
    return LookUpUtf8(section, key).value_or(std::string(def));
}

bool CIniProfile::WritePath(std::string_view section, std::string_view key, std::string_view utf8Path)
{
    m_lastWriteError = EINVAL;  // a line break, or no UTF-8
    return IsValidUtf8(utf8Path) && WriteUtf8(section, key, utf8Path);
}

bool CIniProfile::WriteUtf8(std::string_view section, std::string_view key, std::string_view value)
{
    return WriteUtf8Entries(section, {{std::string(key), std::string(value)}});
}

bool CIniProfile::WriteStrings(std::string_view section, const Entries& entries)
{
    Entries utf8;
    for (const auto& [key, value] : entries)
        utf8.emplace_back(key, SjisToUtf8(value));
    m_lastWriteError = EINVAL;  // a line break
    return WriteUtf8Entries(section, utf8);
}

bool CIniProfile::WriteUtf8Entries(std::string_view section, const Entries& utf8Entries)
{
    // A line break would split the entry and change the file's structure;
    // a "]" in a section name, or a key that holds "=" or reads as a comment
    // or a section, would write a line that does not read back as itself.
    // The names are looked at in UTF-8, where no byte of a character is "]".
    const std::string sectionText = SjisToUtf8(Trim(section));
    if (sectionText.find_first_of("\r\n]") != std::string::npos)
        return false;
    std::vector<std::pair<std::string, std::string_view>> checked;
    for (const auto& [key, value] : utf8Entries) {
        std::string keyText = SjisToUtf8(Trim(key));
        for (std::string_view part : {std::string_view(keyText), std::string_view(value)})
            if (part.find_first_of("\r\n") != std::string_view::npos)
                return false;
        if (keyText.find('=') != std::string::npos || keyText.starts_with(';') || keyText.starts_with('['))
            return false;
        checked.emplace_back(std::move(keyText), value);
    }
    m_lastWriteError = 0;
    if (m_inMemory) {
        for (const auto& [keyText, value] : checked)
            m_text->Set(sectionText, keyText, value);
        return true;
    }
    // Values the profile already holds are not written again.
    if (const IniText* text = Text(); text != nullptr &&
        std::all_of(checked.begin(), checked.end(),
                    [&](const auto& entry) { return text->Find(sectionText, entry.first) == entry.second; }))
        return true;
    std::error_code ec;
    if (m_file.has_parent_path())
        fs::create_directories(m_file.parent_path(), ec);
    // Under the folder's lock, so that a second instance writing at the same
    // time cannot put back the file as it was before this change. Settings
    // that exist but cannot be read are never replaced: the read's error
    // comes back.
    // What is written is kept as the text the look-ups read, with the
    // identity of the file it became: no other writer can replace that file
    // before the lock is released.
    std::unique_ptr<IniText> written;
    FileIdentity identity;
    m_lastWriteError = UpdateWholeFile(
        m_file,
        [&](std::string& content, bool) {
            written = std::make_unique<IniText>(std::move(content));
            bool changed = false;
            for (const auto& [keyText, value] : checked)
                changed = written->Set(sectionText, keyText, value) || changed;
            if (!changed)
                return kUnchanged;
            content = written->Serialize();
            return 0;
        },
        m_lockWait, [&](const fs::path& file) { identity = IdentityOf(file); });
    if (m_lastWriteError == 0 && written && identity.exists) {
        m_text = std::move(written);
        m_identity = identity;
        m_readable = true;
    } else {
        m_text.reset();  // read again at the next look-up
    }
    return m_lastWriteError == 0;
}

bool CIniProfile::WriteInt(std::string_view section, std::string_view key, int value)
{
    return WriteString(section, key, std::to_string(value));
}
