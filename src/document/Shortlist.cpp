/*
 * Keeps a list of horses of one category in memory and mirrors it in the profile. The constructor
 * loads the list, and each edit that goes through ends in Save, which rewrites the count and every
 * entry. Entries hold number and name rather than a record, so Resolve has to match them with a
 * database, and both Contains and ResolvedHorses rely on it.
 */
#include "Shortlist.h"

#include <algorithm>
#include <charconv>

CShortlist::CShortlist(IProfile& profile, Category category) : m_profile(profile), m_category(category)
{
    // The stored count is clamped to 0..200: -5 reads no entries, 5000 reads 200 keys.
    const int count = std::clamp(m_profile.GetInt(kShortlistSection, CountKey(), 0), 0, int{kMaxEntries});
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        // "97,NAME": the number, a comma, the stored name.
        const std::string value = m_profile.GetString(kShortlistSection, EntryKey(i), "");
        const std::size_t comma = value.find(',');
        int number = 0;
        // A skipped entry leaves no gap: those after it move up, and the next Save renumbers their
        // keys.
        if (comma == std::string::npos || comma + 1 >= value.size())
            continue;
        // All the text before the first comma must be one number, so "97x,NAME" is dropped; later
        // commas stay in the name.
        const auto [end, error] = std::from_chars(value.data(), value.data() + comma, number);
        if (error != std::errc{} || end != value.data() + comma || number < 1 || number > 32767)
            continue;
        m_entries.push_back({static_cast<std::int16_t>(number), value.substr(comma + 1)});
    }
}

std::string CShortlist::CountKey() const
{
    return m_category == Category::stallion ? "Stallions" : "Broodmares";
}

std::string CShortlist::EntryKey(std::size_t index) const
{
    return (m_category == Category::stallion ? "Stallion" : "Broodmare") + std::to_string(index + 1);
}

std::optional<HorseRef> CShortlist::Resolve(const CHorseDatabase& database, const ShortlistEntry& entry) const
{
    if (!database.IsOpen(m_category))
        return std::nullopt;
    const HorseRef horse{m_category, database.RecordByNumber(m_category, entry.number)};
    // An entry that fails here still stays in the list and in the profile.
    if (horse.IsUnknown() || database.Number(horse) != entry.number || database.StoredName(horse) != entry.name)
        return std::nullopt;
    return horse;
}

std::vector<HorseRef> CShortlist::ResolvedHorses(const CHorseDatabase& database) const
{
    std::vector<HorseRef> horses;
    for (const ShortlistEntry& entry : m_entries)
        if (const std::optional<HorseRef> horse = Resolve(database, entry))
            horses.push_back(*horse);
    return horses;
}

bool CShortlist::Contains(const CHorseDatabase& database, HorseRef horse) const
{
    // An unresolved entry yields nothing, which equals no horse, so it never counts as a
    // duplicate.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const ShortlistEntry& entry) { return Resolve(database, entry) == horse; });
}

bool CShortlist::Add(const CHorseDatabase& database, HorseRef horse)
{
    if (horse.category != m_category || horse.IsUnknown() || Contains(database, horse) ||
        m_entries.size() >= kMaxEntries)
        return true;
    m_entries.push_back({database.Number(horse), std::string(database.StoredName(horse))});
    return Save();
}

bool CShortlist::Remove(std::size_t index)
{
    if (index >= m_entries.size())
        return true;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    return Save();
}

bool CShortlist::Clear()
{
    m_entries.clear();
    return Save();
}

bool CShortlist::Move(std::size_t index, int step)
{
    // Signed arithmetic turns index 0 with step -1 into -1, which the next test refuses, instead
    // of wrapping to a huge index.
    const std::ptrdiff_t target = static_cast<std::ptrdiff_t>(index) + step;
    if (index >= m_entries.size() || target < 0 || target >= static_cast<std::ptrdiff_t>(m_entries.size()))
        return true;
    std::swap(m_entries[index], m_entries[static_cast<std::size_t>(target)]);
    return Save();
}

bool CShortlist::Save()
{
    // Keys past the count are left as they stand and read by no one; a
    // shorter list only lowers the count.
    IProfile::Entries entries;
    // Two stallions give Stallions=2, then Stallion1 and Stallion2, all in one call.
    entries.emplace_back(CountKey(), std::to_string(m_entries.size()));
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        entries.emplace_back(EntryKey(i), std::to_string(m_entries[i].number) + "," + m_entries[i].name);
    return m_profile.WriteStrings(kShortlistSection, entries);
}
