#include "MatingPlan.h"

#include "Crosses.h"
#include "HorseName.h"
#include "Pedigree.h"
#include "ShiftJis.h"
#include "TypedName.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <cstdio>
#include <numeric>
#include <unordered_map>

namespace {

constexpr std::string_view kNoCoefficient = "―";
constexpr int kCrossSlots = (1 << (CMatingPlan::kFiveGenerations + 1)) - 1;

// The records at the slots of the foal's five-generation pedigree, as the
// pedigree reads them (the unknown horse's fields included): the fixed
// parent's side is read once, the candidate's for each candidate.
class CFoalSlots {
public:
    CFoalSlots(const CParentGraph& graph, HorseRef fixed) : m_graph(graph)
    {
        const bool fixedIsSire = fixed.category == Category::stallion;
        for (int slot = 1; slot < kCrossSlots; ++slot)
            (IsSireSide(slot) == (fixedIsSire ? 1 : 0) ? m_fixedSide : m_candidateSide).push_back(slot);
        m_records[fixedIsSire ? 1 : 2] = fixed.record;
        FillSide(m_fixedSide);
    }

    void Fill(std::uint32_t candidate)
    {
        m_records[static_cast<std::size_t>(m_candidateSide.front())] = candidate;
        FillSide(m_candidateSide);
    }
    std::uint32_t At(int slot) const { return m_records[static_cast<std::size_t>(slot)]; }
    const std::vector<int>& FixedSide() const { return m_fixedSide; }
    const std::vector<int>& CandidateSide() const { return m_candidateSide; }

private:
    // The slots of one side stand in order, each after its child.
    void FillSide(const std::vector<int>& side)
    {
        for (const int slot : side) {
            if (2 * slot + 2 >= kCrossSlots)
                break;
            const std::int32_t index = m_graph.Index({CPedigree::SlotCategory(slot), At(slot)});
            m_records[static_cast<std::size_t>(2 * slot + 1)] = m_graph.SireRecord(index);
            m_records[static_cast<std::size_t>(2 * slot + 2)] = m_graph.DamRecord(index);
        }
    }

    const CParentGraph& m_graph;
    std::array<std::uint32_t, kCrossSlots> m_records{};
    std::vector<int> m_fixedSide, m_candidateSide;
};

// The crosses of a foal's five-generation pedigree as ComputeCrosses finds
// them, without building the pedigree: names are compared by a number per
// distinct display name, found for every record of both files at the start.
class CFoalCrosses {
public:
    explicit CFoalCrosses(const CParentGraph& graph)
    {
        const CHorseDatabase& database = graph.Database();
        for (const Category category : {Category::stallion, Category::broodmare}) {
            const int file = CategoryIndex(category);
            const std::uint32_t count = database.RecordCount(category);
            std::unordered_map<std::string_view, std::uint32_t> ids;
            ids.reserve(count);
            m_nameId[file].resize(count);
            for (std::uint32_t record = 0; record < count; ++record) {
                const std::string_view stored = database.StoredName({category, record});
                std::string name(stored);
                FormatNameInPlace(name.data(), name.size());
                FixRomanSuffix(name);
                const auto known = ids.find(name);
                if (known != ids.end()) {
                    m_nameId[file][record] = known->second;
                    continue;
                }
                const auto id = static_cast<std::uint32_t>(m_unknown[file].size());
                m_unknown[file].push_back(name == record_layout::kUnknownHorse);
                m_names[file].push_back(std::move(name));
                ids.emplace(m_names[file].back(), id);
                m_nameId[file][record] = id;
            }
            m_seen[file].assign(m_unknown[file].size(), Seen{});
        }
    }

