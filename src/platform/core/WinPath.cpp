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

// Splits at "\" and "/"; no byte of a UTF-8 multibyte character is either.
// Empty names are dropped.
std::vector<std::string> SplitNames(std::string_view path)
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
    for (char c : path) {
        if (c == '\\' || c == '/')
            flush();
        else
            current += c;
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

fs::path MapWindowsPath(std::string_view path)
{
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':')
        path.remove_prefix(2);

    fs::path result;
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
        result = "/";
    } else {
        std::error_code ec;
        result = fs::current_path(ec);
        if (ec)
            result = ".";
    }
    for (const std::string& name : SplitNames(path))
        result /= MatchEntry(result, name);
    return result;
}

std::optional<std::string> ToWindowsPath(const fs::path& path)
{
    // No byte of a UTF-8 multi-byte character is "/" or "\".
    std::string utf8 = path.string();
    if (!IsValidUtf8(utf8))
        return std::nullopt;
    for (char& c : utf8) {
        if (c == '/')
            c = '\\';
    }
    return utf8;
}
