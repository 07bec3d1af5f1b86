#include "CsvField.h"

#include <algorithm>

namespace {

bool IsFormulaStart(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A sign, digits with at most one point, and a per-cent sign at most: a
// spreadsheet reads it as a number, not as a formula.
bool IsFigure(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    const std::size_t digits = i;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' && !point)
            point = true;
        else if (!IsDigit(text[i]))
            break;
    }
    if (i < text.size() && text[i] == '%')
        ++i;
    return i == text.size() && std::any_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(), IsDigit);
}

// Apostrophes, then a formula's first character: the form that the reader
// takes one apostrophe from, so a text of that form gets one more.
bool IsApostrophesBeforeFormula(std::string_view text)
{
    const std::size_t first = text.find_first_not_of('\'');
    return first != std::string_view::npos && first > 0 && IsFormulaStart(text[first]);
}

bool NeedsApostrophe(std::string_view text)
{
    if (text.empty())
        return false;
    if (IsFormulaStart(text.front()))
        return text != "-" && !IsFigure(text);
    return IsApostrophesBeforeFormula(text);
}

bool IsSeparatorOrQuote(char c)
{
    return c == ',' || c == '"' || c == '\r' || c == '\n';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text)
{
    const bool apostrophe = NeedsApostrophe(text);
    const bool quote = apostrophe || std::any_of(text.begin(), text.end(), IsSeparatorOrQuote) ||
                       (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back())));
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    if (apostrophe)
        out += '\'';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string_view CsvFieldText(std::string_view quoted)
{
    if (IsApostrophesBeforeFormula(quoted))
        quoted.remove_prefix(1);
    return quoted;
}
