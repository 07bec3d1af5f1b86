#include "MatingPlan.h"

#include "CrossNames.h"
#include "Crosses.h"
#include "HorseName.h"
#include "Pedigree.h"
#include "ShiftJis.h"
#include "TypedName.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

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
// distinct display name, which the stud book's graph keeps.
class CFoalCrosses {
public:
    explicit CFoalCrosses(const CParentGraph& graph) : m_names(graph.CrossNames())
    {
        for (const Category category : {Category::stallion, Category::broodmare}) {
            const int file = CategoryIndex(category);
            m_seen[file].assign(m_names.Count(category), Seen{});
            m_fixed[file].assign(m_names.Count(category), Seen{});
            m_onFixedSide[file].assign(m_names.Count(category) / 64 + 1, 0);
        }
        for (int slot = 1; slot < kCrossSlots; ++slot) {
            SlotFacts& facts = m_slot[static_cast<std::size_t>(slot)];
            facts.category = CPedigree::SlotCategory(slot);
            facts.side = SideBit(slot);
            facts.percent = static_cast<std::uint16_t>(BloodShareOf(GenerationOfSlot(slot)));
        }
    }

    // The fixed parent's side, the same for every foal: each of its names'
    // appearances, blood share and first slot, found once.
    void SetFixedSide(const CFoalSlots& slots)
    {
        m_fixedNames.clear();
        for (const int slot : slots.FixedSide()) {
            const SlotFacts& facts = m_slot[static_cast<std::size_t>(slot)];
            const Category category = facts.category;
            const int file = CategoryIndex(category);
            const std::uint32_t name = m_names.Of({category, slots.At(slot)});
            m_nameAt[static_cast<std::size_t>(slot)] = name;
            if (m_names.IsUnknownHorse(category, name))
                continue;
            Seen& base = m_fixed[file][name];
            m_onFixedSide[file][name / 64] |= std::uint64_t{1} << (name % 64);
            if (base.appearances == 0) {
                base.first = static_cast<std::uint8_t>(slot);
                m_fixedNames.push_back({file, name});
            }
            Add(base, facts);
        }
    }

