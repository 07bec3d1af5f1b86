// The mating planner: for a broodmare every stallion, for a stallion every
// broodmare, and for each the foal's coefficient of inbreeding over five
// generations (as the trial mating computes it) and over every generation,
// and the crosses of its five-generation pedigree. A function of the
// database; it changes nothing.
#pragma once

#include "HorseDatabase.h"
#include "Inbreeding.h"
#include "Kinship.h"
#include "Population.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct MatingCandidate {
    HorseRef horse;
    // The record's number, as the tool's --sire-number takes it.
    std::int16_t number = 0;
    // Empty when a horse of the foal's ancestry within five generations is
    // its own ancestor (as the trial mating's figure is then "―").
    std::optional<CBinaryFraction> fiveGenerations;
    // Empty when a horse of the foal's whole ancestry is its own ancestor.
    std::optional<double> allGenerations;
    int crossCount = 0;
    // The crosses the mating makes: an ancestor on both the sire's and the
    // dam's side, the pattern holding an X.
    int newCrossCount = 0;
    // Of those, the one with the highest blood share (the first of those in
    // the panel's order): the horse at its first slot and its pattern,
    // "4X3"; no pattern when the mating makes no cross.
    HorseRef strongestCross;
    std::string strongestPattern;
    double fiveValue = 0;  // fiveGenerations as a double, for sorting
    // The foal's mean kinship with a group, (MK of sire + MK of dam) / 2,
    // once the plan is given one; nothing with a loop in either ancestry.
    std::optional<double> meanKinship;

    bool OwnAncestor() const { return !allGenerations.has_value(); }
};

class CMatingPlan {
public:
    static constexpr int kFiveGenerations = 5;
    enum class Order { allGenerations, fiveGenerations, meanKinship };

    // Reports the candidates done; returns false to stop (the plan is then
    // left incomplete and Complete() is false).
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;

    // fixed is a stallion or a broodmare; the candidates are the other file's
    // (PlannerCandidates: every record but the unknown horse and the chain's
    // end record). Throws CFileException as the record reads do.
    // With book, the F 全代 column comes from its kept D; without, from the
    // fixed horse's ancestry.
    CMatingPlan(const CParentGraph& graph, HorseRef fixed, const Progress& progress = {},
                const CBookInbreeding* book = nullptr);

    HorseRef Fixed() const { return m_fixed; }
    bool Complete() const { return m_complete; }
    // In record order.
    const std::vector<MatingCandidate>& Candidates() const { return m_candidates; }
    // Fills each candidate's meanKinship from the kinship with a group.
    void SetMeanKinship(const CGroupKinship& group);

    // The candidates' indices in order: by F over every generation, then over
    // five, then the number (Order::allGenerations), or five, every, number;
    // a coefficient that is missing (a horse that is its own ancestor) after
    // every figure; or by the mean kinship with the group, then every, five,
    // number, those without one last.
    std::vector<std::size_t> Ranking(Order order) const;

private:
    HorseRef m_fixed;
    bool m_complete = false;
    std::vector<MatingCandidate> m_candidates;
};

// What the planner's list narrows to: F at most so many per cent over every
// generation, over five, and a name that contains a text, typed as a name box
// takes names (as it stands or in stored form). Own-ancestor candidates pass
// only while no coefficient is asked for.
struct MatingFilter {
    std::optional<double> maxAllPercent;
    std::optional<double> maxFivePercent;
    std::string nameContains;  // Shift-JIS
};
bool PassesFilter(const CHorseDatabase& database, const MatingCandidate& candidate, const MatingFilter& filter);

// Orders of the other columns, own-ancestor candidates last where a
// coefficient decides.
bool RanksBefore(const MatingCandidate& a, const MatingCandidate& b, CMatingPlan::Order order);

// "3.1250": the per cent with four decimals; "―" (Shift-JIS) for none.
std::string PercentText(const std::optional<CBinaryFraction>& value);
std::string PercentText(const std::optional<double>& value);
// "0.0312500000" as coi prints it; "-" for none.
std::string FractionText(const std::optional<CBinaryFraction>& value);
std::string FractionText(const std::optional<double>& value);
// "NAME 4X3" in Shift-JIS, empty without a cross.
std::string StrongestCrossText(const CHorseDatabase& database, const MatingCandidate& candidate);
