#include "PedigreeReport.h"

#include "Crosses.h"
#include "ShiftJis.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kRuleWidth = 77;
constexpr size_t kBlockLineWidth = 79;
constexpr size_t kCrossNameWidth = 25;
constexpr size_t kNumberWidth = 4;
constexpr size_t kNameBytesInFileName = 6;
constexpr std::string_view kCrossTitle = " Cross List 0%以上";

// The line of the pedigree part that holds the horse with index k in
// generation g of a report of G generations.
size_t LineOfHorse(int g, int k, int G)
{
    if (g == G)
        return static_cast<size_t>(5 * (k / 4) + 1 + k % 4);
    if (g == G - 1)
        return static_cast<size_t>(5 * (k / 2) + 1 + 2 * (k % 2));
    if (g == G - 2)
        return static_cast<size_t>(5 * k + 2);
    return static_cast<size_t>(5 * (1 << (G - 3 - g)) * (2 * k + 1));
}

// A byte of a horse's name that may not stand in a file name: it would
// separate folders, or it is a control byte.
bool UnsafeInFileName(unsigned char byte)
{
    return byte == '/' || byte == '\\' || byte < 0x20 || byte == 0x7F;
}

// A double-byte character: a lead byte and a trail byte that may follow it.
// A lead byte before any other byte stands alone, and so does that byte.
bool IsDoubleByteAt(const std::string& text, size_t i, size_t end)
{
    if (!IsSjisLeadByte(static_cast<unsigned char>(text[i])) || i + 1 >= end)
        return false;
    return IsSjisTrailByte(static_cast<unsigned char>(text[i + 1]));
}

std::string DropTrailingBlanks(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}



}  // namespace

std::string ReportNumberText(std::int16_t number)
{
    if (number == 0)
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "%4d", number);
    return text;
}

std::string OverlayReportText(const std::string& line, const std::string& text, int col)
{
    // A text that runs past the end of the line is kept whole: the line grows
    // to hold it and then ends with it.
    const auto start = static_cast<size_t>(std::max(col, 0));
    const size_t end = start + 1 + text.size();
    std::string out = line;
    if (out.size() < end)
        out.resize(end, ' ');
    out[start] = ' ';
    out.replace(start + 1, text.size(), text);
    if (end < line.size())
        out[end] = ' ';
    return out;
}

namespace {

std::string TopicText(const CPedigree& pedigree)
{
    return pedigree.names[0] + ' ' + ReportNumberText(static_cast<std::int16_t>(pedigree.numbers[0]));
}

std::vector<std::string> PedigreeLines(const CPedigree& pedigree, int topicMark)
{
    const int G = pedigree.generations;
    const int R = 1 << (G - 2);
    std::vector<std::string> lines;
    lines.emplace_back(kRuleWidth, '=');
    for (int block = 0; block < R; ++block) {
        for (int i = 0; i < 4; ++i)
            lines.emplace_back(kBlockLineWidth, ' ');
        if (block < R - 1)
            lines.push_back(std::string(7, ' ') + std::string(70, '-'));
    }

    lines[0] = OverlayReportText(lines[0], TopicText(pedigree), 32);
    lines[0][75] = static_cast<char>('0' + topicMark);
    lines[0][76] = static_cast<char>('0' + G);

    for (int g = 0; g <= G; ++g) {
        for (int k = 0; k < (1 << g); ++k) {
            const size_t slot = static_cast<size_t>((1 << g) - 1 + k);
            const std::string text =
                pedigree.names[slot] + ' ' + ReportNumberText(static_cast<std::int16_t>(pedigree.numbers[slot]));
            std::string& line = lines[LineOfHorse(g, k, G)];
            const auto column = static_cast<size_t>(3 * g);
            if (g < G) {
                line = OverlayReportText(line, text, 3 * g);
                line.replace(0, column, column, ' ');
            } else {
                line = line.substr(0, column + 28) + text;
            }
        }
    }
    return lines;
}

std::vector<std::string> CrossLines(const CPedigree& pedigree)
{
    std::vector<std::string> lines;
    lines.emplace_back(kRuleWidth, '=');
    lines.push_back(std::string(60, ' ') + "By Zenkorama");
    lines.push_back(OverlayReportText(std::string(kRuleWidth, '='), TopicText(pedigree) + FixedSjis(kCrossTitle), 25));

    for (const CCrossEntry& cross : ComputeCrosses(pedigree)) {
        std::string line = (cross.m_name + std::string(kCrossNameWidth - 1, ' ')).substr(0, kCrossNameWidth);
        line += ReportNumberText(cross.m_number);
        if (line.size() == kCrossNameWidth)
            line.append(kNumberWidth, ' ');
        // "%6.2f" of the hundredths, formatted from the integer so it is exact.
        char percent[16];
        std::snprintf(percent, sizeof percent, "%3u.%02u", cross.m_percent / 100u, cross.m_percent % 100u);
        line += ':';
        line += percent;
        line += "%:";
        line += cross.m_pattern;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

std::vector<std::string> PedigreeReportLines(const CPedigree& pedigree, const PedigreeReportSettings& settings)
{
    std::vector<std::string> lines = PedigreeLines(pedigree, settings.topicMark);
    for (std::string& line : CrossLines(pedigree))
        lines.push_back(std::move(line));
    if (settings.inbreedingLine)
        lines.push_back(*settings.inbreedingLine);
    return lines;
}

std::string ReportFileName(const CPedigree& pedigree)
{
    // The first the first six bytes of the topic's name; a blank or
    // a full stop keeps its underscore, and so does any byte that would leave
    // the text directory or split a double-byte character.
    std::string part = "______0.TXT";
    const std::string& name = pedigree.names[0];
    const size_t taken = std::min(name.size(), kNameBytesInFileName);
    for (size_t i = 0; i < taken; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (IsDoubleByteAt(name, i, taken)) {
            part[i] = name[i];
            part[i + 1] = name[i + 1];
            ++i;
        } else if (byte != ' ' && byte != '.' && !IsSjisLeadByte(byte) && !UnsafeInFileName(byte)) {
            part[i] = name[i];
        }
    }
    part[6] = static_cast<char>('0' + pedigree.generations);
    return part;
}

bool IsPlainReportFileName(const std::string& name)
{
    const std::string trimmed = DropTrailingBlanks(name);
    if (trimmed.empty() || trimmed == "." || trimmed == "..")
        return false;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        if (IsDoubleByteAt(trimmed, i, trimmed.size()))
            ++i;  // a trail byte of 0x5C belongs to its character
        else if (UnsafeInFileName(static_cast<unsigned char>(trimmed[i])))
            return false;
    }
    return true;
}

// The text between the run of "=" a header line begins with and the run of
// "=" (and the two digits) it ends with.
std::string HorseInReportHeader(std::string_view header)
{
    const size_t begin = header.find_first_not_of('=');
    if (begin == std::string_view::npos)
        return {};
    const size_t end = header.find_last_not_of("=0123456789");
    std::string_view text = header.substr(begin, end + 1 - begin);
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}
