#include "MatingPlan.h"

#include "Crosses.h"
#include "HorseName.h"
#include "Pedigree.h"
#include "ShiftJis.h"
#include "TypedName.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <unordered_map>

namespace {

constexpr std::string_view kNoCoefficient = "―";
constexpr int kCrossSlots = (1 << (CMatingPlan::kFiveGenerations + 1)) - 1;

// The crosses of a foal's five-generation pedigree as ComputeCrosses finds
// them, without building the pedigree: the slots hold records, and names are
// compared by a number per distinct display name, each record's found once.
class CFoalCrosses {
public:
    explicit CFoalCrosses(const CParentGraph& graph) : m_graph(graph)
    {
        m_nameId[0].assign(static_cast<std::size_t>(graph.Index({Category::broodmare, 0})), kNoId);
        m_nameId[1].assign(static_cast<std::size_t>(graph.Size() - graph.Index({Category::broodmare, 0})), kNoId);
    }

    void Find(std::uint32_t sire, std::uint32_t dam, MatingCandidate& candidate)
    {
        std::array<std::uint32_t, kCrossSlots> records{};
        records[1] = sire;
        records[2] = dam;
        for (int slot = 1; slot < kCrossSlots / 2; ++slot) {
            const std::int32_t index = m_graph.Index({CPedigree::SlotCategory(slot), records[static_cast<std::size_t>(slot)]});
            records[static_cast<std::size_t>(2 * slot + 1)] = m_graph.SireRecord(index);
            records[static_cast<std::size_t>(2 * slot + 2)] = m_graph.DamRecord(index);
        }
        std::array<std::uint32_t, kCrossSlots> names{};
        for (int slot = 1; slot < kCrossSlots; ++slot)
            names[static_cast<std::size_t>(slot)] = NameId(CPedigree::SlotCategory(slot), records[static_cast<std::size_t>(slot)]);

        // Slots of one parity only are compared; the crosses stand in the
        // order of their first slots, both parities together.
        std::array<bool, kCrossSlots> taken{};
        int count = 0;
        int bestSlot = 0;
        std::uint16_t bestPercent = 0;
        std::string sireDigits, damDigits, bestPattern;
        for (int slot = 1; slot < kCrossSlots; ++slot) {
            const std::uint32_t name = names[static_cast<std::size_t>(slot)];
            if (taken[static_cast<std::size_t>(slot)] || m_unknown[CategoryIndex(CPedigree::SlotCategory(slot))][name])
                continue;
            int appearances = 0;
            std::uint16_t percent = 0;
            sireDigits.clear();
            damDigits.clear();
            for (int other = slot; other < kCrossSlots; other += 2) {
                if (names[static_cast<std::size_t>(other)] != name)
                    continue;
                taken[static_cast<std::size_t>(other)] = true;
                ++appearances;
                const int generation = GenerationOfSlot(other);
                percent = static_cast<std::uint16_t>(percent + BloodShareOf(generation));
                (IsSireSide(other) ? sireDigits : damDigits) += static_cast<char>('0' + generation);
            }
            if (appearances < 2)
                continue;
            ++count;
            if (percent > bestPercent) {
                bestPercent = percent;
                bestSlot = slot;
                bestPattern = MakeCrossPattern(sireDigits, damDigits);
            }
        }
        candidate.crossCount = count;
        if (count > 0) {
            candidate.strongestCross = {CPedigree::SlotCategory(bestSlot), records[static_cast<std::size_t>(bestSlot)]};
            candidate.strongestPattern = std::move(bestPattern);
        }
    }

private:
    static constexpr std::uint32_t kNoId = 0xFFFFFFFF;

    std::uint32_t NameId(Category category, std::uint32_t record)
    {
        const int file = CategoryIndex(category);
        std::uint32_t& id = m_nameId[file][record];
        if (id == kNoId) {
            const std::string name = PedigreeName(m_graph.Database().StoredName({category, record}));
            const auto [at, added] = m_ids[file].try_emplace(name, static_cast<std::uint32_t>(m_ids[file].size()));
            if (added)
                m_unknown[file].push_back(name == record_layout::kUnknownHorse);
            id = at->second;
        }
        return id;
    }

    const CParentGraph& m_graph;
    std::array<std::vector<std::uint32_t>, 2> m_nameId;
    std::array<std::unordered_map<std::string, std::uint32_t>, 2> m_ids;
    // By name number: the unknown horse's name, which is never a cross.
    std::array<std::vector<bool>, 2> m_unknown;
};

int CompareOptional(bool aHas, double a, bool bHas, double b)
{
    if (aHas != bHas)
        return aHas ? -1 : 1;
    if (!aHas || a == b)
        return 0;
    return a < b ? -1 : 1;
}

}  // namespace