    void Find(const CFoalSlots& slots, MatingCandidate& candidate)
    {
        ++m_round;
        // The names first, their entries asked for at once: they lie apart
        // in tables larger than the nearest cache.
        for (const int slot : slots.CandidateSide()) {
            const Category category = m_slot[static_cast<std::size_t>(slot)].category;
            const std::uint32_t name = m_names.Of({category, slots.At(slot)});
            m_nameAt[static_cast<std::size_t>(slot)] = name;
            __builtin_prefetch(&m_seen[CategoryIndex(category)][name]);
        }
        // Slots of one parity only are compared (the name numbers are per
        // file): the candidate's side added to what the fixed side holds.
        for (const int slot : slots.CandidateSide()) {
            const SlotFacts& facts = m_slot[static_cast<std::size_t>(slot)];
            const Category category = facts.category;
            const int file = CategoryIndex(category);
            const std::uint32_t name = m_nameAt[static_cast<std::size_t>(slot)];
            if (m_names.IsUnknownHorse(category, name))
                continue;
            Seen& seen = m_seen[file][name];
            if (seen.round != m_round) {
                seen = OnFixedSide(file, name) ? m_fixed[file][name] : Seen{};
                seen.round = m_round;
                if (seen.appearances == 0)
                    seen.first = static_cast<std::uint8_t>(slot);
            }
            seen.first = std::min(seen.first, static_cast<std::uint8_t>(slot));
            Add(seen, facts);
        }
        // Each cross counted at its first slot. The strongest cross the
        // mating makes is the first, in the panel's order of first slots, of
        // the highest share among those on both sides (an X in the pattern):
        // a cross of one parent's own pedigree stands on every row alike.
        int count = 0;
        int newCount = 0;
        int bestSlot = 0;
        std::uint16_t bestPercent = 0;
        auto consider = [&](const Seen& seen) {
            if (seen.appearances < 2)
                return;
            ++count;
            if (seen.sides != kBothSides)
                return;
            ++newCount;
            if (seen.percent > bestPercent || (seen.percent == bestPercent && seen.first < bestSlot)) {
                bestPercent = seen.percent;
                bestSlot = seen.first;
            }
        };
        for (const int slot : slots.CandidateSide()) {
            const Category category = m_slot[static_cast<std::size_t>(slot)].category;
            const int file = CategoryIndex(category);
            const std::uint32_t name = m_nameAt[static_cast<std::size_t>(slot)];
            if (m_names.IsUnknownHorse(category, name))
                continue;
            const Seen& seen = m_seen[file][name];
            if (seen.first == slot)
                consider(seen);
        }
        for (const auto& [file, name] : m_fixedNames) {
            const Seen& seen = m_seen[file][name];
            const Seen& base = m_fixed[file][name];
            if (seen.round != m_round)
                consider(base);
            else if (seen.first == base.first)
                consider(seen);
        }
        candidate.crossCount = count;
        candidate.newCrossCount = newCount;
        if (newCount == 0)
            return;
        std::string sireDigits, damDigits;
        for (int slot = bestSlot; slot < kCrossSlots; slot += 2)
            if (m_nameAt[static_cast<std::size_t>(slot)] == m_nameAt[static_cast<std::size_t>(bestSlot)])
                (IsSireSide(slot) ? sireDigits : damDigits) += static_cast<char>('0' + GenerationOfSlot(slot));
        candidate.strongestCross = {CPedigree::SlotCategory(bestSlot), slots.At(bestSlot)};
        candidate.strongestPattern = MakeCrossPattern(sireDigits, damDigits);
    }

private:
    struct Seen {
        std::uint32_t round = 0;
        std::uint8_t appearances = 0;
        std::uint8_t sides = 0;  // SideBit of each appearance
        std::uint16_t percent = 0;
        std::uint8_t first = 0;
    };
    // What a slot adds to its name's appearances, worked out once.
    struct SlotFacts {
        Category category = Category::stallion;
        std::uint8_t side = 0;      // SideBit
        std::uint16_t percent = 0;  // the blood share of its generation
    };
    static constexpr std::uint8_t kBothSides = 3;
    static std::uint8_t SideBit(int slot) { return IsSireSide(slot) ? 1 : 2; }
    bool OnFixedSide(int file, std::uint32_t name) const
    {
        return (m_onFixedSide[file][name / 64] >> (name % 64) & 1) != 0;
    }
    static void Add(Seen& seen, const SlotFacts& facts)
    {
        ++seen.appearances;
        seen.sides |= facts.side;
        seen.percent = static_cast<std::uint16_t>(seen.percent + facts.percent);
    }

    const CCrossNames& m_names;
    // By name number: what the fixed side holds of it and what the current
    // foal's slots hold of it.
    std::array<std::vector<Seen>, 2> m_fixed;
    std::array<std::vector<std::uint64_t>, 2> m_onFixedSide;  // a bit per name, small enough for the nearest cache
    std::array<std::vector<Seen>, 2> m_seen;
    std::vector<std::pair<int, std::uint32_t>> m_fixedNames;  // file, name
    std::array<std::uint32_t, kCrossSlots> m_nameAt{};          // by slot
    std::array<SlotFacts, kCrossSlots> m_slot{};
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
        : m_graph(graph), m_marked(static_cast<std::size_t>(graph.Size()) / 64 + 1, 0)
    {
        for (const int slot : slots.FixedSide())
            if (slots.At(slot) != 0) {
                const auto index = static_cast<std::size_t>(graph.Index({CPedigree::SlotCategory(slot), slots.At(slot)}));
                m_marked[index / 64] |= std::uint64_t{1} << (index % 64);
            }
    }

