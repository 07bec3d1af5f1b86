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
#include <tuple>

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

// Numbers the display names of one file's records, the same number for the
// same name: the names formatted in a buffer, kept one after another in one
// text, found again through an open-addressed table of their hashes.
class CNameNumbers {
public:
    explicit CNameNumbers(std::uint32_t records)
    {
        std::size_t size = 1024;
        while (size < 2 * std::size_t{records})
            size *= 2;
        m_slots.assign(size, kEmpty);
        m_text.reserve(std::size_t{records} * 16);
    }

    // The name's number, and whether it is new.
    std::pair<std::uint32_t, bool> Number(std::string_view stored)
    {
        char buffer[64];
        std::string_view name;
        std::string fixed;
        const std::size_t size = std::min(stored.size(), sizeof buffer);
        std::copy_n(stored.data(), size, buffer);
        FormatNameInPlace(buffer, size);
        name = std::string_view(buffer, size);
        if (size >= 2 && static_cast<unsigned char>(buffer[size - 2]) == 0x87) {
            fixed.assign(name);
            FixRomanSuffix(fixed);
            name = fixed;
        }
        std::uint64_t hash = 14695981039346656037ULL;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
            const std::uint32_t id = m_slots[i];
            if (id == kEmpty) {
                m_slots[i] = static_cast<std::uint32_t>(m_starts.size());
                m_starts.push_back(static_cast<std::uint32_t>(m_text.size()));
                m_text.append(name);
                m_ends.push_back(static_cast<std::uint32_t>(m_text.size()));
                return {m_slots[i], true};
            }
            if (Text(id) == name)
                return {id, false};
        }
    }
    std::string_view Last() const { return Text(static_cast<std::uint32_t>(m_starts.size() - 1)); }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
    std::string_view Text(std::uint32_t id) const
    {
        return std::string_view(m_text).substr(m_starts[id], m_ends[id] - m_starts[id]);
    }

    std::vector<std::uint32_t> m_slots;
    std::string m_text;
    std::vector<std::uint32_t> m_starts, m_ends;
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
            m_nameId[file].resize(count);
            CNameNumbers numbers(count);
            for (std::uint32_t record = 0; record < count; ++record) {
                const auto [id, added] = numbers.Number(database.StoredName({category, record}));
                if (added)
                    m_unknown[file].push_back(numbers.Last() == record_layout::kUnknownHorse);
                m_nameId[file][record] = id;
            }
            m_seen[file].assign(m_unknown[file].size(), Seen{});
            m_fixed[file].assign(m_unknown[file].size(), Seen{});
        }
    }

    // The fixed parent's side, the same for every foal: each of its names'
    // appearances, blood share and first slot, found once.
    void SetFixedSide(const CFoalSlots& slots)
    {
        m_fixedNames.clear();
        for (const int slot : slots.FixedSide()) {
            const int file = CategoryIndex(CPedigree::SlotCategory(slot));
            const std::uint32_t name = m_nameId[file][slots.At(slot)];
            m_names[static_cast<std::size_t>(slot)] = name;
            if (m_unknown[file][name])
                continue;
            Seen& base = m_fixed[file][name];
            if (base.appearances == 0) {
                base.first = static_cast<std::uint8_t>(slot);
                m_fixedNames.push_back({file, name});
            }
            ++base.appearances;
            base.sides |= SideBit(slot);
            base.percent = static_cast<std::uint16_t>(base.percent + BloodShareOf(GenerationOfSlot(slot)));
        }
    }

    void Find(const CFoalSlots& slots, MatingCandidate& candidate)
    {
        ++m_round;
        // Slots of one parity only are compared (the name numbers are per
        // file): the candidate's side added to what the fixed side holds.
        for (const int slot : slots.CandidateSide()) {
            const int file = CategoryIndex(CPedigree::SlotCategory(slot));
            const std::uint32_t name = m_nameId[file][slots.At(slot)];
            m_names[static_cast<std::size_t>(slot)] = name;
            if (m_unknown[file][name])
                continue;
            Seen& seen = m_seen[file][name];
            if (seen.round != m_round) {
                seen = m_fixed[file][name];
                seen.round = m_round;
                if (seen.appearances == 0)
                    seen.first = static_cast<std::uint8_t>(slot);
            }
            seen.first = std::min(seen.first, static_cast<std::uint8_t>(slot));
            ++seen.appearances;
            seen.sides |= SideBit(slot);
            seen.percent = static_cast<std::uint16_t>(seen.percent + BloodShareOf(GenerationOfSlot(slot)));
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
            const int file = CategoryIndex(CPedigree::SlotCategory(slot));
            const std::uint32_t name = m_names[static_cast<std::size_t>(slot)];
            if (m_unknown[file][name])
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
            if (m_names[static_cast<std::size_t>(slot)] == m_names[static_cast<std::size_t>(bestSlot)])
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
    static constexpr std::uint8_t kBothSides = 3;
    static std::uint8_t SideBit(int slot) { return IsSireSide(slot) ? 1 : 2; }

    std::array<std::vector<std::uint32_t>, 2> m_nameId;
    // By name number: whether it is the unknown horse's name (never a
    // cross), what the fixed side holds of it and what the current foal's
    // slots hold of it.
    std::array<std::vector<bool>, 2> m_unknown;
    std::array<std::vector<Seen>, 2> m_fixed;
    std::array<std::vector<Seen>, 2> m_seen;
    std::vector<std::pair<int, std::uint32_t>> m_fixedNames;  // file, name
    std::array<std::uint32_t, kCrossSlots> m_names{};           // by slot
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

CMatingPlan::CMatingPlan(const CParentGraph& graph, HorseRef fixed, const Progress& progress,
                         const CBookInbreeding* book)
    : m_fixed(fixed)
{
    const CHorseDatabase& database = graph.Database();
    const Category other = fixed.category == Category::stallion ? Category::broodmare : Category::stallion;
    const std::uint32_t count = database.RecordCount(other);
    const std::uint32_t last = count >= 2 ? count - 2 : 0;
    // A parents' file without a whole record has no foal to rank, and its
    // record 0 would be read past the end.
    if (count == 0 || database.RecordCount(fixed.category) == 0) {
        m_complete = true;
        return;
    }
    const std::size_t total = last;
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
    m_candidates.reserve(total);
    // Often enough for a stop to take effect at once even where the cut
    // ancestries are large.
    constexpr std::uint32_t kReportEvery = 64;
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
        // With no horse of the whole ancestry its own ancestor, neither is
        // one of the cut ancestry, and a foal without a horse of the fixed
        // side on the candidate's has nothing in common within the cut. A
        // loop somewhere may still lie beyond five generations: the cut
        // ancestry then tells.
        if (candidate.allGenerations && !fixedSide.Meets(slots))
            candidate.fiveGenerations = CBinaryFraction({0, 0}, 2);
        else
            candidate.fiveGenerations = cut.Of(sire, dam, kFiveGenerations);
        if (candidate.fiveGenerations)
            candidate.fiveValue = candidate.fiveGenerations->ToDouble();
        crosses.Find(slots, candidate);
        m_candidates.push_back(std::move(candidate));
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
    // The keys of RanksBefore laid out once, so that the sort compares plain
    // values: a coefficient missing sorts after every figure.
    struct Key {
        bool firstMissing;
        double first;
        bool secondMissing;
        double second;
        std::int16_t number;
        std::uint32_t record, index;
    };
    std::vector<Key> keys;
    keys.reserve(m_candidates.size());
    for (std::size_t i = 0; i < m_candidates.size(); ++i) {
        const MatingCandidate& c = m_candidates[i];
        const bool hasAll = c.allGenerations.has_value();
        const bool hasFive = c.fiveGenerations.has_value();
        const double all = c.allGenerations.value_or(0);
        const double five = hasFive ? c.fiveValue : 0;
        keys.push_back(order == Order::fiveGenerations
                           ? Key{!hasFive, five, !hasAll, all, c.number, c.horse.record, static_cast<std::uint32_t>(i)}
                           : Key{!hasAll, all, !hasFive, five, c.number, c.horse.record, static_cast<std::uint32_t>(i)});
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        return std::tie(a.firstMissing, a.first, a.secondMissing, a.second, a.number, a.record) <
               std::tie(b.firstMissing, b.first, b.secondMissing, b.second, b.number, b.record);
    });
    std::vector<std::size_t> ranking;
    ranking.reserve(keys.size());
    for (const Key& key : keys)
        ranking.push_back(key.index);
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
