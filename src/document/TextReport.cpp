#include "PedigreeDoc.h"

#include "FileException.h"
#include "InterfaceText.h"
#include "PedigreeReport.h"
#include "ProfileKeys.h"
#include "ReportFile.h"
#include "ShiftJis.h"
#include "WholeFile.h"

#include <stdexcept>

namespace {

constexpr size_t kAppendFileNameWidth = 12;

// The first line of a file's content, without its CR LF.
std::string_view FirstLine(std::string_view content)
{
    const size_t end = content.find_first_of("\r\n");
    return end == std::string_view::npos ? content : content.substr(0, end);
}

// The digit of the header line: the topic's file, 3 for a trial mating's foal.
int TopicMark(const Topic& topic)
{
    const std::optional<HorseRef> horse = HorseOf(topic);
    return horse ? CategoryIndex(horse->category) : 3;
}

}  // namespace

std::string CPedigreeDoc::NumberText(std::int16_t number)
{
    return ReportNumberText(number);
}

std::string CPedigreeDoc::ReportPath(const CPedigree& pedigree, int append) const
{
    if (append == 1) {
        const std::string fileName = m_profile.GetString(kEnvironSection, kFileNameKey, kDefaultFileName);
        if (!IsPlainReportFileName(fileName))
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
    return m_textDir + SjisToUtf8("\\" + ReportFileName(pedigree));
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
    const std::string other = HorseInReportHeader(FirstLine(content));
    if (other == HorseInReportHeader(header))
        return true;
    if (mayReplace)
        return mayReplace(path, SjisToUtf8(other));
    const std::string question = Utf8ToSjisLossy(path) + InterfaceTextSjis("CPedigreeDoc", "\nには ") + other +
                                 InterfaceTextSjis("CPedigreeDoc", " の血統表が入っています。\n上書きしますか？");
    return m_messages.MessageBox(question, InterfaceTextSjis("CPedigreeDoc", "テキスト出力"), MB_YESNO | MB_ICONQUESTION) ==
           IDYES;
}

std::string CPedigreeDoc::WriteReport(const Topic& topic, const CPedigree& pedigree, int append,
                                      const ReplaceOtherReport& mayReplace)
{
    PedigreeReportSettings settings{TopicMark(topic), std::nullopt};
    if (m_profile.GetInt(kEnvironSection, kCoiKey, 0) == 1)
        settings.inbreedingLine = InbreedingTextOf(topic, pedigree.generations);
    // The path comes first: a refused file name changes nothing.
    CReportFile file(ReportPath(pedigree, append), append == 1 ? CReportFile::Mode::append : CReportFile::Mode::replace);
    const std::vector<std::string> lines = PedigreeReportLines(pedigree, settings);
    if (append != 1 && !MayReplaceReport(file.Path().string(), lines.front(), mayReplace))
        return {};
    if (append == 1)
        file.WriteLine("");
    for (const std::string& line : lines)
        file.WriteLine(line);
    file.Commit();
    return file.Path().string();
}

std::string CPedigreeDoc::WriteTextReport(int append, const ReplaceOtherReport& mayReplace)
{
    if (m_pedigree.empty() || !m_topic)
        throw std::logic_error("WriteTextReport: no pedigree has been built");
    return WriteReport(*m_topic, m_pedigree, append, mayReplace);
}

std::string CPedigreeDoc::WriteReportFor(const Topic& topic, const ReplaceOtherReport& mayReplace)
{
    // The settings are read before the pedigree is built, as the dialog's
    // OK always did: a file error in the build leaves them read.
    const int dataMode = CheckedDataMode(m_profile.GetInt(kEnvironSection, kDataModeKey, kDefaultDataMode));
    const int append = m_profile.GetInt(kEnvironSection, kAppendKey, 0);
    const int generations = dataMode + 3;
    if (const TrialMating* mating = std::get_if<TrialMating>(&topic)) {
        if (mating->sire.IsUnknown() || mating->dam.IsUnknown())
            return {};
        return WriteReport(topic, BuildFoalPedigree(*m_database, mating->sire.record, mating->dam.record, generations),
                           append, mayReplace);
    }
    return WriteReport(topic, ::BuildPedigree(*m_database, std::get<HorseRef>(topic), generations), append,
                       mayReplace);
}
