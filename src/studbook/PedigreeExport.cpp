/*
 * Writes the ancestry of one horse, or the whole database, as CSV, JSON or PED text. CExportOrder
 * first marks the horses that belong and whether their parents are shown, then places them depth
 * first, parents ahead of foals; ExportPedigree prints one row per placed horse. Both passes share
 * one state per record, so marking must be finished before placing starts. A parent's id is
 * printed only where that parent has a row of its own.
 */
#include "PedigreeExport.h"

#include "DatabaseCheck.h"
#include "HorseName.h"
#include "ShiftJis.h"

#include <array>
#include <cstdio>
#include <deque>

namespace {

// Indexed by CategoryIndex, as are the names below. The letter keeps ids unique, since record
// numbers repeat between the files: S12 and M12 are two horses.
constexpr char kIdLetters[3] = {'S', 'M', 'A'};
constexpr const char* kCategoryNames[3] = {"stallion", "broodmare", "active"};
constexpr const char* kFamilyOfAll = "studbook";

bool IsHorse(const CHorseDatabase& database, HorseRef horse)
{
    // The range test comes before the name is read, so no name is asked for beyond the file's
    // records.
    return !horse.IsUnknown() && horse.record < database.RecordCount(horse.category) &&
           !IsChainEndName(database.StoredName(horse));
}

std::string JsonString(std::string_view utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        // Where char is signed, a UTF-8 byte from 0x80 up is negative and would pass for a control
        // character below.
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The horses to export, each with whether its parents are shown, in an order
// where parents come first.
class CExportOrder {
public:
    explicit CExportOrder(const CHorseDatabase& database) : m_database(database)
    {
        for (Category category : kCategories)
            m_state[CategoryIndex(category)].assign(database.RecordCount(category), State::out);
    }

    void AddAll()
    {
        for (Category category : kCategories)
            for (std::uint32_t record = 1; record < m_database.RecordCount(category); ++record)
                if (IsHorse(m_database, {category, record}))
                    StateOf({category, record}) = State::withParents;
        // A second pass, because Place skips parents not yet marked and would put them after their
        // foals.
        for (Category category : kCategories)
            for (std::uint32_t record = 1; record < m_database.RecordCount(category); ++record)
                Place({category, record});
    }

    // The horse and its ancestors, breadth first, so that a horse met at
    // several depths is taken at its shallowest.
    void AddAncestry(HorseRef horse, int generations)
    {
        std::deque<std::pair<HorseRef, int>> queue{{horse, 0}};
        // Marks the horse as queued, so that a second path to it does not queue it again.
        StateOf(horse) = State::reached;
        while (!queue.empty()) {
            const auto [next, depth] = queue.front();
            queue.pop_front();
            // 0 means no limit. With 2, the horse and its parents show their parents, while the
            // grandparents are listed with theirs left blank.
            if (generations != 0 && depth >= generations) {
                StateOf(next) = State::withoutParents;
                continue;
            }
            StateOf(next) = State::withParents;
            const auto [sire, dam] = m_database.Parents(next);
            for (const HorseRef parent : {sire, dam}) {
                if (IsHorse(m_database, parent) && StateOf(parent) == State::out) {
                    StateOf(parent) = State::reached;
                    queue.push_back({parent, depth + 1});
                }
            }
        }
        Place(horse);
    }

    const std::vector<HorseRef>& Horses() const { return m_order; }
    bool ShowsParents(HorseRef horse) const
    {
        return m_state[CategoryIndex(horse.category)][horse.record] == State::placedWithParents;
    }

private:
    // AddAncestry moves a horse from out through reached to withParents or withoutParents; AddAll
    // sets withParents directly. Place accepts only those two and leaves placed or
    // placedWithParents, so no horse is listed twice.
    enum class State : std::uint8_t { out, reached, withParents, withoutParents, placing, placed, placedWithParents };
    State& StateOf(HorseRef horse) { return m_state[CategoryIndex(horse.category)][horse.record]; }

    // Depth first with its own stack: the parents, then the horse.
    void Place(HorseRef root)
    {
        if (StateOf(root) != State::withParents && StateOf(root) != State::withoutParents)
            return;
        struct Step {
            HorseRef horse;
            // 0 while the sire is still to be tried, 1 for the dam, 2 when both are done.
            int side;
            // Kept here because the state placing overwrites the mark it came from.
            bool parents;
        };
        std::vector<Step> stack;
        auto enter = [&](HorseRef horse) {
            stack.push_back({horse, 0, StateOf(horse) == State::withParents});
            StateOf(horse) = State::placing;
        };
        enter(root);
        while (!stack.empty()) {
            Step& top = stack.back();
            if (!top.parents || top.side == 2) {
                StateOf(top.horse) = top.parents ? State::placedWithParents : State::placed;
                m_order.push_back(top.horse);
                stack.pop_back();
                continue;
            }
            const auto [sire, dam] = m_database.Parents(top.horse);
            // side advances before enter is called: its push_back may move the stack's storage,
            // after which top must not be used.
            const HorseRef parent = top.side++ == 0 ? sire : dam;
            // A horse in state placing is not entered again. Should the records make a horse its
            // own ancestor, the walk still ends, and one horse of that loop comes before its
            // parent.
            if (IsHorse(m_database, parent) &&
                (StateOf(parent) == State::withParents || StateOf(parent) == State::withoutParents))
                enter(parent);
        }
    }

    const CHorseDatabase& m_database;
    std::array<std::vector<State>, 3> m_state;
    std::vector<HorseRef> m_order;
};

}  // namespace

std::optional<ExportFormat> ExportFormatNamed(std::string_view name)
{
    if (name == "csv")
        return ExportFormat::csv;
    if (name == "json")
        return ExportFormat::json;
    if (name == "ped")
        return ExportFormat::ped;
    return std::nullopt;
}

std::string ExportId(HorseRef horse)
{
    return kIdLetters[CategoryIndex(horse.category)] + std::to_string(horse.record);
}

std::string ExportPedigree(const CHorseDatabase& database, ExportFormat format, std::optional<HorseRef> horse,
                           int generations)
{
    CExportOrder order(database);
    if (horse)
        order.AddAncestry(*horse, generations);
    else
        order.AddAll();
    const std::string family = horse ? ExportId(*horse) : kFamilyOfAll;

    std::string out;
    if (format == ExportFormat::csv)
        out = "id,sire,dam\n";
    else if (format == ExportFormat::json)
        out = "[";
    bool first = true;
    for (const HorseRef h : order.Horses()) {
        const auto [sire, dam] = database.Parents(h);
        const bool parents = order.ShowsParents(h);
        const auto parentId = [&](HorseRef parent) -> std::string {
            // A horse at the generation limit has its parents blanked even if they are known, as
            // they may have no row.
            if (!parents || !IsHorse(database, parent))
                return format == ExportFormat::json ? "null" : "0";
            return format == ExportFormat::json ? "\"" + ExportId(parent) + "\"" : ExportId(parent);
        };
        switch (format) {
        case ExportFormat::csv:
            out += ExportId(h) + "," + parentId(sire) + "," + parentId(dam) + "\n";
            break;
        case ExportFormat::json: {
            const HorseRecord record = database.Record(h);
            out += first ? "\n" : ",\n";
            // Converted to UTF-8 before escaping, because the second byte of a Shift-JIS character
            // can equal a backslash.
            out += "  {\"id\": \"" + ExportId(h) + "\", \"name\": " + JsonString(SjisToUtf8(PedigreeName(record.name))) +
                   ", \"number\": " + std::to_string(record.displayNumber) + ", \"category\": \"" +
                   kCategoryNames[CategoryIndex(h.category)] + "\", \"sire\": " + parentId(sire) +
                   ", \"dam\": " + parentId(dam) + "}";
            break;
        }
        case ExportFormat::ped:
            // The sex column follows from the file alone, so active horses get 0, unknown; -9 is
            // PED's missing phenotype.
            out += family + " " + ExportId(h) + " " + parentId(sire) + " " + parentId(dam) + " " +
                   (h.category == Category::stallion ? "1" : h.category == Category::broodmare ? "2" : "0") + " -9\n";
            break;
        }
        first = false;
    }
    // Without horses the result is "[]"; otherwise the last object still needs its line end.
    if (format == ExportFormat::json)
        out += first ? "]\n" : "\n]\n";
    return out;
}
