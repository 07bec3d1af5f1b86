#include "PedigreeDoc.h"

#include "RecordLayout.h"
#include "ShiftJis.h"

using namespace record_layout;

namespace {

constexpr std::size_t kRememberedTopics = 8;
constexpr std::string_view kInbreedingWord = "近交係数";
constexpr std::string_view kGenerationsWord = "代";
constexpr std::string_view kNoCoefficient = "―";

}  // namespace

std::pair<std::uint32_t, std::uint32_t> CPedigreeDoc::ParentsOf(const HorseId& horse)
{
    unsigned char parents[kDamField + 2 - kSireField];
    ReadAt(horse.category, horse.offset + kSireField, parents, sizeof parents);
    const auto sire = static_cast<std::uint32_t>(RecordOffsetIn(0, Int16At(parents)));
    const auto dam = static_cast<std::uint32_t>(RecordOffsetIn(1, Int16At(parents + 2)));
    return {sire, dam};
}

CInbreeding CPedigreeDoc::InbreedingOf(int category, long offset, int generations, CInbreeding::Method method)
{
    const HorseId horse{category, static_cast<std::uint32_t>(offset)};
    const auto [sire, dam] = ParentsOf(horse);
    return CInbreeding(horse, sire, dam, generations, [this](const HorseId& h) { return ParentsOf(h); }, method);
}

std::string CPedigreeDoc::HorseDisplayName(const HorseId& horse)
{
    return FormatHorseName(ReadNameAt(horse.category, horse.offset));
}

const CInbreeding& CPedigreeDoc::TopicInbreeding(int generations)
{
    const int category = m_topicCategory;
    const bool foal = IsTrialMating();
    const std::uint32_t offset = foal ? m_matingSire : m_slotOffsets.empty() ? 0 : m_slotOffsets[0];
    const std::uint32_t dam = foal ? m_matingDam : 0;
    for (const RememberedInbreeding& known : m_inbreedingMemo)
        if (known.category == category && known.offset == offset && known.dam == dam &&
            known.generations == generations)
            return known.inbreeding;
    auto readParents = [this](const HorseId& h) { return ParentsOf(h); };
    CInbreeding inbreeding = foal ? CInbreeding(std::nullopt, offset, dam, generations, readParents)
                                  : InbreedingOf(category, static_cast<long>(offset), generations);
    if (m_inbreedingMemo.size() == kRememberedTopics)
        m_inbreedingMemo.erase(m_inbreedingMemo.begin());
    m_inbreedingMemo.push_back({category, offset, dam, generations, std::move(inbreeding)});
    return m_inbreedingMemo.back().inbreeding;
}

std::string CPedigreeDoc::InbreedingText(int generations)
{
    if (m_slotOffsets.empty())
        return {};
    std::string text = FixedSjis(kInbreedingWord);
    for (const int g : {generations, CInbreeding::kMaxGenerations}) {
        const std::optional<CBinaryFraction>& coefficient = TopicInbreeding(g).Coefficient();
        text += (g == generations ? " " : " / ") + std::to_string(g) + FixedSjis(kGenerationsWord) + " " +
                (coefficient ? coefficient->Percent() + "%" : FixedSjis(kNoCoefficient));
    }
    return text;
}