    bool Meets(const CFoalSlots& slots) const
    {
        for (const int slot : slots.CandidateSide())
            if (slots.At(slot) != 0) {
                const auto index = static_cast<std::size_t>(m_graph.Index({CPedigree::SlotCategory(slot), slots.At(slot)}));
                if ((m_marked[index / 64] >> (index % 64) & 1) != 0)
                    return true;
            }
        return false;
    }

private:
    const CParentGraph& m_graph;
    std::vector<std::uint64_t> m_marked;  // a bit per horse, small enough for the nearest cache
};

// A coefficient as a word that sorts as the coefficients compare (0 and -0
// alike), a missing one after every figure.
std::uint64_t OrderedKey(bool has, double value)
{
    if (!has)
        return ~std::uint64_t{0};
    const auto bits = std::bit_cast<std::uint64_t>(value + 0.0);
    return (bits >> 63) != 0 ? ~bits : bits | std::uint64_t{1} << 63;
}

int CompareOptional(bool aHas, double a, bool bHas, double b)
{
    if (aHas != bHas)
        return aHas ? -1 : 1;
    if (!aHas || a == b)
        return 0;
    return a < b ? -1 : 1;
}

}  // namespace

CMatingPlan::CMatingPlan(const CParentGraph& graph, HorseRef fixed, const Progress& progress,
                         const CBookInbreeding* book)
    : m_fixed(fixed)
{
    const CHorseDatabase& database = graph.Database();
    const Category other = fixed.category == Category::stallion ? Category::broodmare : Category::stallion;
    // A parents' file without a whole record has no foal to rank, and its
    // record 0 would be read past the end.
    if (database.RecordCount(other) == 0 || database.RecordCount(fixed.category) == 0) {
        m_complete = true;
        return;
    }
    const std::vector<HorseRef>& horses = graph.Candidates(other);
    const std::size_t total = horses.size();
    // Without the kept D the row is most of the work on a deep book: it is
    // asked to stop as the candidates' loop is.
    const StopRequest stop = [&progress, total] { return progress && !progress(0, total); };
    std::optional<CKinshipRow> kinship;
    try {
        if (book)
            kinship.emplace(graph, *book, fixed);
        else
            kinship.emplace(graph, fixed, stop);
    } catch (const CStopped&) {
        return;
    }
    const CKinshipRow& row = *kinship;
    CCutKinship cut(graph);
    CFoalSlots slots(graph, fixed);
    const CFixedSideHorses fixedSide(graph, slots);
    CFoalCrosses crosses(graph);
    crosses.SetFixedSide(slots);
    m_candidates.resize(total);
    // Often enough for a stop to take effect at once even where the cut
    // ancestries are large.
    constexpr std::size_t kReportEvery = 64;
    for (std::size_t i = 0; i < total; ++i) {
        if (progress && i % kReportEvery == kReportEvery - 1 && !progress(i, total)) {
            m_candidates.resize(i);
            return;
        }
        MatingCandidate& candidate = m_candidates[i];
        candidate.horse = horses[i];
        candidate.number = database.Number(candidate.horse);
        const HorseRef sire = fixed.category == Category::stallion ? fixed : candidate.horse;
        const HorseRef dam = fixed.category == Category::stallion ? candidate.horse : fixed;
        slots.Fill(candidate.horse.record);
        candidate.allGenerations = row.With(candidate.horse);
        // With no horse of the whole ancestry its own ancestor, neither is
        // one of the cut ancestry, and a foal without a horse of the fixed
        // side on the candidate's has nothing in common within the cut (a
        // 0 that needs no limbs). A loop somewhere may still lie beyond five
        // generations: the cut ancestry then tells.
        if (candidate.allGenerations && !fixedSide.Meets(slots))
            candidate.fiveGenerations.emplace();
        else if ((candidate.fiveGenerations = cut.Of(sire, dam, kFiveGenerations)))
            candidate.fiveValue = candidate.fiveGenerations->ToDouble();
        crosses.Find(slots, candidate);
    }
    if (progress)
        progress(total, total);
    m_complete = true;
}

