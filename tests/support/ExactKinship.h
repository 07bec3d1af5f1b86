// The kinship of two horses by the pairwise recursion over the database's
// parents, memoised: the tests' oracle for the engines that compute it
// another way. Number is double, or an exact fraction where the test wants
// no rounding at all; it needs 0, 1, + and multiplication by one half.
#pragma once

#include "HorseDatabase.h"
#include "HorseRef.h"

#include <algorithm>
#include <map>
#include <utility>

template <class Number>
class ExactKinship {
public:
    explicit ExactKinship(const CHorseDatabase& database) : m_database(database) {}

    // kinship(a, b) from the parents of the one of higher rank, so that a
    // horse is never reached again below itself.
    Number Of(HorseRef a, HorseRef b)
    {
        if (a.IsUnknown() || b.IsUnknown())
            return Number(0);
        if (a == b) {
            const auto [sire, dam] = m_database.Parents(a);
            return (Number(1) + Of(sire, dam)) * Half();
        }
        if (Rank(a) < Rank(b))
            std::swap(a, b);
        const auto key = std::minmax(a, b);
        if (const auto known = m_kinship.find(key); known != m_kinship.end())
            return known->second;
        const auto [sire, dam] = m_database.Parents(a);
        const Number value = (Of(sire, b) + Of(dam, b)) * Half();
        m_kinship[key] = value;
        return value;
    }

    // The generation of a horse: one more than its later parent's, -1 for
    // an unknown horse.
    int Rank(HorseRef horse)
    {
        if (horse.IsUnknown())
            return -1;
        if (const auto known = m_rank.find(horse); known != m_rank.end())
            return known->second;
        const auto [sire, dam] = m_database.Parents(horse);
        const int rank = std::max(Rank(sire), Rank(dam)) + 1;
        m_rank[horse] = rank;
        return rank;
    }

private:
    static Number Half() { return Number(1) / Number(2); }

    const CHorseDatabase& m_database;
    std::map<std::pair<HorseRef, HorseRef>, Number> m_kinship;
    std::map<HorseRef, int> m_rank;
};
