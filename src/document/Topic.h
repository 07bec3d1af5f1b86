// What the chart shows: a horse of the stud book, or the foal of a trial
// mating, which has no record of its own; and one entry of the history.
#pragma once

#include "HorseRef.h"

#include <compare>
#include <optional>
#include <string>
#include <variant>

// The foal of a stallion (b0.pro) and a broodmare (b1.pro).
struct TrialMating {
    HorseRef sire{Category::stallion, 0};
    HorseRef dam{Category::broodmare, 0};
    friend constexpr auto operator<=>(const TrialMating&, const TrialMating&) = default;
};

using Topic = std::variant<HorseRef, TrialMating>;

// The horse a topic is, or nothing for a trial mating's foal.
inline std::optional<HorseRef> HorseOf(const Topic& topic)
{
    if (const HorseRef* horse = std::get_if<HorseRef>(&topic))
        return *horse;
    return std::nullopt;
}

struct HistoryEntry {
    Topic topic;
    std::string name;  // slot 0 of its pedigree, Shift-JIS
    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};
