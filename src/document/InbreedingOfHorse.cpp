#include "PedigreeDoc.h"

#include "HorseName.h"
#include "Kinship.h"
#include "ShiftJis.h"

#include <algorithm>
#include <cstdio>

using namespace record_layout;

namespace {

constexpr std::size_t kRememberedTopics = 8;
constexpr std::string_view kInbreedingWord = "近交係数";
constexpr std::string_view kGenerationsWord = "代";
constexpr std::string_view kNoCoefficient = "―";
constexpr std::string_view kAllGenerationsWord = "全代";
constexpr std::string_view kComputingWord = "計算中";

// The coefficient's reader of parents, over the database's records.
CInbreeding::ParentReader ParentReaderOf(const CHorseDatabase& database)
{
    return [&database](const HorseRef& horse) { return database.Parents(horse); };
}

// The parents of a trial mating's foal, given as offsets.
std::pair<HorseRef, HorseRef> FoalParents(std::uint32_t sireOffset, std::uint32_t damOffset)
{
    return {HorseRef::AtOffset(Category::stallion, sireOffset), HorseRef::AtOffset(Category::broodmare, damOffset)};
}

}  // namespace

CInbreeding CPedigreeDoc::InbreedingOf(int category, long offset, int generations, CInbreeding::Method method) const
{
    const HorseRef horse = HorseRef::AtOffset(static_cast<Category>(category), static_cast<std::uint32_t>(offset));
    const auto [sire, dam] = m_database->Parents(horse);
    return CInbreeding(horse, sire, dam, generations, ParentReaderOf(*m_database), method);
}

std::string CPedigreeDoc::HorseDisplayName(const HorseRef& horse) const
{
    return FormatHorseName(m_database->StoredName(horse));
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
    topic.offset = foal ? m_matingSire : m_pedigree.empty() ? 0 : m_pedigree.offsets[0];
    topic.dam = foal ? m_matingDam : 0;
    topic.generations = generations;
    return topic;
}

const CInbreeding& CPedigreeDoc::TopicInbreeding(int generations)
{
    const TopicInbreedingJob topic = TopicOfInbreeding(generations);
    if (const CInbreeding* known = RememberedInbreedingOf(topic.category, topic.offset, topic.dam, generations))
        return *known;
    Remember(topic.category, topic.offset, topic.dam, generations,
             IsTrialMating()
                 ? std::apply([&](HorseRef sire, HorseRef dam) {
                       return CInbreeding(std::nullopt, sire, dam, generations, ParentReaderOf(*m_database));
                   }, FoalParents(topic.offset, topic.dam))
                 : InbreedingOf(topic.category, static_cast<long>(topic.offset), generations));
    return *RememberedInbreedingOf(topic.category, topic.offset, topic.dam, generations);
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
    if (m_pedigree.empty())
        return {};
    // A copy: remembering the second may move the first.
    const CInbreeding atGenerations = TopicInbreeding(generations);
    return InbreedingTextOf(atGenerations, TopicInbreeding(CInbreeding::kMaxGenerations), generations);
}

const CPedigreeDoc::RememberedAllGenerations* CPedigreeDoc::RememberedAllGenerationsOf(std::uint32_t sire,
                                                                                   std::uint32_t dam) const
{
    for (const RememberedAllGenerations& known : m_allGenerationsMemo)
        if (known.sire == sire && known.dam == dam)
            return &known;
    return nullptr;
}

std::optional<std::string> CPedigreeDoc::KnownCoefficientsText(int generations) const
{
    const TopicInbreedingJob topic = TopicOfInbreeding(generations);
    const CInbreeding* atGenerations = RememberedInbreedingOf(topic.category, topic.offset, topic.dam, generations);
    const CInbreeding* atMost =
        RememberedInbreedingOf(topic.category, topic.offset, topic.dam, CInbreeding::kMaxGenerations);
    if (atGenerations == nullptr || atMost == nullptr)
        return std::nullopt;
    return InbreedingTextOf(*atGenerations, *atMost, generations);
}

std::optional<std::string> CPedigreeDoc::KnownInbreedingText(int generations) const
{
    if (m_pedigree.empty())
        return std::string();
    std::optional<std::string> text = KnownCoefficientsText(generations);
    if (!text || !IsTrialMating())
        return text;
    const RememberedAllGenerations* all = RememberedAllGenerationsOf(m_matingSire, m_matingDam);
    if (all == nullptr)
        return std::nullopt;
    *text += " / " + FixedSjis(kAllGenerationsWord) + " ";
    if (all->inbreeding) {
        char percent[32];
        std::snprintf(percent, sizeof percent, "%.2f%%", *all->inbreeding * 100);
        *text += percent;
    } else {
        *text += FixedSjis(kNoCoefficient);
    }
    return text;
}

std::optional<std::string> CPedigreeDoc::InbreedingTextSoFar(int generations) const
{
    if (m_pedigree.empty() || !IsTrialMating())
        return std::nullopt;
    std::optional<std::string> text = KnownCoefficientsText(generations);
    if (text)
        *text += " / " + FixedSjis(kAllGenerationsWord) + " " + FixedSjis(kComputingWord);
    return text;
}

CPedigreeDoc::TopicInbreedingJob CPedigreeDoc::InbreedingJobForTopic(int generations) const
{
    TopicInbreedingJob job = TopicOfInbreeding(generations);
    if (m_pedigree.empty())
        return job;
    const std::optional<HorseRef> self =
        IsTrialMating() ? std::nullopt
                        : std::optional<HorseRef>(HorseRef::AtOffset(static_cast<Category>(job.category), job.offset));
    // A foal's 全代 once its other figures are known.
    const bool allGenerations = !self && KnownCoefficientsText(generations).has_value();
    job.run = [database = m_database, self, category = job.category, offset = job.offset, foalDam = job.dam,
               generations, allGenerations]() {
        TopicInbreedingResult result{category, offset, foalDam, {}, database, std::nullopt};
        const CInbreeding::ParentReader readParents = ParentReaderOf(*database);
        const auto [sire, dam] = self ? readParents(*self) : FoalParents(offset, foalDam);
        if (!allGenerations) {
            for (const int g : {generations, CInbreeding::kMaxGenerations})
                result.byGenerations.emplace_back(g, CInbreeding(self, sire, dam, g, readParents));
        } else if (!sire.IsUnknown() && !dam.IsUnknown()) {
            // The planner's figure: the kinship of the parents over the
            // whole stud book.
            const CParentGraph graph(*database);
            result.allGenerations = CKinshipRow(graph, sire).With(dam);
        } else {
            result.allGenerations = std::optional<double>(0.0);
        }
        return result;
    };
    return job;
}

void CPedigreeDoc::RememberTopicInbreeding(TopicInbreedingResult result)
{
    if (result.database != m_database)
        return;
    for (auto& [generations, inbreeding] : result.byGenerations)
        Remember(result.category, result.offset, result.dam, generations, std::move(inbreeding));
    if (result.allGenerations) {
        if (m_allGenerationsMemo.size() == kRememberedTopics)
            m_allGenerationsMemo.erase(m_allGenerationsMemo.begin());
        m_allGenerationsMemo.push_back({result.offset, result.dam, *result.allGenerations});
    }
}
