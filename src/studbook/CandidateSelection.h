// Which of the planner's candidates a breeder narrows the list to, beyond
// the figures of the foal: only those of a list (the shortlist), only those
// of a sire line, only those that carry an ancestor. Each answer is one flag
// per record of the candidates' file, found in one pass, so that the list
// asks a flag per row. A function of the database; it changes nothing.
#pragma once

#include "Carriers.h"
#include "HorseDatabase.h"

#include <optional>
#include <vector>

enum class SireLineRule {
    // The candidate's sire line passes through the stallion named: he, his
    // sons that are stallions, theirs, and for a broodmare her sire one of them.
    throughStallion,
    // The candidate's sire line goes back to the same founder as the
    // stallion's named: the whole line of that founder.
    sameFounder,
};

struct SireLineFilter {
    HorseRef stallion;
    SireLineRule rule = SireLineRule::throughStallion;
};

struct CandidateSelection {
    std::optional<std::vector<HorseRef>> only;  // horses of other files are ignored
    std::optional<SireLineFilter> sireLine;
    // Carriers of its ancestor within its generations, as the carrier search
    // finds them; its files are set to the candidates' file.
    std::optional<CarrierQuery> carrying;

    bool empty() const { return !only && !sireLine && !carrying; }
};

class CCandidateSet {
public:
    CCandidateSet() = default;  // passes every horse
    CCandidateSet(Category file, std::vector<bool> records) : m_file(file), m_records(std::move(records)), m_all(false) {}

    bool Contains(HorseRef horse) const
    {
        return m_all || (horse.category == m_file && horse.record < m_records.size() && m_records[horse.record]);
    }
    bool PassesAll() const { return m_all; }

private:
    Category m_file = Category::stallion;
    std::vector<bool> m_records;
    bool m_all = true;
};

// The candidates of file (stallions or broodmares) that pass every part of
// selection. Throws CFileException as the record reads do.
CCandidateSet SelectCandidates(const CHorseDatabase& database, Category file, const CandidateSelection& selection);
