#include "WinPath.h"

#include "AsciiCase.h"
#include "ShiftJis.h"

#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Splits at "\" and "/" that stand alone; the second byte of a double-byte
// character may be 0x5C and then belongs to the name. Empty names are dropped.
std::vector<std::string> SplitNames(std::string_view sjis)
{
    std::vector<std::string> names;
    std::string current;
    auto flush = [&] {
        while (!current.empty() && current.back() == ' ')
            current.pop_back();
        if (!current.empty())
            names.push_back(std::move(current));
        current.clear();
    };
    for (size_t i = 0; i < sjis.size(); ++i) {
        char c = sjis[i];
        if (IsSjisLeadByte(static_cast<unsigned char>(c)) && i + 1 < sjis.size()) {
            current += c;
            current += sjis[++i];
        } else if (c == '\\' || c == '/') {
            flush();
        } else {
            current += c;
        }
    }
    flush();
    return names;
}

// The entry of folder whose name equals name but for ASCII case, or name
// itself when it exists as given or nothing matches.
std::string MatchEntry(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    if (name == "." || name == ".." || fs::exists(folder / name, ec))
        return name;
    std::string best;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // Several entries may differ only in case; take the first in byte
        // order so that the result does not depend on the directory's order.
        if (EqualsIgnoringAsciiCase(entry, name) && (best.empty() || entry < best))
            best = std::move(entry);
    }
    return best.empty() ? name : best;
}

}  // namespace

fs::path MapWindowsPath(std::string_view sjisPath)
{
    if (sjisPath.size() >= 2 && IsAsciiLetter(sjisPath[0]) && sjisPath[1] == ':')
        sjisPath.remove_prefix(2);

    fs::path result;
    if (!sjisPath.empty() && (sjisPath[0] == '\\' || sjisPath[0] == '/')) {
        result = "/";
    } else {
        std::error_code ec;
        result = fs::current_path(ec);
        if (ec)
            result = ".";
    }
    for (const std::string& name : SplitNames(sjisPath))
        result /= MatchEntry(result, SjisToUtf8(name));
    return result;
}

std::optional<std::string> ToWindowsPath(const fs::path& path)
{
    // Replaced in UTF-8, where no byte of a multi-byte character is "/" or
    // "\"; in Shift-JIS a second byte may be 0x5C.
    std::string utf8 = path.string();
    for (char& c : utf8) {
        if (c == '/')
            c = '\\';
    }
    return Utf8ToSjis(utf8);
}
