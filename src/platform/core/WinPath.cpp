#include "WinPath.h"

#include "AsciiCase.h"
#include "ShiftJis.h"

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Splits at "\" and "/"; no byte of a UTF-8 multibyte character is either.
// Empty names are dropped. A NUL, which no file name can hold and which would
// end the path early wherever it is passed on, becomes U+FFFD.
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
        else if (c == '\0')
            current += "\xEF\xBF\xBD";
        else
            current += c;
    }
    flush();
    return names;
}

// A descriptor of a folder, closed with the object.
class FolderHandle {
public:
    explicit FolderHandle(int fd = -1) : m_fd(fd) {}
    ~FolderHandle() { Reset(); }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// The entry of folder whose name equals name but for ASCII case, or name
// itself when it exists as given or nothing matches.
std::string MatchEntry(int folder, const std::string& name)
{
    struct stat info {};
    if (name == "." || name == ".." || ::fstatat(folder, name.c_str(), &info, 0) == 0)
        return name;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return name;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return name;
    }
    std::string best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view candidate = entry->d_name;
        // Several entries may differ only in case; take the first in byte
        // order so that the result does not depend on the directory's order.
        if (EqualsIgnoringAsciiCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    ::closedir(dir);
    return best.empty() ? name : best;
}

}  // namespace

fs::path MapWindowsPath(std::string_view path)
{
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':')
        path.remove_prefix(2);

    std::string result;
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
        result = "/";
    } else {
        std::error_code ec;
        result = fs::current_path(ec).string();
        if (ec)
            result = ".";
    }
    // Each name is looked up in the folder found for the one before it, not
    // by its whole path again, so that the time grows with the path's length
    // and not with its square. Inside a folder that does not exist, or past
    // the system's path limit (which no open could pass), nothing is looked
    // up any more.
    FolderHandle folder(::open(result.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const std::string& name : SplitNames(path)) {
        std::string entry = name;
        if (folder.Get() >= 0 && result.size() + 1 + name.size() < PATH_MAX) {
            entry = MatchEntry(folder.Get(), name);
            folder.Reset(::openat(folder.Get(), entry.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        } else {
            folder.Reset();
        }
        if (result.back() != '/')
            result += '/';
        result += entry;
    }
    return result;
}

std::string PathForMessage(const fs::path& path)
{
    const std::string& text = path.native();
    if (text.size() < PATH_MAX)
        return text;
    // Cut at the system's path limit on a character's first byte.
    std::size_t end = PATH_MAX - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end) + "…";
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
