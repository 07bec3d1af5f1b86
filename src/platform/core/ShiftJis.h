// Shift-JIS (code page 932) byte strings and their conversion to and from
// UTF-8. Inside the system every string is Shift-JIS; these functions are used
// only at the edges (display, file names, the profile on disk).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Invalid bytes become U+FFFD; never fails.
std::string SjisToUtf8(std::string_view sjis);

// nullopt when the text is not valid UTF-8 or holds a character that code
// page 932 cannot represent.
std::optional<std::string> Utf8ToSjis(std::string_view utf8);

// For texts that must reach the user whatever they hold (a path in a
// message): each character that code page 932 cannot hold, and each invalid
// byte, becomes "?".
std::string Utf8ToSjisLossy(std::string_view utf8);

bool IsValidUtf8(std::string_view text);

// A fixed text of the program, written in UTF-8 in the source, in Shift-JIS:
// converted on first use and kept, so the reference stays valid. Throws
// std::logic_error for a text that has no Shift-JIS form.
const std::string& FixedSjis(std::string_view utf8);

// True for the first byte of a double-byte character (0x81-0x9F, 0xE0-0xFC).
// Inline: names are formatted byte by byte for every list line.
constexpr bool IsSjisLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// True for a byte that may follow a lead byte as the second byte of a
// double-byte character (0x40-0x7E, 0x80-0xFC).
constexpr bool IsSjisTrailByte(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Upper-cases the single-byte letters a to z and leaves every other byte,
// double-byte characters (both of their bytes) included, unchanged.
std::string AnsiUpper(std::string_view sjis);
