#include "PedigreeDoc.h"

#include "ProfileKeys.h"
#include "RecordLayout.h"
#include "ShiftJis.h"
#include "WinPath.h"

#include <algorithm>
#include <cstring>
#include <system_error>

using namespace record_layout;

namespace {

constexpr std::string_view kDirectoryErrorCaption = "ディレクトリエラー";
constexpr std::string_view kDirectoryErrorText =
    " ディレクトリの指定が間違っています \n"
    " [ﾌｧｲﾙ(F)]-[環境(E)] で指定してください ";
// The line added for a newcomer: the sample database's folder goes between.
constexpr std::string_view kSampleLineStart = " サンプルのデータベースは ";
constexpr std::string_view kSampleLineEnd = " にあります ";

}  // namespace

CPedigreeDoc::CPedigreeDoc(IProfile& profile, IMessageBox& messages, std::string sampleDataDir)
    : m_sampleDataDir(std::move(sampleDataDir)), m_profile(profile), m_messages(messages)
{
    ReadDirectorySettings();
    OpenHorseFiles();
    if (!m_horseFiles[0].IsOpen())
        ShowDirectoryMessage();
}

void CPedigreeDoc::ShowDirectoryMessage()
{
    std::string text = FixedSjis(kDirectoryErrorText);
    // A newcomer's empty folder, not a damaged database: point to the sample.
    if (!m_sampleDataDir.empty() && !HasDataFiles())
        text.append("\n").append(FixedSjis(kSampleLineStart)).append(m_sampleDataDir).append(FixedSjis(kSampleLineEnd));
    m_messages.MessageBox(text, FixedSjis(kDirectoryErrorCaption), MB_ICONEXCLAMATION | MB_OK);
}

bool CPedigreeDoc::HasDataFiles() const
{
    const auto present = [this](std::string_view name) {
        std::error_code ec;
        return std::filesystem::is_regular_file(MapWindowsPath(m_dataDir + "\\" + std::string(name)), ec);
    };
    return std::any_of(std::begin(kRecordFileNames), std::end(kRecordFileNames), present) ||
           std::any_of(std::begin(kIndexFileNames), std::end(kIndexFileNames), present);
}

CPedigreeDoc::~CPedigreeDoc()
{
    for (CBinaryFile& file : m_horseFiles)
        file.Close();
    ClearCrosses();
}

void CPedigreeDoc::ReadDirectorySettings()
{
    // Only the built-in defaults are written back, so that a first start
    // leaves both keys in the profile; a profile that cannot be written does
    // not stop the start.
    m_dataDir = m_profile.GetString(kEnvironSection, kDataDirKey, kDefaultDataDir);
    if (m_dataDir == kDefaultDataDir)
        m_profile.WriteString(kEnvironSection, kDataDirKey, kDefaultDataDir);
    m_textDir = m_profile.GetString(kEnvironSection, kTextDirKey, kDefaultTextDir);
    if (m_textDir == kDefaultTextDir)
        m_profile.WriteString(kEnvironSection, kTextDirKey, kDefaultTextDir);
}

void CPedigreeDoc::OpenHorseFiles()
{
    for (int category = 0; category < 3; ++category)
        m_horseFiles[category].Open(m_dataDir + "\\" + std::string(kRecordFileNames[category]));
}

void CPedigreeDoc::ReopenHorseFiles(const std::string& dataDir, const std::string& textDir)
{
    for (CBinaryFile& file : m_horseFiles)
        file.Close();
    m_dataDir = dataDir;
    m_textDir = textDir;
    m_inbreedingMemo.clear();
    OpenHorseFiles();
}

void CPedigreeDoc::ReadAt(int category, std::uint32_t position, void* buffer, std::uint32_t n)
{
    std::memset(buffer, 0, n);
    if (!IsCategory(category))
        return;
    CBinaryFile& file = m_horseFiles[category];
    file.Seek(position);
    file.Read(buffer, n);
}

std::int16_t CPedigreeDoc::ReadInt16At(int category, std::uint32_t position)
{
    unsigned char bytes[2];
    ReadAt(category, position, bytes, sizeof bytes);
    return Int16At(bytes);
}

std::string CPedigreeDoc::ReadNameAt(int category, std::uint32_t offset)
{
    unsigned char length = 0;
    ReadAt(category, offset + kNameLengthField, &length, 1);
    char name[kNameFieldSize];
    const std::uint32_t count = std::min<std::uint32_t>(length, kNameFieldSize);
    ReadAt(category, offset + kNameField, name, count);
    return std::string(name, count);
}

std::uint32_t CPedigreeDoc::RecordCount(int category)
{
    return IsCategory(category) ? m_horseFiles[category].GetLength() / kRecordSize : 0;
}

long CPedigreeDoc::RecordOffsetIn(int category, long number)
{
    m_category = category;
    return RecordOffset(number);
}

long CPedigreeDoc::RecordOffset(long number)
{
    // Numbers grow with the index and are never below index + 1, so the
    // record lies at the index the number implies or before it.
    const long count = static_cast<long>(RecordCount(m_category));
    const long start = std::min(number, count);
    for (long i = start - 1; i >= 0; --i) {
        const auto offset = static_cast<std::uint32_t>(i) * kRecordSize;
        if (ReadInt16At(m_category, offset + kNumberField) == number)
            return static_cast<long>(offset);
    }
    return 0;
}
