/*
 * Gives each stallion and broodmare record a number standing for its display name, so that records
 * of one file with equal formatted names get the same number. The constructor reads every stored
 * name once and passes it through a hash table that lasts only for that file; the numbers stay,
 * the texts go. Numbers start at 0 in each file, so they compare only within one file.
 */
#include "CrossNames.h"

#include "HorseName.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

// Numbers the display names of one file's records: the names formatted in a
// buffer, kept one after another in one text, found again through an
// open-addressed table of their hashes.
class CNameNumbering {
public:
    explicit CNameNumbering(std::uint32_t records)
    {
        // A power of two, so that the mask can stand in for a remainder, and at least twice the
        // records, so that probing always meets an empty slot: 3000 records give 8192 slots.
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
        std::string fixed;
        const std::size_t size = std::min(stored.size(), sizeof buffer);
        std::copy_n(stored.data(), size, buffer);
        FormatNameInPlace(buffer, size);
        std::string_view name(buffer, size);
        if (size >= 2 && static_cast<unsigned char>(buffer[size - 2]) == 0x87) {
            fixed.assign(name);
            FixRomanSuffix(fixed);
            name = fixed;
        }
        // FNV-1a over the formatted bytes, so stored spellings that format alike meet in one slot.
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
            // Different names can share a slot, so only equal text counts as found.
            if (Text(id) == name)
                return {id, false};
        }
    }
    // Needs at least one numbered name; the constructor asks only just after one was added.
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

}  // namespace

CCrossNames::CCrossNames(const CHorseDatabase& database)
{
    for (const Category category : {Category::stallion, Category::broodmare}) {
        const int file = CategoryIndex(category);
        const std::uint32_t count = database.RecordCount(category);
        m_numbers[file].resize(count);
        CNameNumbering numbering(count);
        for (std::uint32_t record = 0; record < count; ++record) {
            const auto [id, added] = numbering.Number(database.StoredName({category, record}));
            if (added && numbering.Last() == record_layout::kUnknownHorse)
                m_unknown[file] = id;
            // Numbers are handed out without gaps, so the highest plus one counts the distinct
            // names.
            m_count[file] = std::max(m_count[file], id + 1);
            m_numbers[file][record] = id;
        }
    }
}
