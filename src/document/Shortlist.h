// The breeder's shortlists: a few stallions and a few broodmares kept in the
// profile between sessions (section "Shortlist", one key per entry). An entry
// is the horse's record number and its stored name, so that after another
// data folder is chosen the list still shows which horses no longer resolve:
// the record of that number must bear that name.
#pragma once

#include "HorseDatabase.h"
#include "Profile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr std::string_view kShortlistSection = "Shortlist";

struct ShortlistEntry {
    std::int16_t number = 0;
    std::string name;  // the stored name, Shift-JIS
    friend bool operator==(const ShortlistEntry&, const ShortlistEntry&) = default;
};

class CShortlist {
public:
    static constexpr std::size_t kMaxEntries = 200;

    // The list of stallions or of broodmares, as the profile holds it; an
    // entry the profile holds damaged is left out.
    CShortlist(IProfile& profile, Category category);

    Category FileCategory() const { return m_category; }
    const std::vector<ShortlistEntry>& Entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }

    // The horse the entry names in database, or nothing when no record of its
    // number bears its name (another data folder, a changed file).
    std::optional<HorseRef> Resolve(const CHorseDatabase& database, const ShortlistEntry& entry) const;
    // The entries' horses that resolve, in the list's order.
    std::vector<HorseRef> ResolvedHorses(const CHorseDatabase& database) const;
    bool Contains(const CHorseDatabase& database, HorseRef horse) const;

    // Each edit is written to the profile at once; false when it could not
    // be (the list in memory holds the edit all the same). Add does nothing
    // (and returns true) for a horse already listed or a full list.
    bool Add(const CHorseDatabase& database, HorseRef horse);
    bool Remove(std::size_t index);
    bool Clear();
    // Moves the entry at index one place up (-1) or down (+1).
    bool Move(std::size_t index, int step);

private:
    bool Save();
    std::string CountKey() const;
    std::string EntryKey(std::size_t index) const;

    IProfile& m_profile;
    Category m_category;
    std::vector<ShortlistEntry> m_entries;
};
