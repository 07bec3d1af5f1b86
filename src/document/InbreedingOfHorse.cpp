/*
 * Works out inbreeding figures for the current topic, a horse or a trial mating, and formats them
 * as text, keeping results in two small memos. The non-const text calls compute a missing
 * coefficient on the spot. The job calls instead return a function that works on a shared database
 * and touches no document state; its result comes back through RememberTopicInbreeding, after
 * which the const text calls can find it. For a trial mating, the coefficients at the asked
 * generations and at kMaxGenerations must both be remembered before the all-generations job is
 * offered.
 */
#include "PedigreeDoc.h"

#include "HorseName.h"
#include "Kinship.h"
#include "ShiftJis.h"

#include <algorithm>
#include <cstdio>

using namespace record_layout;

namespace {

// Caps each memo separately. An inbreeding entry is one topic at one generation count, so a topic
// held at two counts takes two of the eight places.
constexpr std::size_t kRememberedTopics = 8;
constexpr std::string_view kInbreedingWord = "近交係数";
constexpr std::string_view kGenerationsWord = "代";
constexpr std::string_view kNoCoefficient = "―";
constexpr std::string_view kAllGenerationsWord = "全代";
constexpr std::string_view kComputingWord = "計算中";

// The coefficient's reader of parents, over the database's records.
CInbreeding::ParentReader ParentReaderOf(const CHorseDatabase& database)
{
    // Captures the database by reference, so the reader must not outlive it.
    return [&database](const HorseRef& horse) { return database.Parents(horse); };
}

}  // namespace

// Computes afresh on each call; the memo is neither consulted nor filled.
CInbreeding CPedigreeDoc::InbreedingOf(HorseRef horse, int generations, CInbreeding::Method method) const
{
    const auto [sire, dam] = m_database->Parents(horse);
    return CInbreeding(horse, sire, dam, generations, ParentReaderOf(*m_database), method);
}

std::string CPedigreeDoc::HorseDisplayName(const HorseRef& horse) const
{
    return FormatHorseName(m_database->StoredName(horse));
}

// The pointer leads into the memo, so it holds only until the next Remember, which may erase or
// move entries.
const CInbreeding* CPedigreeDoc::RememberedInbreedingOf(const Topic& topic, int generations) const
{
    for (const RememberedInbreeding& known : m_inbreedingMemo)
        if (known.topic == topic && known.generations == generations)
            return &known.inbreeding;
    return nullptr;
}

void CPedigreeDoc::Remember(const Topic& topic, int generations, CInbreeding inbreeding)
{
    if (RememberedInbreedingOf(topic, generations) != nullptr)
        return;
    // The oldest entry goes first, however recently it was read: a lookup does not renew its
    // place.
    if (m_inbreedingMemo.size() == kRememberedTopics)
        m_inbreedingMemo.erase(m_inbreedingMemo.begin());
    m_inbreedingMemo.push_back({topic, generations, std::move(inbreeding)});
}

CPedigreeDoc::TopicInbreedingJob CPedigreeDoc::TopicOfInbreeding(int generations) const
{
    TopicInbreedingJob job;
    // With no topic set, a default Topic stands in, so callers check m_pedigree before they trust
    // the job.
    job.topic = m_topic.value_or(Topic{});
    job.generations = generations;
    return job;
}

namespace {

// The coefficient of a topic: a horse's own, or the foal's of its parents.
CInbreeding InbreedingOfTopic(const CHorseDatabase& database, const Topic& topic, int generations)
{
    const CInbreeding::ParentReader readParents = ParentReaderOf(database);
    const std::optional<HorseRef> self = HorseOf(topic);
    // A horse's parents come from its record; a trial mating has no record, so its own sire and
    // dam are taken and self stays empty.
    const auto [sire, dam] = self ? readParents(*self)
                                  : std::pair{std::get<TrialMating>(topic).sire, std::get<TrialMating>(topic).dam};
    return CInbreeding(self, sire, dam, generations, readParents);
}

}  // namespace