CMatingPlan::CMatingPlan(const CParentGraph& graph, HorseRef fixed, const Progress& progress) : m_fixed(fixed)
{
    const CHorseDatabase& database = graph.Database();
    const Category other = fixed.category == Category::stallion ? Category::broodmare : Category::stallion;
    const std::uint32_t count = database.RecordCount(other);
    const std::uint32_t last = count >= 2 ? count - 2 : 0;
    const CKinshipRow row(graph, fixed);
    CCutKinship cut(graph);
    CFoalCrosses crosses(graph);
    const std::size_t total = last;
    m_candidates.reserve(total);
    constexpr std::uint32_t kReportEvery = 1024;
    for (std::uint32_t record = 1; record <= last; ++record) {
        if (progress && record % kReportEvery == 0 && !progress(m_candidates.size(), total))
            return;
        MatingCandidate candidate;
        candidate.horse = {other, record};
        candidate.number = database.Record(candidate.horse).number;
        const HorseRef sire = fixed.category == Category::stallion ? fixed : candidate.horse;
        const HorseRef dam = fixed.category == Category::stallion ? candidate.horse : fixed;
        candidate.allGenerations = row.With(candidate.horse);
        if (candidate.allGenerations) {
            candidate.fiveGenerations = cut.Of(sire, dam, kFiveGenerations);
            if (candidate.fiveGenerations)
                candidate.fiveValue = candidate.fiveGenerations->ToDouble();
        }
        crosses.Find(sire.record, dam.record, candidate);
        m_candidates.push_back(std::move(candidate));
    }
    if (progress)
        progress(total, total);
    m_complete = true;
}

bool RanksBefore(const MatingCandidate& a, const MatingCandidate& b, CMatingPlan::Order order)
{
    if (a.OwnAncestor() != b.OwnAncestor())
        return b.OwnAncestor();
    const bool aHas = !a.OwnAncestor();
    const bool bHas = !b.OwnAncestor();
    const int all = CompareOptional(aHas, a.allGenerations.value_or(0), bHas, b.allGenerations.value_or(0));
    const int five = CompareOptional(a.fiveGenerations.has_value(), a.fiveValue, b.fiveGenerations.has_value(), b.fiveValue);
    const int first = order == CMatingPlan::Order::allGenerations ? all : five;
    const int second = order == CMatingPlan::Order::allGenerations ? five : all;
    if (first != 0)
        return first < 0;
    if (second != 0)
        return second < 0;
    return a.number < b.number || (a.number == b.number && a.horse.record < b.horse.record);
}

std::vector<std::size_t> CMatingPlan::Ranking(Order order) const
{
    std::vector<std::size_t> ranking(m_candidates.size());
    std::iota(ranking.begin(), ranking.end(), std::size_t{0});
    std::sort(ranking.begin(), ranking.end(), [&](std::size_t a, std::size_t b) {
        return RanksBefore(m_candidates[a], m_candidates[b], order);
    });
    return ranking;
}

bool PassesFilter(const CHorseDatabase& database, const MatingCandidate& candidate, const MatingFilter& filter)
{
    // Per cents compared as the list shows them, four decimals.
    auto atMost = [](const std::optional<double>& limit, bool has, double value) {
        return !limit || (has && std::round(value * 1e6) <= std::round(*limit * 1e4));
    };
    if (!atMost(filter.maxAllPercent, candidate.allGenerations.has_value(), candidate.allGenerations.value_or(0)) ||
        !atMost(filter.maxFivePercent, candidate.fiveGenerations.has_value(), candidate.fiveValue))
        return false;
    if (filter.nameContains.empty())
        return true;
    const std::string_view name = database.StoredName(candidate.horse);
    return name.find(filter.nameContains) != std::string_view::npos ||
           name.find(ConvertTypedName(filter.nameContains)) != std::string_view::npos;
}

std::string PercentText(const std::optional<CBinaryFraction>& value)
{
    if (!value)
        return FixedSjis(kNoCoefficient);
    // Six decimals of the fraction are four of the per cent.
    const std::string text = value->Decimal(6);
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 5));
    return digits.substr(0, digits.size() - 4) + "." + digits.substr(digits.size() - 4);
}

std::string PercentText(const std::optional<double>& value)
{
    if (!value)
        return FixedSjis(kNoCoefficient);
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", *value * 100);
    return text;
}

std::string FractionText(const std::optional<CBinaryFraction>& value)
{
    return value ? value->Decimal(10) : "-";
}

std::string FractionText(const std::optional<double>& value)
{
    if (!value)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.10f", *value);
    return text;
}

std::string StrongestCrossText(const CHorseDatabase& database, const MatingCandidate& candidate)
{
    if (candidate.strongestPattern.empty())
        return {};
    return PedigreeName(database.StoredName(candidate.strongestCross)) + " " + candidate.strongestPattern;
}
