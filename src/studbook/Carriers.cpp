/*
 * Finds the horses that carry an ancestor, by two routes. FindCarriers goes down from the ancestor
 * through the children, one generation at a time; FindCarriersByPedigrees builds each horse's
 * pedigree and searches its slots. Both count lines by side and generation in Appearances and
 * leave the pattern, the percentage and the crossOnly test to CarrierOf. Both list carriers file
 * by file, by rising record.
 */
#include "Carriers.h"

#include "Crosses.h"
#include "Pedigree.h"

#include <algorithm>
#include <optional>

namespace {

// One entry more than there are generations, so that a generation is its own index; entry 0 stays
// unused.
constexpr int kDepths = CPedigree::kMaxGenerations + 1;

// The lines from a horse up to the ancestor, by the generation the ancestor
// stands in; a side's count of generation g is at most 2^(g - 1).
struct Appearances {
    // A byte holds the highest count up to generation 8, which is 128; generation 9 could reach
    // 256 and wrap to 0.
    std::array<std::uint8_t, kDepths> sireSide{};
    std::array<std::uint8_t, kDepths> damSide{};
};

// A request out of range is answered for the nearest bound instead of failing. The result indexes
// Appearances, so it must stay below kDepths.
int ClampedGenerations(int generations)
{
    return std::clamp(generations, CPedigree::kMinGenerations, CPedigree::kMaxGenerations);
}

// Returns nothing for a horse without a line to the ancestor, or with crossOnly for one with a
// single line. Lines of both sides count together, so two on the sire's side alone are enough.
std::optional<CarrierHorse> CarrierOf(HorseRef horse, const Appearances& seen, int generations, bool crossOnly)
{
    CarrierHorse carrier{horse, {}, 0, 0};
    std::string sireDigits, damDigits;
    for (int g = 1; g <= generations; ++g) {
        for (int side = 0; side < 2; ++side) {
            // One digit is written per line: two lines in generation 3 and one in generation 4 on
            // the sire's side give "334".
            const int count = side == 0 ? seen.sireSide[g] : seen.damSide[g];
            (side == 0 ? sireDigits : damDigits).append(static_cast<std::size_t>(count), static_cast<char>('0' + g));
            carrier.percent += static_cast<std::uint32_t>(count) * BloodShareOf(g);
            carrier.appearances += count;
        }
    }
    if (carrier.appearances == 0 || (crossOnly && carrier.appearances < 2))
        return std::nullopt;
    carrier.pattern = MakeCrossPattern(sireDigits, damDigits);
    return carrier;
}

}  // namespace

