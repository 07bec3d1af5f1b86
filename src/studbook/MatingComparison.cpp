/*
 * Builds each mating's foal by itself, then marks the ancestors the charts have in common.
 * CompareMatings makes two passes: the first fills in pedigree, coefficients and crosses and notes
 * which matings hold each horse, the second turns those notes into the shared flags.
 * SetMeanKinship is a separate step on the finished list, as CompareMatings leaves meanKinship
 * empty.
 */
#include "MatingComparison.h"

#include "Crosses.h"

#include <map>
#include <set>

void SetMeanKinship(std::vector<ComparedMating>& matings, const CGroupKinship& group)
{
    for (ComparedMating& mating : matings) {
        const std::optional<double> sire = group.MeanKinship(mating.sire);
        const std::optional<double> dam = group.MeanKinship(mating.dam);
        // Cleared first, so that a second call with another group leaves no old figure where a
        // parent has none.
        mating.meanKinship.reset();
        if (sire && dam)
            mating.meanKinship = (*sire + *dam) / 2;
    }
}

std::vector<ComparedMating> CompareMatings(const CParentGraph& graph,
                                           const std::vector<std::pair<HorseRef, HorseRef>>& matings,
                                           const CBookInbreeding* book)
{
    const CHorseDatabase& database = graph.Database();
    constexpr int kCrossGenerations = 5;
    const int chartSlots = SlotCountFor(ComparedMating::kChartGenerations);
    CCutKinship cut(graph);
    std::vector<ComparedMating> compared;
    // Each horse of the charts with the matings whose chart holds it.
    std::map<HorseRef, std::set<std::size_t>> standsIn;
    for (const auto& [sire, dam] : matings) {
        // Good only until the next emplace_back, which may move the elements; standsIn therefore
        // keeps indexes.
        ComparedMating& mating = compared.emplace_back();
        mating.sire = sire;
        mating.dam = dam;
        mating.pedigree = BuildFoalPedigree(database, sire.record, dam.record, kCrossGenerations);
        mating.allGenerations = book ? CKinshipRow(graph, *book, sire).With(dam) : CKinshipRow(graph, sire).With(dam);
        mating.fiveGenerations = cut.Of(sire, dam, kCrossGenerations);
        mating.crosses = ComputeCrosses(mating.pedigree);
        for (const CCrossEntry& cross : mating.crosses)
            mating.made.push_back(cross.m_pattern.find('X') != std::string::npos);
        for (int slot = 1; slot < chartSlots; ++slot) {
            const std::uint32_t offset = mating.pedigree.offsets[static_cast<std::size_t>(slot)];
            // A set counts a mating once: a horse at slots 3 and 9 of mating 0 alone gives {0},
            // not shared; mating 1 holding it too gives {0, 1}.
            if (offset != 0)
                standsIn[HorseRef::AtOffset(CPedigree::SlotCategory(slot), offset)].insert(compared.size() - 1);
        }
    }
    // Needs standsIn complete, since a later mating can make an earlier one's ancestor shared.
    for (ComparedMating& mating : compared) {
        mating.shared.assign(static_cast<std::size_t>(chartSlots), false);
        for (int slot = 1; slot < chartSlots; ++slot) {
            const std::uint32_t offset = mating.pedigree.offsets[static_cast<std::size_t>(slot)];
            if (offset != 0)
                mating.shared[static_cast<std::size_t>(slot)] =
                    standsIn[HorseRef::AtOffset(CPedigree::SlotCategory(slot), offset)].size() > 1;
        }
    }
    return compared;
}
