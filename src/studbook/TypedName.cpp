#include "TypedName.h"

#include "ShiftJis.h"

#include <array>
#include <optional>

namespace {

// The half-width form of each full-width katakana from ァ (U+30A1) to ヶ
// (U+30F6), in code order; "" where there is none. Hiragana lie 0x60 below
// their katakana.
constexpr char32_t kFirstKatakana = 0x30A1;
constexpr std::array<std::string_view, 0x30F6 - 0x30A1 + 1> kHalfWidthKana = {
    "ｧ", "ｱ", "ｨ", "ｲ", "ｩ", "ｳ", "ｪ", "ｴ", "ｫ", "ｵ",
    "ｶ", "ｶﾞ", "ｷ", "ｷﾞ", "ｸ", "ｸﾞ", "ｹ", "ｹﾞ", "ｺ", "ｺﾞ",
    "ｻ", "ｻﾞ", "ｼ", "ｼﾞ", "ｽ", "ｽﾞ", "ｾ", "ｾﾞ", "ｿ", "ｿﾞ",
    "ﾀ", "ﾀﾞ", "ﾁ", "ﾁﾞ", "ｯ", "ﾂ", "ﾂﾞ", "ﾃ", "ﾃﾞ", "ﾄ", "ﾄﾞ",
    "ﾅ", "ﾆ", "ﾇ", "ﾈ", "ﾉ",
    "ﾊ", "ﾊﾞ", "ﾊﾟ", "ﾋ", "ﾋﾞ", "ﾋﾟ", "ﾌ", "ﾌﾞ", "ﾌﾟ", "ﾍ", "ﾍﾞ", "ﾍﾟ", "ﾎ", "ﾎﾞ", "ﾎﾟ",
    "ﾏ", "ﾐ", "ﾑ", "ﾒ", "ﾓ",
    "ｬ", "ﾔ", "ｭ", "ﾕ", "ｮ", "ﾖ",
    "ﾗ", "ﾘ", "ﾙ", "ﾚ", "ﾛ",
    "", "ﾜ", "", "", "ｦ", "ﾝ", "ｳﾞ", "", "",
};

// The one code point of a UTF-8 character of at most three bytes.
char32_t CodePoint(std::string_view utf8)
{
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 1)
        return byte(0);
    if (utf8.size() == 2)
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    if (utf8.size() == 3)
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    return 0xFFFD;
}

// The half-width or ASCII form of one full-width character, in UTF-8.
std::optional<std::string> NarrowForm(char32_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E) {
        char ascii = static_cast<char>(c - 0xFF01 + 0x21);
        if (ascii >= 'A' && ascii <= 'Z')
            ascii = static_cast<char>(ascii - 'A' + 'a');
        return std::string(1, ascii);
    }
    switch (c) {
    case 0x3000: return " ";
    case 0x30FC: return "ｰ";
    case 0x30FB: return "･";
    case 0x309B: return "ﾞ";
    case 0x309C: return "ﾟ";
    default: break;
    }
    if (c >= 0x3041 && c <= 0x3096)
        c += 0x60;  // hiragana to katakana
    if (c >= kFirstKatakana && c < kFirstKatakana + kHalfWidthKana.size()) {
        const std::string_view narrow = kHalfWidthKana[c - kFirstKatakana];
        if (!narrow.empty())
            return std::string(narrow);
    }
    return std::nullopt;
}

}  // namespace

std::string ConvertTypedName(std::string_view sjis)
{
    std::string result;
    result.reserve(sjis.size());
    for (std::size_t i = 0; i < sjis.size();) {
        const bool doubleByte = IsSjisLeadByte(static_cast<unsigned char>(sjis[i])) && i + 1 < sjis.size();
        const std::string_view character = sjis.substr(i, doubleByte ? 2 : 1);
        i += character.size();
        if (doubleByte) {
            // Every narrow form is ASCII or half-width katakana, so it has a Shift-JIS form.
            if (std::optional<std::string> narrow = NarrowForm(CodePoint(SjisToUtf8(character)))) {
                result += *Utf8ToSjis(*narrow);
                continue;
            }
        }
        result += character;
    }
    return result;
}


namespace {

constexpr std::string_view kIdeographicBlank = "\x81\x40";

// The name without blanks, half- or full-width, at either end; read a
// character at a time, so that a trail byte is never taken for a blank.
std::string_view TrimBlanks(std::string_view name)
{
    std::size_t begin = 0, end = 0;
    bool seenOther = false;
    for (std::size_t i = 0; i < name.size();) {
        const bool doubleByte = IsSjisLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size();
        const std::size_t length = doubleByte ? 2 : 1;
        const bool blank = name.substr(i, length) == " " || name.substr(i, length) == kIdeographicBlank;
        if (!blank) {
            if (!seenOther)
                begin = i;
            seenOther = true;
            end = i + length;
        }
        i += length;
    }
    return seenOther ? name.substr(begin, end - begin) : std::string_view();
}

// ASCII capitals in lower case; the trail bytes of double-byte characters stay.
void LowerCaseLetters(std::string& name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (IsSjisLeadByte(byte))
            ++i;
        else if (byte >= 'A' && byte <= 'Z')
            name[i] = static_cast<char>(byte - 'A' + 'a');
    }
}

constexpr std::array<std::string_view, 10> kRomanNumerals = {" i", " ii", " iii", " iv", " v",
                                                             " vi", " vii", " viii", " ix", " x"};
constexpr unsigned char kRomanLead = 0x87;
constexpr unsigned char kRomanFirst = 0x54;

}  // namespace

std::vector<std::string> StoredForms(std::string_view sjis)
{
    std::string form = ConvertTypedName(TrimBlanks(sjis));
    LowerCaseLetters(form);
    std::vector<std::string> forms = {form};
    for (std::size_t k = kRomanNumerals.size(); k-- > 0;) {
        const std::string_view numeral = kRomanNumerals[k];
        if (form.size() > numeral.size() && form.ends_with(numeral)) {
            std::string roman = form.substr(0, form.size() - numeral.size());
            roman += static_cast<char>(kRomanLead);
            roman += static_cast<char>(kRomanFirst + k);
            forms.push_back(std::move(roman));
            break;
        }
    }
    return forms;
}

LookupNameFault CheckLookupName(std::string_view name)
{
    const std::string stored = StoredForms(name).front();
    if (stored.size() > static_cast<size_t>(kMaxLookupNameBytes))
        return LookupNameFault::tooLong;
    return stored.empty() ? LookupNameFault::empty : LookupNameFault::none;
}
