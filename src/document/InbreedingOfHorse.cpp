#include "PedigreeDoc.h"

#include "HorseName.h"
#include "ShiftJis.h"

using namespace record_layout;

namespace {

constexpr std::size_t kRememberedTopics = 8;
constexpr std::string_view kInbreedingWord = "近交係数";
constexpr std::string_view kGenerationsWord = "代";
constexpr std::string_view kNoCoefficient = "―";

// The coefficient's reader of parents, over the database's records.
CInbreeding::ParentReader ParentReaderOf(const CHorseDatabase& database)
{
    return [&database](const HorseId& horse) {
        const auto [sire, dam] =
            database.Parents(HorseRef::AtOffset(static_cast<Category>(horse.category), horse.offset));
        return std::pair<std::uint32_t, std::uint32_t>{sire.Offset(), dam.Offset()};
    };
}

}  // namespace

CInbreeding CPedigreeDoc::InbreedingOf(int category, long offset, int generations, CInbreeding::Method method) const
{
    const HorseId horse{category, static_cast<std::uint32_t>(offset)};
    const CInbreeding::ParentReader readParents = ParentReaderOf(*m_database);
    const auto [sire, dam] = readParents(horse);
    return CInbreeding(horse, sire, dam, generations, readParents, method);
}

std::string CPedigreeDoc::HorseDisplayName(const HorseId& horse) const
{
    return FormatHorseName(
        m_database->StoredName(HorseRef::AtOffset(static_cast<Category>(horse.category), horse.offset)));
}

const CInbreeding& CPedigreeDoc::TopicInbreeding(int generations)
{
    const int category = m_topicCategory;
    const bool foal = IsTrialMating();
    const std::uint32_t offset = foal ? m_matingSire : m_pedigree.empty() ? 0 : m_pedigree.offsets[0];
    const std::uint32_t dam = foal ? m_matingDam : 0;
    for (const RememberedInbreeding& known : m_inbreedingMemo)
        if (known.category == category && known.offset == offset && known.dam == dam &&
            known.generations == generations)
            return known.inbreeding;
    CInbreeding inbreeding = foal ? CInbreeding(std::nullopt, offset, dam, generations, ParentReaderOf(*m_database))
                                  : InbreedingOf(category, static_cast<long>(offset), generations);
    if (m_inbreedingMemo.size() == kRememberedTopics)
        m_inbreedingMemo.erase(m_inbreedingMemo.begin());
    m_inbreedingMemo.push_back({category, offset, dam, generations, std::move(inbreeding)});
    return m_inbreedingMemo.back().inbreeding;
}

std::string CPedigreeDoc::InbreedingText(int generations)
{
    if (m_pedigree.empty())
        return {};
    std::string text = FixedSjis(kInbreedingWord);
    for (const int g : {generations, CInbreeding::kMaxGenerations}) {
        const std::optional<CBinaryFraction>& coefficient = TopicInbreeding(g).Coefficient();
        text += (g == generations ? " " : " / ") + std::to_string(g) + FixedSjis(kGenerationsWord) + " " +
                (coefficient ? coefficient->Percent() + "%" : FixedSjis(kNoCoefficient));
    }
    return text;
}
