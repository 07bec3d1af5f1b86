#include "PedigreeDoc.h"

#include "HorseName.h"
#include "ProfileKeys.h"

#include <cstring>

using namespace record_layout;

std::vector<CPedigreeDoc::OffspringLine> CPedigreeDoc::FindOffspring() const
{
    std::vector<OffspringLine> lines;
    // Only stallions and broodmares are anybody's parent.
    const std::optional<HorseRef> topic = TopicHorse();
    if (!topic || topic->category == Category::active || m_pedigree.empty())
        return lines;
    // Read now, so that what the search dialog has just written applies. The
    // decoding is C++'s: / truncates and % takes the sign of the dividend.
    const int mode = m_profile.GetInt(kEnvironSection, kJrModeKey, kDefaultJrMode);
    const auto scan = [&](Category file) {
        std::vector<OffspringLine> found = OffspringIn(file);
        lines.insert(lines.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    };
    if (mode > 3)
        scan(Category::active);
    if (mode % 4 > 1)
        scan(Category::broodmare);
    if (mode % 4 % 2 > 0)
        scan(Category::stallion);
    return lines;
}

std::vector<CPedigreeDoc::OffspringLine> CPedigreeDoc::OffspringIn(Category file) const
{
    std::vector<OffspringLine> lines;
    const std::optional<HorseRef> topic = TopicHorse();
    if (!topic || topic->category == Category::active || m_pedigree.empty() || m_database->RecordCount(file) == 0)
        return lines;
    const std::span<const std::uint16_t> children = m_database->ChildrenOf(*topic, file);
    lines.reserve(children.size());
    for (const std::uint16_t child : children) {
        // Only the name and the number: no parent is resolved for a list line.
        const HorseRef offspring{file, child};
        const std::string_view name = m_database->StoredName(offspring);
        // " " and the name, formatted.
        OffspringLine& line = lines.emplace_back();
        char* text = line.buffer.data();
        text[0] = ' ';
        std::memcpy(text + 1, name.data(), name.size());
        FormatNameInPlace(text, name.size() + 1);
        line.length = static_cast<std::uint8_t>(name.size() + 1);
        // The line opens the record its number resolves to, as a parent's
        // number does: with two records of one number, the one the lookup finds.
        line.number = static_cast<std::uint16_t>(m_database->Number(offspring));
        line.horse = {file, m_database->RecordByNumber(file, line.number)};
    }
    return lines;
}
