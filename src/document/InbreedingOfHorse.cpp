#include "PedigreeDoc.h"

#include "RecordLayout.h"
#include "ShiftJis.h"

#include <array>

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

const CInbreeding* CPedigreeDoc::RememberedInbreedingOf(int category, std::uint32_t offset, std::uint32_t dam,
                                                         int generations) const
{
    for (const RememberedInbreeding& known : m_inbreedingMemo)
        if (known.category == category && known.offset == offset && known.dam == dam &&
            known.generations == generations)
            return &known.inbreeding;
    return nullptr;
}

void CPedigreeDoc::Remember(int category, std::uint32_t offset, std::uint32_t dam, int generations,
                            CInbreeding inbreeding)
{
    if (RememberedInbreedingOf(category, offset, dam, generations) != nullptr)
        return;
    if (m_inbreedingMemo.size() == kRememberedTopics)
        m_inbreedingMemo.erase(m_inbreedingMemo.begin());
    m_inbreedingMemo.push_back({category, offset, dam, generations, std::move(inbreeding)});
}

CPedigreeDoc::TopicInbreedingJob CPedigreeDoc::TopicOfInbreeding(int generations) const
{
    const bool foal = IsTrialMating();
    TopicInbreedingJob topic;
    topic.category = m_topicCategory;
    topic.offset = foal ? m_matingSire : m_slotOffsets.empty() ? 0 : m_slotOffsets[0];
    topic.dam = foal ? m_matingDam : 0;
    topic.generations = generations;
    return topic;
}

const CInbreeding& CPedigreeDoc::TopicInbreeding(int generations)
{
    const auto [category, offset, dam, g, none] = TopicOfInbreeding(generations);
    const bool foal = IsTrialMating();
    if (const CInbreeding* known = RememberedInbreedingOf(category, offset, dam, generations))
        return *known;
    auto readParents = [this](const HorseId& h) { return ParentsOf(h); };
    Remember(category, offset, dam, generations,
             foal ? CInbreeding(std::nullopt, offset, dam, generations, readParents)
                  : InbreedingOf(category, static_cast<long>(offset), generations));
    return *RememberedInbreedingOf(category, offset, dam, generations);
}

std::string CPedigreeDoc::InbreedingTextOf(const CInbreeding& atGenerations, const CInbreeding& atMost,
                                           int generations) const
{
    std::string text = FixedSjis(kInbreedingWord);
    for (const int g : {generations, CInbreeding::kMaxGenerations}) {
        const std::optional<CBinaryFraction>& coefficient =
            (g == generations ? atGenerations : atMost).Coefficient();
        text += (g == generations ? " " : " / ") + std::to_string(g) + FixedSjis(kGenerationsWord) + " " +
                (coefficient ? coefficient->Percent() + "%" : FixedSjis(kNoCoefficient));
    }
    return text;
}

std::string CPedigreeDoc::InbreedingText(int generations)
{
    if (m_slotOffsets.empty())
        return {};
    // A copy: remembering the second may move the first.
    const CInbreeding atGenerations = TopicInbreeding(generations);
    return InbreedingTextOf(atGenerations, TopicInbreeding(CInbreeding::kMaxGenerations), generations);
}

std::optional<std::string> CPedigreeDoc::KnownInbreedingText(int generations)
{
    if (m_slotOffsets.empty())
        return std::string();
    const TopicInbreedingJob topic = TopicOfInbreeding(generations);
    const CInbreeding* atGenerations = RememberedInbreedingOf(topic.category, topic.offset, topic.dam, generations);
    const CInbreeding* atMost =
        RememberedInbreedingOf(topic.category, topic.offset, topic.dam, CInbreeding::kMaxGenerations);
    if (atGenerations == nullptr || atMost == nullptr)
        return std::nullopt;
    return InbreedingTextOf(*atGenerations, *atMost, generations);
}

std::shared_ptr<const CParentTable> CPedigreeDoc::ParentSnapshot()
{
    if (!m_parentSnapshot) {
        std::array<std::vector<CParentTable::Parents>, 3> byRecord;
        for (int category = 0; category < 3; ++category) {
            const std::uint32_t count = RecordCount(category);
            byRecord[static_cast<std::size_t>(category)].reserve(count);
            for (std::uint32_t i = 0; i < count; ++i)
                byRecord[static_cast<std::size_t>(category)].push_back(ParentsOf({category, i * kRecordSize}));
        }
        m_parentSnapshot = std::make_shared<const CParentTable>(std::move(byRecord));
    }
    return m_parentSnapshot;
}

CPedigreeDoc::TopicInbreedingJob CPedigreeDoc::InbreedingJobForTopic(int generations)
{
    TopicInbreedingJob job = TopicOfInbreeding(generations);
    const bool foal = IsTrialMating();
    if (m_slotOffsets.empty())
        return job;
    // The topic's own parents are read here, on the window's thread; the
    // ancestors' from the copy.
    const std::optional<HorseId> self = foal ? std::nullopt : std::optional<HorseId>(HorseId{job.category, job.offset});
    const auto [sire, dam] = foal ? std::pair{job.offset, job.dam} : ParentsOf(*self);
    job.run = [parents = ParentSnapshot(), self, sire, dam, category = job.category, offset = job.offset,
               foalDam = job.dam, generations]() {
        TopicInbreedingResult result{category, offset, foalDam, {}, parents};
        const ParentReader readParents = [&parents](const HorseId& h) { return parents->Of(h); };
        for (const int g : {generations, CInbreeding::kMaxGenerations})
            result.byGenerations.emplace_back(g, CInbreeding(self, sire, dam, g, readParents));
        return result;
    };
    return job;
}

void CPedigreeDoc::RememberTopicInbreeding(TopicInbreedingResult result)
{
    if (result.parents != m_parentSnapshot)
        return;
    for (auto& [generations, inbreeding] : result.byGenerations)
        Remember(result.category, result.offset, result.dam, generations, std::move(inbreeding));
}
