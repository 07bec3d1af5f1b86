// One field of a CSV file, written the one way that the report lists and the
// stud book's dump write every field, and read back by the database builder.
// A field is quoted where it holds a comma, a quote or a line break, or
// blanks at its ends that an unquoted field would lose. A text that a
// spreadsheet would run as a formula (=, +, - or @ first) is written quoted
// with an apostrophe before it, which spreadsheets show as text and
// CsvFieldText takes away again; a figure such as -3 or +12.5% stays a figure.
#pragma once

#include <string>
#include <string_view>

// Adds the field to out.
void AppendCsvField(std::string& out, std::string_view text);

// The text of a field that was quoted, its quotes and doubled quotes already
// undone: the apostrophe that AppendCsvField put before a formula dropped.
// An unquoted field is taken as it stands.
std::string_view CsvFieldText(std::string_view quoted);
