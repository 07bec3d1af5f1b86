#include "PedigreeDoc.h"

#include "HorseName.h"
#include "ProfileKeys.h"

#include <cstring>

using namespace record_layout;

DWORD CPedigreeDoc::OffspringTag(int category, int number)
{
    return (static_cast<DWORD>(category & 0xF) << 28) | static_cast<std::uint16_t>(number);
}

HorseRef CPedigreeDoc::OffspringRecord(DWORD tag) const
{
    const std::optional<Category> file = CategoryFromInt(static_cast<int>(tag >> 28));
    if (!file)
        return {};
    return {*file, m_database->RecordByNumber(*file, static_cast<long>(tag & 0x0FFFFFFF))};
}

void CPedigreeDoc::FindOffspring(IListBox& list) const
{
    // Only stallions and broodmares are anybody's parent.
    if ((m_topicCategory != 0 && m_topicCategory != 1) || m_pedigree.empty())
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

void CPedigreeDoc::ScanOffspringFile(IListBox& list, int category) const
{
    const std::optional<Category> file = CategoryFromInt(category);
    if ((m_topicCategory != 0 && m_topicCategory != 1) || m_pedigree.empty() || !file ||
        m_database->RecordCount(*file) == 0)
        return;
    const HorseRef topic = HorseRef::AtOffset(static_cast<Category>(m_topicCategory), m_pedigree.offsets[0]);
    for (const std::uint16_t child : m_database->ChildrenOf(topic, *file)) {
        // Only the name and the number: no parent is resolved for a list line.
        const HorseRef offspring{*file, child};
        const std::string_view name = m_database->StoredName(offspring);
        // " " and the name, formatted.
        char text[kNameFieldSize + 1] = {' '};
        std::memcpy(text + 1, name.data(), name.size());
        FormatNameInPlace(text, name.size() + 1);
        list.AddItem(std::string_view(text, name.size() + 1), OffspringTag(category, m_database->Number(offspring)));
    }
}