std::vector<CarrierHorse> FindCarriers(const CHorseDatabase& database, const CarrierQuery& query,
                                       const StopRequest& stop)
{
    const int generations = ClampedGenerations(query.generations);
    std::array<std::uint32_t, 3> counts{};
    for (const Category file : kCategories)
        counts[CategoryIndex(file)] = database.RecordCount(file);
    // Record 0, an active horse or a record past the end of its file has no carriers to find, and
    // the record must be in range to index the arrays below.
    if (query.ancestor.category == Category::active || query.ancestor.record == 0 ||
        query.ancestor.record >= counts[CategoryIndex(query.ancestor.category)])
        return {};

    // By file and record: the lines of each length found so far, and for
    // the parents of the frontier and of the next one the lines of their
    // length (a horse may stand in both).
    std::array<std::vector<Appearances>, 3> seen;
    std::array<std::vector<std::uint16_t>, 2> frontierLines, nextLines;
    for (const Category file : kCategories)
        seen[CategoryIndex(file)].resize(counts[CategoryIndex(file)]);
    // Active horses never enter the frontier, so only the two parent files need line counts.
    for (std::size_t file = 0; file < 2; ++file) {
        frontierLines[file].resize(counts[file]);
        nextLines[file].resize(counts[file]);
    }
    std::array<std::vector<std::uint8_t>, 3> reached;
    for (const Category file : kCategories)
        reached[CategoryIndex(file)].resize(counts[CategoryIndex(file)]);
    std::vector<HorseRef> frontier{query.ancestor};
    // The ancestor starts with one line of length 0, which gives each of its foals one line in
    // generation 1.
    frontierLines[CategoryIndex(query.ancestor.category)][query.ancestor.record] = 1;

    std::vector<HorseRef> next;
    constexpr std::size_t kStopEvery = 4096;
    for (int g = 1; g <= generations && !frontier.empty(); ++g) {
        next.clear();
        for (std::size_t i = 0; i < frontier.size(); ++i) {
            if (i % kStopEvery == 0)
                ThrowIfStopped(stop);
            const HorseRef parent = frontier[i];
            // The count is taken and cleared at once, even for a parent skipped below: after the
            // swap this array serves as nextLines, where 0 must mean not yet queued.
            std::uint16_t& lines = frontierLines[CategoryIndex(parent.category)][parent.record];
            const std::uint16_t count = lines;
            lines = 0;
            // A parent field holds a number, which the pedigree resolves to
            // one record: a record whose number resolves elsewhere is no
            // one's parent.
            const HorseRecord record = database.Record(parent);
            if (record.number < 1 || database.RecordByNumber(parent.category, record.number) != parent.record)
                continue;
            const bool sireSide = parent.category == Category::stallion;
            for (const Category file : kCategories) {
                for (const std::uint16_t child : database.Children(parent.category, record.number, file)) {
                    Appearances& at = seen[CategoryIndex(file)][child];
                    // The parent next to the child decides the side, not the ancestor. If the
                    // ancestor is the sire of a mare, she gets a sire side line in generation 1,
                    // and her foal a dam side line in generation 2.
                    std::uint8_t& slot = sireSide ? at.sireSide[g] : at.damSide[g];
                    reached[CategoryIndex(file)][child] = 1;
                    slot = static_cast<std::uint8_t>(slot + count);
                    // Children of the last generation and active horses are counted above but not
                    // followed further.
                    if (g == generations || file == Category::active)
                        continue;
                    std::uint16_t& childLines = nextLines[CategoryIndex(file)][child];
                    // Tested before the addition, so a horse reached through several parents is
                    // queued once while its lines add up: one through its sire and one through its
                    // dam make 2, and its own foals receive both.
                    if (childLines == 0)
                        next.push_back({file, child});
                    childLines = static_cast<std::uint16_t>(childLines + count);
                }
            }
        }
        // Every count of the old frontier was cleared as it was read, so the swapped array starts
        // the next generation at zero without a refill.
        frontier.swap(next);
        frontierLines.swap(nextLines);
    }

    std::vector<CarrierHorse> carriers;
    for (const Category file : kCategories) {
        if (!query.files[CategoryIndex(file)])
            continue;
        const std::vector<std::uint8_t>& inFile = reached[CategoryIndex(file)];
        // Record 0 is the unknown horse, no one's carrier.
        for (std::uint32_t record = 1; record < inFile.size(); ++record)
            if (inFile[record] != 0)
                if (auto carrier = CarrierOf({file, record}, seen[CategoryIndex(file)][record], generations,
                                             query.crossOnly))
                    carriers.push_back(std::move(*carrier));
    }
    return carriers;
}

// Builds a pedigree for every record of the files asked for, whether or not it descends from the
// ancestor, and takes no stop request.
std::vector<CarrierHorse> FindCarriersByPedigrees(const CHorseDatabase& database, const CarrierQuery& query)
{
    const int generations = ClampedGenerations(query.generations);
    std::vector<CarrierHorse> carriers;
    if (query.ancestor.category == Category::active || query.ancestor.record == 0)
        return carriers;
    for (const Category file : kCategories) {
        if (!query.files[CategoryIndex(file)])
            continue;
        const std::uint32_t count = database.RecordCount(file);
        // Record 0 is the unknown horse, no one's carrier.
        for (std::uint32_t record = 1; record < count; ++record) {
            const CPedigree pedigree = BuildPedigree(database, {file, record}, generations);
            Appearances seen;
            // Starts at slot 1, leaving out slot 0. The category is compared along with the
            // offset, because equal offsets in two files belong to different horses.
            for (int slot = 1; slot < SlotCountFor(generations); ++slot) {
                if (CPedigree::SlotCategory(slot) != query.ancestor.category ||
                    pedigree.offsets[static_cast<std::size_t>(slot)] != query.ancestor.Offset())
                    continue;
                auto& side = IsSireSide(slot) != 0 ? seen.sireSide : seen.damSide;
                ++side[static_cast<std::size_t>(GenerationOfSlot(slot))];
            }
            if (auto carrier = CarrierOf({file, record}, seen, generations, query.crossOnly))
                carriers.push_back(std::move(*carrier));
        }
    }
    return carriers;
}