const CInbreeding& CPedigreeDoc::TopicInbreeding(int generations)
{
    return InbreedingOfRemembered(TopicOfInbreeding(generations).topic, generations);
}

const CInbreeding& CPedigreeDoc::InbreedingOfRemembered(const Topic& topic, int generations)
{
    if (const CInbreeding* known = RememberedInbreedingOf(topic, generations))
        return *known;
    Remember(topic, generations, InbreedingOfTopic(*m_database, topic, generations));
    // Looked up again because the coefficient was moved into the memo, and making room may have
    // shifted the entries.
    return *RememberedInbreedingOf(topic, generations);
}

// A null atMost means not computed yet and prints the computing word. That differs from a computed
// result without a coefficient, which is what a horse found among its own ancestors leaves.
std::string CPedigreeDoc::InbreedingTextOf(const CInbreeding& atGenerations, const CInbreeding* atMost,
                                           int generations) const
{
    std::string text = FixedSjis(kInbreedingWord);
    for (const int g : {generations, CInbreeding::kMaxGenerations}) {
        const CInbreeding* inbreeding = g == generations ? &atGenerations : atMost;
        std::string figure = FixedSjis(kComputingWord);
        if (inbreeding != nullptr) {
            const std::optional<CBinaryFraction>& coefficient = inbreeding->Coefficient();
            // For example, 0.03125 is rounded to 0.0312 (ties to even) and shows as 3.12%.
            figure = coefficient ? coefficient->Percent() + "%" : FixedSjis(kNoCoefficient);
        }
        text += (g == generations ? " " : " / ") + std::to_string(g) + FixedSjis(kGenerationsWord) + " " + figure;
    }
    return text;
}

std::string CPedigreeDoc::InbreedingText(int generations)
{
    if (m_pedigree.empty() || !m_topic)
        return {};
    return InbreedingTextOf(*m_topic, generations);
}

std::string CPedigreeDoc::InbreedingTextOf(const Topic& topic, int generations)
{
    // A copy: remembering the second may move the first.
    const CInbreeding atGenerations = InbreedingOfRemembered(topic, generations);
    return InbreedingTextOf(atGenerations, &InbreedingOfRemembered(topic, CInbreeding::kMaxGenerations), generations);
}

const CPedigreeDoc::RememberedAllGenerations* CPedigreeDoc::RememberedAllGenerationsOf(const TrialMating& mating) const
{
    for (const RememberedAllGenerations& known : m_allGenerationsMemo)
        if (known.mating == mating)
            return &known;
    return nullptr;
}

// Gives nothing unless both coefficients are remembered; it never computes one.
std::optional<std::string> CPedigreeDoc::KnownCoefficientsText(int generations) const
{
    const TopicInbreedingJob job = TopicOfInbreeding(generations);
    const CInbreeding* atGenerations = RememberedInbreedingOf(job.topic, generations);
    const CInbreeding* atMost = RememberedInbreedingOf(job.topic, CInbreeding::kMaxGenerations);
    if (atGenerations == nullptr || atMost == nullptr)
        return std::nullopt;
    return InbreedingTextOf(*atGenerations, atMost, generations);
}

// Call only for a trial mating: m_topic is dereferenced unchecked, and std::get throws for a
// horse.
std::string CPedigreeDoc::AllGenerationsFigure() const
{
    const RememberedAllGenerations* all = RememberedAllGenerationsOf(std::get<TrialMating>(*m_topic));
    if (all == nullptr)
        return FixedSjis(kComputingWord);
    // The entry exists but holds no figure: the computation ran and gave none, so this is final,
    // not pending.
    if (!all->inbreeding)
        return FixedSjis(kNoCoefficient);
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.2f%%", *all->inbreeding * 100);
    return percent;
}

std::optional<std::string> CPedigreeDoc::KnownInbreedingText(int generations) const
{
    // An empty string means there is nothing to show, while nullopt means something is still to be
    // computed.
    if (m_pedigree.empty())
        return std::string();
    std::optional<std::string> text = KnownCoefficientsText(generations);
    if (!text || !IsTrialMating())
        return text;
    // Checked first so that the finished text never contains the computing word.
    if (RememberedAllGenerationsOf(std::get<TrialMating>(*m_topic)) == nullptr)
        return std::nullopt;
    *text += " / " + FixedSjis(kAllGenerationsWord) + " " + AllGenerationsFigure();
    return text;
}

