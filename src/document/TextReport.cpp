#include "PedigreeDoc.h"

#include "FileException.h"
#include "ProfileKeys.h"
#include "ReportFile.h"
#include "ShiftJis.h"
#include "WholeFile.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr size_t kRuleWidth = 77;
constexpr size_t kBlockLineWidth = 79;
constexpr size_t kCrossNameWidth = 25;
constexpr size_t kNumberWidth = 4;
constexpr size_t kNameBytesInFileName = 6;
constexpr size_t kAppendFileNameWidth = 12;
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

// "FileName" of append mode must name a file in the text directory itself,
// and one that a user can see and type: no control byte.
bool IsPlainFileName(const std::string& name)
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

// The horse a report's header line names: the text between the run of "="
// it begins with and the run of "=" (and the two digits) it ends with.
std::string HorseInHeader(std::string_view header)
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

// The first line of a file's content, without its CR LF.
std::string_view FirstLine(std::string_view content)
{
    const size_t end = content.find_first_of("\r\n");
    return end == std::string_view::npos ? content : content.substr(0, end);
}

}  // namespace

std::string CPedigreeDoc::NumberText(std::int16_t number)
{
    if (number == 0)
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "%4d", number);
    return text;
}

std::string CPedigreeDoc::OverlayText(const std::string& line, const std::string& text, int col)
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

std::string CPedigreeDoc::TopicText() const
{
    return m_pedigree.names[0] + ' ' + NumberText(static_cast<std::int16_t>(m_pedigree.numbers[0]));
}

std::string CPedigreeDoc::ReportPath(int append)
{
    if (append == 1) {
        const std::string fileName = m_profile.GetString(kEnvironSection, kFileNameKey, kDefaultFileName);
        if (!IsPlainFileName(fileName))
            throw CFileException(CFileException::badPath, SjisToUtf8(fileName),
                                 "追加モードのファイル名には、フォルダを含まないファイル名を指定してください"
                                 "（「\\」「/」や制御文字を含む名前、「.」「..」は使えません）",
                                 0, CFileException::Access::write);
        // "\%-12s": the blanks that pad a short name are dropped again when the
        // path is mapped, so the file opened is the one the setting names.
        std::string part = "\\" + fileName;
        if (fileName.size() < kAppendFileNameWidth)
            part.append(kAppendFileNameWidth - fileName.size(), ' ');
        return m_textDir + SjisToUtf8(part);
    }

    // "\______G.TXT" with the first six bytes of the topic's name; a blank or
    // a full stop keeps its underscore, and so does any byte that would leave
    // the text directory or split a double-byte character.
    std::string part = "\\______0.TXT";
    const std::string& name = m_pedigree.names[0];
    const size_t taken = std::min(name.size(), kNameBytesInFileName);
    for (size_t i = 0; i < taken; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (IsDoubleByteAt(name, i, taken)) {
            part[i + 1] = name[i];
            part[i + 2] = name[i + 1];
            ++i;
        } else if (byte != ' ' && byte != '.' && !IsSjisLeadByte(byte) && !UnsafeInFileName(byte)) {
            part[i + 1] = name[i];
        }
    }
    part[7] = static_cast<char>('0' + m_pedigree.generations);
    return m_textDir + SjisToUtf8(part);
}

std::vector<std::string> CPedigreeDoc::PedigreeLines() const
{
    const int G = m_pedigree.generations;
    const int R = 1 << (G - 2);
    std::vector<std::string> lines;
    lines.emplace_back(kRuleWidth, '=');
    for (int block = 0; block < R; ++block) {
        for (int i = 0; i < 4; ++i)
            lines.emplace_back(kBlockLineWidth, ' ');
        if (block < R - 1)
            lines.push_back(std::string(7, ' ') + std::string(70, '-'));
    }

    lines[0] = OverlayText(lines[0], TopicText(), 32);
    lines[0][75] = static_cast<char>('0' + m_topicCategory);
    lines[0][76] = static_cast<char>('0' + G);

    for (int g = 0; g <= G; ++g) {
        for (int k = 0; k < (1 << g); ++k) {
            const size_t slot = static_cast<size_t>((1 << g) - 1 + k);
            const std::string text =
                m_pedigree.names[slot] + ' ' + NumberText(static_cast<std::int16_t>(m_pedigree.numbers[slot]));
            std::string& line = lines[LineOfHorse(g, k, G)];
            const auto column = static_cast<size_t>(3 * g);
            if (g < G) {
                line = OverlayText(line, text, 3 * g);
                line.replace(0, column, column, ' ');
            } else {
                line = line.substr(0, column + 28) + text;
            }
        }
    }
    return lines;
}

