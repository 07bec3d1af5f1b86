/*
 * Parse takes the text line by line, splits each line into fields with SplitFields and hands the
 * five fields of a data line to ParseHorse, which converts the category, the three names and the
 * display number. A refused line leaves its reason in the errors and reading goes on, so one run
 * can report faults on several lines. A horse enters the result only when its whole line was
 * accepted. ToStoredName gives a horse and its parents the same byte form, which lets the builder
 * match them by plain comparison.
 */
#include "HorseCsv.h"

#include "CsvField.h"
#include "ShiftJis.h"

#include <algorithm>
#include <charconv>

namespace {

std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Fields are separated by commas. A field may be enclosed in double quotes,
// inside which "" stands for one quote; blanks around an unquoted field are
// dropped, a quoted field is taken exactly but for the apostrophe that the
// dump writes before a text a spreadsheet would take for a formula.
std::optional<std::vector<std::string>> SplitFields(std::string_view line, std::string& reason)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) {
                    reason = "a quoted field is not closed";
                    return std::nullopt;
                }
                // Two quotes in a row add one quote to the field and reading goes on; a single one
                // closes the field.
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
                ++i;
            if (i < line.size() && line[i] != ',') {
                reason = "text follows a closing quote";
                return std::nullopt;
            }
            field = std::string(CsvFieldText(field));
        } else {
            // Without a further comma find returns npos, and min turns that into the end of the
            // line.
            const std::size_t end = std::min(line.find(',', i), line.size());
            const std::string_view raw = line.substr(i, end - i);
            if (raw.find('"') != std::string_view::npos) {
                reason = "a quote inside an unquoted field";
                return std::nullopt;
            }
            field = std::string(TrimBlanks(raw));
            i = end;
        }
        fields.push_back(std::move(field));
        if (i >= line.size())
            return fields;
        ++i;  // the comma
    }
}

// Expects the first byte of a sequence in valid UTF-8; a continuation byte would be given a wrong
// length. For example 0xE3, which begins a kana, gives 3.
std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

// The first character of valid UTF-8 text that code page 932 cannot hold.
std::string FirstUnrepresentable(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        const std::string_view ch = utf8.substr(i, n);
        if (!Utf8ToSjis(ch))
            return std::string(ch);
        i += n;
    }
    return {};
}

// Compares the whole field, so "01" or "+1" is refused. The builder uses the result as an index
// into arrays of three.
std::optional<int> ParseCategory(std::string_view field)
{
    if (field == "0" || field == "1" || field == "2")
        return field[0] - '0';
    return std::nullopt;
}

