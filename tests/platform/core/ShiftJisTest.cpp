#include "ShiftJis.h"

#include <gtest/gtest.h>

namespace {

struct Pair {
    const char* utf8;
    std::string sjis;
};

// Both directions of the code page on the texts the system depends on.
TEST(ShiftJis, ConvertsBothWays)
{
    const Pair pairs[] = {
        {"", ""},
        {"Arial st. ii", "Arial st. ii"},
        {"未登録", "\x96\xa2\x93\x6f\x98\x5e"},
        {"Ⅱ", "\x87\x55"},
        {"ＭＳ 明朝", "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"},
        {"ソ", "\x83\x5c"},
        {"｡ｱﾟ", "\xa1\xb1\xdf"},  // half-width katakana, U+FF61 to U+FF9F
        {"\\", "\x5c"},            // a backslash stays one, not the yen sign
        {"~", "\x7e"},             // a tilde stays one, not the overline
        {"ﾌｧｲﾙ(F)", "\xcc\xa7\xb2\xd9(F)"},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(SjisToUtf8(p.sjis), p.utf8);
        EXPECT_EQ(Utf8ToSjis(p.utf8), p.sjis) << p.utf8;
    }
}

TEST(ShiftJis, BadBytesBecomeReplacementCharacters)
{
    const Pair pairs[] = {
        {"a\xEF\xBF\xBD" "b", "a\x80" "b"},            // no character at all
        {"\xEF\xBF\xBD" "a", "\x85\x40" "a"},          // an unassigned double-byte code is one character
        {"\xEF\xBF\xBD" " ", "\x96" " "},              // a lead byte without a valid trail byte
        {"\xE6\x9C\xAA\xEF\xBF\xBD", "\x96\xa2\x93"},  // a lead byte cut off at the end
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(SjisToUtf8(p.sjis), p.utf8);
}

TEST(ShiftJis, RefusesWhatCodePage932CannotHold)
{
    const std::string bad[] = {
        "\xC3",              // cut off
        "\xC0\xAF",          // overlong "/"
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xFF",
        "a😀",               // valid UTF-8 that has no Shift-JIS code
        "한",
    };
    for (const std::string& text : bad)
        EXPECT_EQ(Utf8ToSjis(text), std::nullopt) << text;
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
    EXPECT_TRUE(IsValidUtf8("a😀한"));
}

TEST(ShiftJis, LeadBytes)
{
    for (int b = 0; b < 256; ++b) {
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsSjisLeadByte(static_cast<unsigned char>(b)), lead) << b;
    }
}

TEST(ShiftJis, AnsiUpperLeavesDoubleByteCharactersAlone)
{
    const std::pair<std::string, std::string> cases[] = {
        {"st. bright ii", "ST. BRIGHT II"},
        {"\x82\x61x", "\x82\x61X"},              // "Ｂ" ends in 0x61, which is no "a"
        {"\x83\x5c\x83\x74z", "\x83\x5c\x83\x74Z"},
        {"\xb1\xb2", "\xb1\xb2"},                // half-width katakana
        {"a\x96", "A\x96"},                      // a lead byte cut off at the end
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(AnsiUpper(in), out) << in;
}

}  // namespace

TEST(ShiftJis, FixedTextsAreConvertedOnceAndKept)
{
    const std::string& first = FixedSjis("← 以上");
    EXPECT_EQ(first, "\x81\xa9\x20\x88\xc8\x8f\xe3");
    EXPECT_EQ(&FixedSjis("← 以上"), &first);
    EXPECT_EQ(FixedSjis("ﾌｧｲﾙ"), "\xcc\xa7\xb2\xd9");
    EXPECT_EQ(first, "\x81\xa9\x20\x88\xc8\x8f\xe3");  // still valid after another text joined
    EXPECT_THROW(FixedSjis("\xF0\x9F\x98\x80"), std::logic_error);  // an emoji
}
