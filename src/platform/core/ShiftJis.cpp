/*
 * Converts byte strings between code page 932 and UTF-8 through iconv, with a validity check and
 * an upper-casing routine that needs no iconv. Each direction has its own per-thread converter,
 * which stops at the first sequence it cannot convert and leaves the rest to its caller.
 * SjisToUtf8 then substitutes and resumes, while Utf8ToSjis gives up. Utf8ToSjisLossy and
 * FixedSjis both build on that strict form, one replacing what fails, the other throwing. The
 * table of fixed texts is the one state that threads share, and a mutex guards it.
 */
#include "ShiftJis.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>
#include <stdexcept>

namespace {

constexpr const char* kCodePage = "CP932";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One iconv descriptor per direction and thread, opened on first use: opening
// a descriptor costs far more than converting the short texts we convert.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    // A copy would close the same descriptor a second time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // iconv_open reports failure as -1 cast to iconv_t, not as a null pointer.
    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts from in until the whole input is done or a sequence fails.
    // Returns the errno of the failure (0 when all input was converted); in
    // is advanced past what was converted.
    int Convert(std::string_view& in, std::string& out)
    {
        // Puts the descriptor back in its initial state, since an earlier call may have stopped in
        // the middle of a text.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[256];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            int err = rc == static_cast<size_t>(-1) ? errno : 0;
            // Appended before the error is looked at: iconv may have converted good characters
            // ahead of the one that failed.
            out.append(buffer, static_cast<size_t>(dst - buffer));
            // E2BIG only means that the buffer is full; the next round goes on from src with an
            // empty one.
            if (err != 0 && err != E2BIG) {
                in = std::string_view(src, srcLeft);
                return err;
            }
        }
        in = {};
        return 0;
    }

private:
    iconv_t m_cd;
};

Converter& ToUtf8()
{
    thread_local Converter converter("UTF-8", kCodePage);
    return converter;
}

Converter& FromUtf8()
{
    thread_local Converter converter(kCodePage, "UTF-8");
    return converter;
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis)
{
    std::string out;
    // A double-byte character usually becomes three bytes of UTF-8, hence 3/2; single-byte
    // katakana need more, and the string then grows.
    out.reserve(sjis.size() * 3 / 2);
    Converter& converter = ToUtf8();
    if (!converter.Valid()) {
        // Without the code page only ASCII can be trusted.
        for (unsigned char c : sjis)
            out += c < 0x80 ? std::string_view(reinterpret_cast<const char*>(&c), 1) : kReplacement;
        return out;
    }
    while (!sjis.empty()) {
        if (converter.Convert(sjis, out) == 0)
            break;
        // An unmapped double-byte code is skipped as one character, any other
        // bad byte alone.
        auto lead = static_cast<unsigned char>(sjis[0]);
        size_t skip = 1;
        // The second byte is skipped only if it can be a trail byte: after a stray 0x81 followed
        // by a space (0x20), the space is kept.
        if (IsSjisLeadByte(lead) && sjis.size() > 1 && IsSjisTrailByte(static_cast<unsigned char>(sjis[1])))
            skip = 2;
        out += kReplacement;
        sjis.remove_prefix(skip);
    }
    return out;
}

std::optional<std::string> Utf8ToSjis(std::string_view utf8)
{
    // Checked first, so malformed input is refused whatever iconv would make of it.
    if (!IsValidUtf8(utf8))
        return std::nullopt;
    Converter& converter = FromUtf8();
    if (!converter.Valid())
        return std::nullopt;
    std::string out;
    out.reserve(utf8.size());
    if (converter.Convert(utf8, out) != 0)
        return std::nullopt;
    return out;
}

const std::string& FixedSjis(std::string_view utf8)
{
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> converted;
    // Held through lookup, conversion and insertion; the returned reference outlives the lock
    // because map nodes never move and no entry is erased.
    const std::lock_guard lock(mutex);
    if (auto found = converted.find(utf8); found != converted.end())
        return found->second;
    std::optional<std::string> sjis = Utf8ToSjis(utf8);
    if (!sjis)
        throw std::logic_error("no Shift-JIS form: " + std::string(utf8));
    return converted.emplace(std::string(utf8), std::move(*sjis)).first->second;
}

bool IsValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra;
        char32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The last continuation byte, at i + extra, must lie inside the text.
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E3 81 82 gives 0x3, then 0xC1, then 0x3042.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string AnsiUpper(std::string_view sjis)
{
    std::string out(sjis);
    for (size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        // A trail byte can equal a letter: in 0x83 0x61 the 0x61 must not become 0x41, which would
        // make another character.
        if (IsSjisLeadByte(c))
            ++i;  // the trail byte is part of the character, not a letter
        else if (c >= 'a' && c <= 'z')
            out[i] = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string Utf8ToSjisLossy(std::string_view utf8)
{
    if (auto sjis = Utf8ToSjis(utf8))
        return *sjis;
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        auto c = static_cast<unsigned char>(utf8[i]);
        size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        len = std::min(len, utf8.size() - i);
        // Converted piece by piece, so one failure costs only its own piece: an emoji between "a"
        // and "b" gives "a?b".
        auto one = Utf8ToSjis(utf8.substr(i, len));
        out += one ? *one : "?";
        i += len;
    }
    return out;
}
