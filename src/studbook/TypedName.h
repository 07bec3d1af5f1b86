// A horse name as today's Japanese input methods give it, in the form the
// record files store names in. Pure; the lookups try it when the name as
// typed finds no exact match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// sjis is Shift-JIS. Full-width katakana and hiragana become half-width
// katakana (voiced sounds with ﾞ or ﾟ, ヴ as ｳﾞ, small kana as small
// half-width kana, ー as ｰ, ・ as ･); full-width ASCII letters, digits, signs
// and the ideographic blank become ASCII, the letters in lower case. Every
// other character, half-width ASCII upper case included, stays as it is, as
// do kana without a half-width form (ヮ, ヰ, ヱ, ヵ, ヶ).
std::string ConvertTypedName(std::string_view sjis);

// The stored forms a typed name may stand for, the likeliest first: blanks at
// both ends dropped, ConvertTypedName, capitals in lower case (names are
// stored in lower case); then, for a name that ends in a blank and a Roman
// numeral I to X as the chart shows it ("ﾊﾔﾃｸﾗｳﾝ II"), the same with the
// stored double-byte numeral in their place ("ﾊﾔﾃｸﾗｳﾝⅡ").
std::vector<std::string> StoredForms(std::string_view sjis);

// What the lookups refuse in a Shift-JIS name: too long in its stored form
// (StoredForms: a full-width name fits once converted, where a half-width
// kana is one byte), or nothing but blanks.
enum class LookupNameFault { none, tooLong, empty };
inline constexpr int kMaxLookupNameBytes = 25;
LookupNameFault CheckLookupName(std::string_view name);
