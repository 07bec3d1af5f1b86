#include "PedigreeDoc.h"

#include "ProfileKeys.h"
#include "RecordLayout.h"

#include <cstring>

using namespace record_layout;

DWORD CPedigreeDoc::OffspringTag(int category, int number)
{
    return (static_cast<DWORD>(category & 0xF) << 28) | static_cast<std::uint16_t>(number);
}

CPedigreeDoc::OffspringItem CPedigreeDoc::DecodeOffspringTag(DWORD tag)
{
    return {static_cast<int>(tag >> 28), static_cast<long>(tag & 0x0FFFFFFF)};
}

CPedigreeDoc::RecordRef CPedigreeDoc::OffspringRecord(DWORD tag)
{
    const OffspringItem item = DecodeOffspringTag(tag);
    return {item.category, RecordOffsetIn(item.category, item.number)};
}

void CPedigreeDoc::FindOffspring(IListBox& list)
{
    // Only stallions and broodmares are anybody's parent.
    if ((m_topicCategory != 0 && m_topicCategory != 1) || m_slotOffsets.empty())
        return;
    // Read now, so that what the search dialog has just written applies. The
    // decoding is C++'s: / truncates and % takes the sign of the dividend.
    const int mode = m_profile.GetInt(kEnvironSection, kJrModeKey, kDefaultJrMode);
    if (mode > 3)
        ScanOffspringFile(list, 2);
    if (mode % 4 > 1)
        ScanOffspringFile(list, 1);
    if (mode % 4 % 2 > 0)
        ScanOffspringFile(list, 0);
}

void CPedigreeDoc::ScanOffspringFile(IListBox& list, int category)
{
    if ((m_topicCategory != 0 && m_topicCategory != 1) || m_slotOffsets.empty())
        return;
    const std::uint32_t count = RecordCount(category);
    if (count == 0)
        return;
    const std::int16_t topicNumber = ReadInt16At(m_topicCategory, m_slotOffsets[0] + kNumberField);
    // The sire (dam) fields of all the file's whole records, from the table
    // built when the file was read.
    const Table<std::int16_t>& parents = m_parentsByIndex[category][m_topicCategory];
    const unsigned char* records = m_horseFiles[category].Bytes().data();
    // 0 is "no parent recorded", even should the topic's record bear 0.
    if (topicNumber == 0)
        return;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (parents[i] != topicNumber)
            continue;
        const std::int16_t number = Int16At(records + i * kRecordSize + kNumberField);
        // " " and the name, formatted.
        char name[kNameFieldSize];
        const std::string_view stored = ReadNameAt(category, i * kRecordSize, name);
        char text[kNameFieldSize + 1] = {' '};
        std::memcpy(text + 1, stored.data(), stored.size());
        FormatNameInPlace(text, stored.size() + 1);
        list.AddItem(std::string_view(text, stored.size() + 1), OffspringTag(category, number));
    }
}
