// Two to four trial matings side by side: each foal's pedigree, its
// coefficient over five and over every generation, its crosses with those the
// mating makes told apart, and which ancestors of its first four generations
// stand in another of the compared matings too. A function of the database;
// it changes nothing.
#pragma once

#include "CrossEntry.h"
#include "Inbreeding.h"
#include "Kinship.h"
#include "Pedigree.h"
#include "Population.h"

#include <optional>
#include <vector>

struct ComparedMating {
    static constexpr int kChartGenerations = 4;

    HorseRef sire{Category::stallion, 0};
    HorseRef dam{Category::broodmare, 0};
    // Five generations, as the crosses are counted; the chart shows four.
    CPedigree pedigree;
    // Empty where a horse of the foal's ancestry is its own ancestor.
    std::optional<CBinaryFraction> fiveGenerations;
    std::optional<double> allGenerations;
    std::vector<CCrossEntry> crosses;
    // By cross: the mating makes it (an ancestor on the sire's and the dam's side).
    std::vector<bool> made;
    // By slot of the four generations (0 to 30): the horse there stands
    // within four generations of another compared mating.
    std::vector<bool> shared;
    // The foal's mean kinship with a group, once SetMeanKinship gave one;
    // nothing where a parent is in a loop.
    std::optional<double> meanKinship;
};

// The matings in the order given; with book (over graph), F 全代 from its
// kept D, as the planner's. Throws CFileException as the record reads do.
std::vector<ComparedMating> CompareMatings(const CParentGraph& graph,
                                           const std::vector<std::pair<HorseRef, HorseRef>>& matings,
                                           const CBookInbreeding* book = nullptr);

// Each foal's MK with the group: the mean of its parents', as the planner's.
void SetMeanKinship(std::vector<ComparedMating>& matings, const CGroupKinship& group);