bool RanksBefore(const MatingCandidate& a, const MatingCandidate& b, CMatingPlan::Order order)
{
    const int all = CompareOptional(a.allGenerations.has_value(), a.allGenerations.value_or(0),
                                    b.allGenerations.has_value(), b.allGenerations.value_or(0));
    const int five = CompareOptional(a.fiveGenerations.has_value(), a.fiveValue, b.fiveGenerations.has_value(), b.fiveValue);
    const int first = order == CMatingPlan::Order::allGenerations ? all : five;
    const int second = order == CMatingPlan::Order::allGenerations ? five : all;
    if (first != 0)
        return first < 0;
    if (second != 0)
        return second < 0;
    return a.number < b.number || (a.number == b.number && a.horse.record < b.horse.record);
}

void CMatingPlan::SetMeanKinship(const CGroupKinship& group)
{
    const std::optional<double> ofFixed = group.MeanKinship(m_fixed);
    for (MatingCandidate& candidate : m_candidates) {
        const std::optional<double> ofCandidate = group.MeanKinship(candidate.horse);
        candidate.meanKinship.reset();
        if (ofFixed && ofCandidate)
            candidate.meanKinship = (*ofFixed + *ofCandidate) / 2;
    }
}

std::vector<std::size_t> CMatingPlan::Ranking(Order order) const
{
    if (order == Order::meanKinship) {
        std::vector<std::size_t> byAll = Ranking(Order::allGenerations);
        // A stable sort keeps FALL, F5 and number as the next keys.
        std::stable_sort(byAll.begin(), byAll.end(), [this](std::size_t a, std::size_t b) {
            const std::optional<double>& x = m_candidates[a].meanKinship;
            const std::optional<double>& y = m_candidates[b].meanKinship;
            if (x.has_value() != y.has_value())
                return x.has_value();
            return x && *x < *y;
        });
        return byAll;
    }
    // The keys of RanksBefore laid out once as unsigned numbers in the same
    // order, so that the sort compares plain words: a coefficient missing
    // sorts after every figure.
    struct Key {
        std::uint64_t first, second, last;
        std::uint32_t index;
    };
    std::vector<Key> keys(m_candidates.size());
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        const MatingCandidate& c = m_candidates[i];
        const std::uint64_t all = OrderedKey(c.allGenerations.has_value(), c.allGenerations.value_or(0));
        const std::uint64_t five = OrderedKey(c.fiveGenerations.has_value(), c.fiveValue);
        const bool byFive = order == Order::fiveGenerations;
        keys[i] = {byFive ? five : all, byFive ? all : five,
                   std::uint64_t{static_cast<std::uint16_t>(c.number) ^ 0x8000u} << 32 | c.horse.record,
                   static_cast<std::uint32_t>(i)};
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second != b.second)
            return a.second < b.second;
        return a.last < b.last;
    });
    std::vector<std::size_t> ranking(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        ranking[i] = keys[i].index;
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
    // As the name boxes look a name up: as it stands, or in any stored form
    // the typed text may stand for (capitals, full width, kana).
    const std::string_view name = database.StoredName(candidate.horse);
    if (name.find(filter.nameContains) != std::string_view::npos)
        return true;
    // The list asks for every candidate with the same text: its forms are
    // worked out once per text and thread.
    thread_local std::string formsOf;
    thread_local std::vector<std::string> forms;
    if (formsOf != filter.nameContains || forms.empty()) {
        formsOf = filter.nameContains;
        forms = StoredForms(filter.nameContains);
    }
    for (const std::string& form : forms)
        if (name.find(form) != std::string_view::npos)
            return true;
    return false;
}

std::string PercentText(const std::optional<CBinaryFraction>& value)
{
    if (!value)
        return FixedSjis(kNoCoefficient);
    return value->Percent(4);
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
