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
        text.append("\n").append(FixedSjis(kSampleLineStart)).append(Utf8ToSjisLossy(m_sampleDataDir)).append(FixedSjis(kSampleLineEnd));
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
    for (CMemoryFile& file : m_horseFiles)
        file.Close();
    ClearCrosses();
}

void CPedigreeDoc::ReadDirectorySettings()
{
    // Only the built-in defaults are written back, so that a first start
    // leaves both keys in the profile; a profile that cannot be written does
    // not stop the start.
    m_dataDir = m_profile.GetPath(kEnvironSection, kDataDirKey, kDefaultDataDir);
    if (m_dataDir == kDefaultDataDir)
        m_profile.WritePath(kEnvironSection, kDataDirKey, kDefaultDataDir);
    m_textDir = m_profile.GetPath(kEnvironSection, kTextDirKey, kDefaultTextDir);
    if (m_textDir == kDefaultTextDir)
        m_profile.WritePath(kEnvironSection, kTextDirKey, kDefaultTextDir);
}

void CPedigreeDoc::OpenHorseFiles()
{
    // Records past the 32,767th cannot be reached by any record number.
    constexpr std::uint32_t kReachableBytes = std::uint32_t{kMaxRecords} * kRecordSize;
    for (int category = 0; category < 3; ++category) {
        m_horseFiles[category].Open(m_dataDir + "\\" + std::string(kRecordFileNames[category]), kReachableBytes);
        IndexRecordNumbers(category);
    }
}

void CPedigreeDoc::IndexRecordNumbers(int category)
{
    Table<std::uint16_t>& table = m_recordIndexByNumber[category];
    Table<std::uint16_t>& next = m_nextIndexByIndex[category];
    Table<std::int16_t>& sires = m_parentsByIndex[category][0];
    Table<std::int16_t>& dams = m_parentsByIndex[category][1];
    table.assign(kMaxRecords + 1, 0);
    next.clear();
    sires.clear();
    dams.clear();
    if (!m_horseFiles[category].IsOpen())
        return;
    // The search goes down from index number - 1, so the record bearing n at
    // the highest index below n is the answer; later duplicates overwrite
    // earlier ones, and a record at an index of n or above is never found.
    const std::span<const unsigned char> bytes = m_horseFiles[category].Bytes();
    const std::uint32_t count = RecordCount(category);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int16_t number = Int16At(bytes.data() + i * kRecordSize + kNumberField);
        if (number > 0 && i < static_cast<std::uint32_t>(number))
            table[static_cast<std::size_t>(number)] = static_cast<std::uint16_t>(i);
    }
    next.resize(count);
    sires.resize(count);
    dams.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* record = bytes.data() + i * kRecordSize;
        const std::int16_t number = Int16At(record + kNextByNameField);
        next[i] = number > 0 ? table[static_cast<std::size_t>(number)] : 0;
        sires[i] = Int16At(record + kSireField);
        dams[i] = Int16At(record + kDamField);
    }
}

long CPedigreeDoc::NextByNameOffset(long offset)
{
    const auto position = static_cast<std::uint32_t>(offset);
    if (IsCategory(m_category)) {
        const Table<std::uint16_t>& next = m_nextIndexByIndex[m_category];
        const std::uint32_t index = position / kRecordSize;
        if (position % kRecordSize == 0 && index < next.size())
            return static_cast<long>(next[index] * kRecordSize);
    }
    return RecordOffset(ReadInt16At(m_category, position + kNextByNameField));
}

void CPedigreeDoc::ReopenHorseFiles(const std::string& dataDir, const std::string& textDir)
{
    for (CMemoryFile& file : m_horseFiles)
        file.Close();
    m_dataDir = dataDir;
    m_textDir = textDir;
    m_inbreedingMemo.clear();
    m_parentSnapshot.reset();
    OpenHorseFiles();
}

void CPedigreeDoc::ReadAt(int category, std::uint32_t position, void* buffer, std::uint32_t n)
{
    std::memset(buffer, 0, n);
    if (!IsCategory(category))
        return;
    m_horseFiles[category].Read(position, buffer, n);
}

// The two readers of the name walks answer from the bytes held without a
// copy when the field lies whole in them, and through ReadAt's zeros when
// the file ends inside it.

std::int16_t CPedigreeDoc::ReadInt16At(int category, std::uint32_t position)
{
    if (IsCategory(category)) {
        const std::span<const unsigned char> held = m_horseFiles[category].Bytes();
        if (held.size() >= 2 && position <= held.size() - 2)
            return Int16At(held.data() + position);
    }
    unsigned char bytes[2];
    ReadAt(category, position, bytes, sizeof bytes);
    return Int16At(bytes);
}

std::string_view CPedigreeDoc::ReadNameAt(int category, std::uint32_t offset, char (&buffer)[kNameFieldSize])
{
    if (IsCategory(category)) {
        const std::span<const unsigned char> held = m_horseFiles[category].Bytes();
        const std::uint64_t lengthAt = std::uint64_t{offset} + kNameLengthField;
        if (lengthAt + 1 + kNameFieldSize <= held.size()) {
            const std::uint32_t count = std::min<std::uint32_t>(held[lengthAt], kNameFieldSize);
            return std::string_view(reinterpret_cast<const char*>(held.data()) + lengthAt + 1, count);
        }
    }
    unsigned char length = 0;
    ReadAt(category, offset + kNameLengthField, &length, 1);
    const std::uint32_t count = std::min<std::uint32_t>(length, kNameFieldSize);
    ReadAt(category, offset + kNameField, buffer, count);
    return std::string_view(buffer, count);
}

std::string CPedigreeDoc::ReadNameAt(int category, std::uint32_t offset)
{
    char buffer[kNameFieldSize];
    return std::string(ReadNameAt(category, offset, buffer));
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
    // Asked of a file that is not open, as the search's first read would be.
    const std::uint32_t count = RecordCount(m_category);
    if (number < 1 || number > kMaxRecords || count == 0)
        return 0;
    return static_cast<long>(m_recordIndexByNumber[m_category][static_cast<std::size_t>(number)] * kRecordSize);
}
