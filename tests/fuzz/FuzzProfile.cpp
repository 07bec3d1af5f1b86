// The profile's reader and writer on any file: a value written reads back,
// every other key keeps its value, and writing it again changes nothing.
//
// Input: section, key and value (Shift-JIS), each ended by a 0 byte, one
// byte that picks a string or a path setting, then the file's content.
#include "AsciiCase.h"
#include "FuzzSupport.h"
#include "Profile.h"
#include "ShiftJis.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Field(std::string_view& rest)
{
    const std::size_t end = rest.find('\0');
    std::string field(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return field;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A text that reads back as itself: it survives the trip through UTF-8.
bool RoundTrips(const std::string& sjis)
{
    return Utf8ToSjis(SjisToUtf8(sjis)) == sjis;
}

// The section and key names that the file's lines may hold, as bytes: the
// name between "[" and "]", and what stands before "=".
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view content)
{
    std::vector<std::pair<std::string, std::string>> names;
    std::string section;
    std::size_t pos = 0;
    while (pos < content.size() && names.size() < 64) {
        std::size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = content.size();
        std::string_view line = content.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && IsBlank(line.front()))
            line.remove_prefix(1);
        if (line.starts_with('[') && line.find(']') != std::string_view::npos) {
            section = std::string(line.substr(1, line.find(']') - 1));
        } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos) {
            names.emplace_back(section, std::string(line.substr(0, eq)));
        }
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string section = Field(rest);
    const std::string key = Field(rest);
    const std::string value = Field(rest);
    const bool asPath = !rest.empty() && (rest.front() & 1) != 0;
    if (!rest.empty())
        rest.remove_prefix(1);
    const std::string content(rest);

    const fs::path file = FuzzFolder::Path() / "ZENKORA.INI";
    PutFile(file, content);
    CIniProfile profile(file);

    const auto names = NamesIn(content);
    constexpr std::string_view kAbsent = "\x01(absent)";
    std::vector<std::string> before;
    for (const auto& [s, k] : names)
        before.push_back(profile.GetString(s, k, kAbsent));

    const bool written = asPath ? profile.WritePath(section, key, value) : profile.WriteString(section, key, value);
    const std::string after = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    if (!written) {
        FUZZ_CHECK(after == content);  // a refused write leaves the file alone
        return 0;
    }

    // A value written reads back, when the names survive the trip through UTF-8.
    const bool plainNames = RoundTrips(section) && RoundTrips(key);
    if (plainNames && TrimBlanks(value) == value) {
        if (asPath)
            FUZZ_CHECK(profile.GetPath(section, key, kAbsent) == value);
        else if (RoundTrips(value) && value.size() <= 259)
            FUZZ_CHECK(profile.GetString(section, key, kAbsent) == value);
    }

    // Every other key keeps its value; the written one may shadow a key of
    // the same name only.
    // Names compare as the profile compares them: trimmed, in UTF-8, letters
    // in either case. The written key may shadow only a key of its own name.
    auto same = [](std::string_view a, std::string_view b) {
        return EqualsIgnoringAsciiCase(SjisToUtf8(TrimBlanks(a)), SjisToUtf8(TrimBlanks(b)));
    };
    if (plainNames) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (same(names[i].first, section) && same(names[i].second, key))
                continue;
            FUZZ_CHECK(profile.GetString(names[i].first, names[i].second, kAbsent) == before[i]);
        }
    }

    // The same write once more changes no byte.
    FUZZ_CHECK(asPath ? profile.WritePath(section, key, value) : profile.WriteString(section, key, value));
    std::ifstream again(file, std::ios::binary);
    FUZZ_CHECK(std::string(std::istreambuf_iterator<char>(again), std::istreambuf_iterator<char>()) == after);
    return 0;
}