// Needs only the coefficient at the asked generations; the later figures show the computing word
// until they are remembered.
std::optional<std::string> CPedigreeDoc::InbreedingTextSoFar(int generations) const
{
    if (m_pedigree.empty())
        return std::nullopt;
    const TopicInbreedingJob job = TopicOfInbreeding(generations);
    const CInbreeding* atGenerations = RememberedInbreedingOf(job.topic, generations);
    if (atGenerations == nullptr)
        return std::nullopt;
    std::string text =
        InbreedingTextOf(*atGenerations, RememberedInbreedingOf(job.topic, CInbreeding::kMaxGenerations), generations);
    if (IsTrialMating())
        text += " / " + FixedSjis(kAllGenerationsWord) + " " + AllGenerationsFigure();
    return text;
}

bool CPedigreeDoc::KnowsTopicInbreeding(int generations) const
{
    return RememberedInbreedingOf(TopicOfInbreeding(generations).topic, generations) != nullptr;
}

CPedigreeDoc::TopicInbreedingJob CPedigreeDoc::InbreedingJobForTopic(int generations) const
{
    TopicInbreedingJob job = TopicOfInbreeding(generations);
    if (m_pedigree.empty())
        return job;
    // Holds the database by shared pointer and the topic by value, so the run stays valid if the
    // document changes topic or reopens its files meanwhile. It yields this one generation count;
    // kMaxGenerations needs a job of its own.
    job.run = [database = m_database, topic = job.topic, generations]() {
        TopicInbreedingResult result{topic, {}, database, std::nullopt};
        result.byGenerations.emplace_back(generations, InbreedingOfTopic(*database, topic, generations));
        return result;
    };
    return job;
}

CPedigreeDoc::TopicInbreedingJob CPedigreeDoc::AllGenerationsJobForTopic(int generations) const
{
    TopicInbreedingJob job = TopicOfInbreeding(0);
    // A job without a run tells the caller there is nothing to do: no pedigree, not a trial
    // mating, coefficients still pending, or the figure already held.
    if (m_pedigree.empty() || !IsTrialMating() || !KnownCoefficientsText(generations) ||
        RememberedAllGenerationsOf(std::get<TrialMating>(*m_topic)) != nullptr)
        return job;
    job.run = [database = m_database, topic = job.topic]() {
        TopicInbreedingResult result{topic, {}, database, std::nullopt};
        const TrialMating& mating = std::get<TrialMating>(topic);
        if (!mating.sire.IsUnknown() && !mating.dam.IsUnknown()) {
            // The planner's figure: the kinship of the parents over the
            // whole stud book.
            const CParentGraph graph(*database);
            result.allGenerations = CKinshipRow(graph, mating.sire).With(mating.dam);
        } else {
            // The inner optional is spelled out: the outer one says the figure was computed, the
            // inner one whether there is a value. An unknown parent gives 0 without building the
            // graph.
            result.allGenerations = std::optional<double>(0.0);
        }
        return result;
    };
    return job;
}

void CPedigreeDoc::RememberTopicInbreeding(TopicInbreedingResult result)
{
    // Drops a result computed over files since replaced. The result still owns its database, so a
    // new one cannot have the same address.
    if (result.database != m_database)
        return;
    for (auto& [generations, inbreeding] : result.byGenerations)
        Remember(result.topic, generations, std::move(inbreeding));
    // Empty for a result of InbreedingJobForTopic, which leaves this memo alone.
    if (result.allGenerations) {
        if (m_allGenerationsMemo.size() == kRememberedTopics)
            m_allGenerationsMemo.erase(m_allGenerationsMemo.begin());
        m_allGenerationsMemo.push_back({std::get<TrialMating>(result.topic), *result.allGenerations});
    }
}