    void Find(const CFoalSlots& slots, MatingCandidate& candidate)
    {
        ++m_round;
        std::array<std::uint32_t, kCrossSlots> names{};
        // Slots of one parity only are compared: each name's appearances,
        // blood share and first slot, for each parity.
        for (int slot = 1; slot < kCrossSlots; ++slot) {
            const int file = CategoryIndex(CPedigree::SlotCategory(slot));
            const std::uint32_t name = m_nameId[file][slots.At(slot)];
            names[static_cast<std::size_t>(slot)] = name;
            if (m_unknown[file][name])
                continue;
            Seen& seen = m_seen[file][name];
            if (seen.round != m_round)
                seen = {m_round, 0, 0, static_cast<std::uint8_t>(slot)};
            ++seen.appearances;
            seen.percent = static_cast<std::uint16_t>(seen.percent + BloodShareOf(GenerationOfSlot(slot)));
        }
        // The crosses in the order of their first slots; the strongest is
        // the first of the highest share.
        int count = 0;
        int bestSlot = 0;
        std::uint16_t bestPercent = 0;
        for (int slot = 1; slot < kCrossSlots; ++slot) {
            const int file = CategoryIndex(CPedigree::SlotCategory(slot));
            const std::uint32_t name = names[static_cast<std::size_t>(slot)];
            if (m_unknown[file][name])
                continue;
            const Seen& seen = m_seen[file][name];
            if (seen.first != slot || seen.appearances < 2)
                continue;
            ++count;
            if (seen.percent > bestPercent) {
                bestPercent = seen.percent;
                bestSlot = slot;
            }
        }
        candidate.crossCount = count;
        if (count == 0)
            return;
        std::string sireDigits, damDigits;
        for (int slot = bestSlot; slot < kCrossSlots; slot += 2)
            if (names[static_cast<std::size_t>(slot)] == names[static_cast<std::size_t>(bestSlot)])
                (IsSireSide(slot) ? sireDigits : damDigits) += static_cast<char>('0' + GenerationOfSlot(slot));
        candidate.strongestCross = {CPedigree::SlotCategory(bestSlot), slots.At(bestSlot)};
        candidate.strongestPattern = MakeCrossPattern(sireDigits, damDigits);
    }

private:
    struct Seen {
        std::uint32_t round = 0;
        std::uint8_t appearances = 0;
        std::uint16_t percent = 0;
        std::uint8_t first = 0;
    };

    std::array<std::vector<std::uint32_t>, 2> m_nameId;
    // By name number: its text, whether it is the unknown horse's (never a
    // cross), and what the current foal's slots hold of it.
    std::array<std::deque<std::string>, 2> m_names;
    std::array<std::vector<bool>, 2> m_unknown;
    std::array<std::vector<Seen>, 2> m_seen;
    std::uint32_t m_round = 0;
};

// Which horses stand on the fixed parent's side of the five-generation
// pedigree: a candidate whose side has none of them gives a foal without a
// common ancestor within the cut, whose coefficient over five generations is
// 0 (the slots read the unknown horse's fields too, so they hold at least
// the cut ancestry).
class CFixedSideHorses {
public:
    CFixedSideHorses(const CParentGraph& graph, const CFoalSlots& slots)
        : m_graph(graph), m_marked(static_cast<std::size_t>(graph.Size()), 0)
    {
        for (const int slot : slots.FixedSide())
            if (slots.At(slot) != 0)
                m_marked[static_cast<std::size_t>(graph.Index({CPedigree::SlotCategory(slot), slots.At(slot)}))] = 1;
    }

    bool Meets(const CFoalSlots& slots) const
    {
        for (const int slot : slots.CandidateSide())
            if (slots.At(slot) != 0 &&
                m_marked[static_cast<std::size_t>(m_graph.Index({CPedigree::SlotCategory(slot), slots.At(slot)}))] != 0)
                return true;
        return false;
    }

private:
    const CParentGraph& m_graph;
    std::vector<std::uint8_t> m_marked;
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
    CFoalSlots slots(graph, fixed);
    const CFixedSideHorses fixedSide(graph, slots);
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
        slots.Fill(record);
        candidate.allGenerations = row.With(candidate.horse);
        if (candidate.allGenerations) {
            // With no horse of the whole ancestry its own ancestor, neither
            // is one of the cut ancestry.
            candidate.fiveGenerations =
                fixedSide.Meets(slots) ? cut.Of(sire, dam, kFiveGenerations) : CBinaryFraction({0, 0}, 2);
            if (candidate.fiveGenerations)
                candidate.fiveValue = candidate.fiveGenerations->ToDouble();
        }
        crosses.Find(slots, candidate);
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