std::vector<std::string> CPedigreeDoc::CrossLines() const
{
    std::vector<std::string> lines;
    lines.emplace_back(kRuleWidth, '=');
    lines.push_back(std::string(60, ' ') + "By Zenkorama");
    lines.push_back(OverlayText(std::string(kRuleWidth, '='), TopicText() + FixedSjis(kCrossTitle), 25));

    for (const CCrossEntry& cross : Crosses()) {
        std::string line = (cross.m_name + std::string(kCrossNameWidth - 1, ' ')).substr(0, kCrossNameWidth);
        line += NumberText(cross.m_number);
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

bool CPedigreeDoc::MayReplaceReport(const std::string& path, const std::string& header,
                                    const ReplaceOtherReport& mayReplace)
{
    // Reports are named after the first bytes of the name, so another horse's
    // report can stand under this one's file name. A file that cannot be read
    // is left to the write, which reports why.
    std::string content;
    if (ReadWholeFile(path, content) != 0)
        return true;
    const std::string other = HorseInHeader(FirstLine(content));
    if (other == HorseInHeader(header))
        return true;
    if (mayReplace)
        return mayReplace(path, SjisToUtf8(other));
    const std::string question = Utf8ToSjisLossy(path) + FixedSjis("\nには ") + other +
                                 FixedSjis(" の血統表が入っています。\n上書きしますか？");
    return m_messages.MessageBox(question, FixedSjis("テキスト出力"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::string CPedigreeDoc::WriteTextReport(int append, const ReplaceOtherReport& mayReplace)
{
    if (m_pedigree.empty())
        throw std::logic_error("WriteTextReport: no pedigree has been built");

    const bool withInbreeding = m_profile.GetInt(kEnvironSection, kCoiKey, 0) == 1;
    const std::string inbreeding = withInbreeding ? InbreedingText(m_pedigree.generations) : std::string();
    // The path comes first: a refused file name changes nothing.
    CReportFile file(ReportPath(append), append == 1 ? CReportFile::Mode::append : CReportFile::Mode::replace);
    const std::vector<std::string> pedigreeLines = PedigreeLines();
    if (append != 1 && !MayReplaceReport(file.Path().string(), pedigreeLines.front(), mayReplace))
        return {};
    if (append == 1)
        file.WriteLine("");
    for (const std::string& line : pedigreeLines)
        file.WriteLine(line);
    for (const std::string& line : CrossLines())
        file.WriteLine(line);
    if (withInbreeding)
        file.WriteLine(inbreeding);
    file.Commit();
    return file.Path().string();
}

std::string CPedigreeDoc::WriteReportFor(int category, long record, const ReplaceOtherReport& mayReplace)
{
    const int dataMode = CheckedDataMode(m_profile.GetInt(kEnvironSection, kDataModeKey, kDefaultDataMode));
    const int append = m_profile.GetInt(kEnvironSection, kAppendKey, 0);
    const bool foal = category == kTrialMating && m_matingSire != 0 && m_matingDam != 0;
    if (!IsCategory(category) && !foal)
        return {};

    return KeepStateOnFailure([&] {
        BuildTopic(category, record, dataMode + 3);
        std::string path = WriteTextReport(append, mayReplace);
        if (!path.empty())
            m_writtenReport = path;
        PopHistory();
        // Put the chart's topic back at five generations; the build appends
        // it to the history once more, so pop that entry too.
        if (!m_historyOffsets.empty()) {
            BuildTopic(m_historyCategories.back(), static_cast<long>(m_historyOffsets.back()), kChartGenerations);
            PopHistory();
        }
        return path;
    });
}
