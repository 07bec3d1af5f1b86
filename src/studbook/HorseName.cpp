#include "HorseName.h"

#include "ShiftJis.h"

#include <array>
#include <cstring>

namespace {

// Words that stay in lower case after a blank, each with its blank.
constexpr std::array<std::string_view, 7> kSmallWords = {"a ", "to ", "de ", "for ", "and ", "the ", "of "};

bool SmallWordFollows(std::string_view name, size_t blank)
{
    const std::string_view rest = name.substr(blank + 1);
    if (rest.empty())
        return false;
    for (std::string_view word : kSmallWords)
        if (word[0] == rest[0] && rest.starts_with(word))
            return true;
    return false;
}

// The double-byte Roman numerals I to X of code page 932 are 0x87 0x54 to 0x87 0x5D.
constexpr unsigned char kRomanLead = 0x87;
constexpr unsigned char kRomanFirst = 0x54;
constexpr std::array<std::string_view, 10> kRomanTexts = {" I", " II", " III", " IV", " V",
                                                          " VI", " VII", " VIII", " IX", " X"};

}  // namespace

std::string FormatHorseName(std::string_view name)
{
    std::string out(name);
    FormatNameInPlace(out.data(), out.size());
    return out;
}

void FormatNameInPlace(char* text, std::size_t size)
{
    const std::string_view name(text, size);
    // One pass: a byte is a letter only when it is no trail byte of a
    // double-byte character, as AnsiUpper sees it. A byte is changed only
    // once it has been passed, and what decides it (this byte and the ones
    // after it) is still as it was, so formatting in place gives what
    // formatting a copy would.
    auto upperAt = [&](size_t i, bool trail) {
        const auto c = static_cast<unsigned char>(name[i]);
        return !trail && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : name[i];
    };
    bool capitalNext = true;
    bool trail = false;
    bool lastTrail = false;
    bool secondLastTrail = false;
    for (size_t i = 0; i < name.size(); ++i) {
        secondLastTrail = lastTrail;
        lastTrail = trail;
        if (capitalNext)
            text[i] = upperAt(i, trail);
        trail = !trail && IsSjisLeadByte(static_cast<unsigned char>(name[i]));
        capitalNext = false;
        if (name[i] == '.')
            capitalNext = true;
        else if (name[i] == ' ')
            capitalNext = !SmallWordFollows(name, i);
    }
    // A name that ends in " ii", in any case, ends in " II".
    const size_t n = name.size();
    if (n >= 3 && name[n - 3] == ' ' && upperAt(n - 2, secondLastTrail) == 'I' && upperAt(n - 1, lastTrail) == 'I')
        std::memcpy(text + n - 3, " II", 3);
}

void FixRomanSuffix(std::string& name)
{
    const size_t length = name.size();
    if (length < 2)
        return;
    const auto lead = static_cast<unsigned char>(name[length - 2]);
    const auto numeral = static_cast<unsigned char>(name[length - 1]);
    if (lead == kRomanLead && numeral >= kRomanFirst && numeral < kRomanFirst + kRomanTexts.size())
        name.replace(length - 2, 2, kRomanTexts[numeral - kRomanFirst]);
}

std::string PedigreeName(std::string_view stored)
{
    std::string name = FormatHorseName(stored);
    FixRomanSuffix(name);
    return name;
}
