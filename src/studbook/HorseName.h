// The display form of a stored horse name, as the chart, the lists and the
// reports show it: capitals at the start of words, a double-byte Roman
// numeral at the end as " II". Pure functions of the Shift-JIS bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Capitals after the start, a blank (but before "a", "to", "de", "for",
// "and", "the", "of") and a full stop; a final " ii" as " II".
std::string FormatHorseName(std::string_view name);
// FormatHorseName of the size bytes at text, in place: the lists format
// thousands of names and need no copy.
void FormatNameInPlace(char* text, std::size_t size);
// A name that ends in a double-byte Roman numeral I to X ends in " I" to " X" instead.
void FixRomanSuffix(std::string& name);
// FormatHorseName, then FixRomanSuffix: a name as a pedigree shows it.
std::string PedigreeName(std::string_view stored);