// An empty field counts as 0, the display number that shows nothing.
std::optional<std::int16_t> ParseNumber(std::string_view field)
{
    if (field.empty())
        return 0;
    // from_chars accepts a minus sign but no plus sign.
    if (field.front() == '+')
        field.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end check refuses trailing text as in "12a", and ec catches digits too many for an int.
    // 40000 fits an int, so the range test must refuse it before the cast to 16 bits.
    if (ec != std::errc() || end != field.data() + field.size() || value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// One line of five fields; nullopt after adding its errors to errors.
std::optional<CsvHorse> ParseHorse(const std::vector<std::string>& fields, int line,
                                   std::vector<BuildIssue>& errors)
{
    bool ok = true;
    auto fail = [&](std::string reason) {
        errors.push_back({line, std::move(reason)});
        ok = false;
    };
    CsvHorse horse;
    horse.line = line;
    if (const auto category = ParseCategory(fields[0]))
        horse.category = *category;
    else
        fail("the category must be 0, 1 or 2, not " + Quoted(fields[0]));

    std::string reason;
    if (auto name = CHorseCsv::ToStoredName(fields[1], reason))
        horse.name = std::move(*name);
    else
        fail(reason);
    auto readParent = [&](const std::string& field, std::string& target, const char* role) {
        if (field.empty())
            return;  // unknown parent
        if (auto parent = CHorseCsv::ToStoredName(field, reason))
            target = std::move(*parent);
        else
            fail(role + reason);
    };
    readParent(fields[2], horse.sire, "sire: ");
    readParent(fields[3], horse.dam, "dam: ");

    if (const auto number = ParseNumber(fields[4]))
        horse.number = *number;
    else
        fail("the display number must be an integer from -32768 to 32767, not " + Quoted(fields[4]));
    return ok ? std::optional(std::move(horse)) : std::nullopt;
}

}  // namespace

// An empty name is refused here because the builder picks chain and slot by a name's first byte;
// callers that allow an empty parent must test for it first.
std::optional<std::string> CHorseCsv::ToStoredName(std::string_view utf8, std::string& reason)
{
    if (utf8.empty()) {
        reason = "the name is empty";
        return std::nullopt;
    }
    std::optional<std::string> sjis = Utf8ToSjis(utf8);
    if (!sjis) {
        const std::string bad = FirstUnrepresentable(utf8);
        reason = Quoted(utf8) + " holds " + Quoted(bad) + ", which Shift-JIS cannot hold";
        return std::nullopt;
    }
    // Control bytes would sort below the blank that a shorter name is padded
    // with in the lookup, and put the name out of the lookup's reach.
    for (const char c : *sjis) {
        // Where char is signed, a half-width kana such as 0xB1 would be negative and pass for a
        // control character without this cast.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            reason = Quoted(utf8) + " holds a control character";
            return std::nullopt;
        }
    }
    // The limit counts bytes after conversion: 12 double-byte characters take 24 and fit, 13 take
    // 26 and are refused. The builder copies names into the fixed-size records without measuring
    // them again.
    if (sjis->size() > kMaxNameBytes) {
        reason = Quoted(utf8) + " is " + std::to_string(sjis->size()) +
                 " bytes long in Shift-JIS, more than 25";
        return std::nullopt;
    }
    // The name index has slots for a to z but none for capitals. Lowering also makes names that
    // differ only in the case of these letters equal.
    for (std::size_t i = 0; i < sjis->size(); ++i) {
        char& c = (*sjis)[i];
        // The full-width kana ア is 0x83 0x41, and 0x41 alone is "A"; lowering it would turn the
        // kana into another one.
        if (IsSjisLeadByte(static_cast<unsigned char>(c)))
            ++i;  // the second byte of a double-byte character may look like a letter
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return sjis;
}

CHorseCsv::Result CHorseCsv::Parse(std::string_view text)
{
    Result result;
    // A byte order mark left in place would become part of the first field and spoil the
    // comparison with the header.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    bool headerSeen = false;
    int lineNumber = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t eol = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        // Counted before any line is skipped, so that reported numbers match the lines of the
        // file, blank ones and comments included.
        ++lineNumber;
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;

        auto fail = [&](std::string reason) {
            result.errors.push_back({lineNumber, std::move(reason)});
        };
        // Must come before the fields are used, since FirstUnrepresentable steps through the text
        // by its lead bytes.
        if (!IsValidUtf8(line)) {
            fail("the line is not valid UTF-8");
            continue;
        }
        std::string reason;
        const auto fields = SplitFields(line, reason);
        if (!fields) {
            fail(reason);
            continue;
        }
        if (!headerSeen) {
            // Set even if the comparison below fails: a wrong header is reported once and the
            // lines after it are still read as horses.
            headerSeen = true;
            std::string header;
            // The parsed fields are compared, not the raw line, so blanks around the column names
            // do no harm.
            for (const std::string& f : *fields)
                header += (header.empty() ? "" : ",") + f;
            if (header != kHeader)
                fail("the first line must be the header " + std::string(kHeader));
            continue;
        }
        if (fields->size() != 5) {
            fail("expected 5 fields, found " + std::to_string(fields->size()));
            continue;
        }

        if (std::optional<CsvHorse> horse = ParseHorse(*fields, lineNumber, result.errors))
            result.horses.push_back(std::move(*horse));
    }
    if (!headerSeen)
        result.errors.push_back({0, "the file holds no header line " + std::string(kHeader)});
    return result;
}
