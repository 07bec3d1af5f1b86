/*
 * Writes the stud book, or one horse with its ancestors, as csv, json or ped text, with notes on
 * what had to be altered to write it. CExportBook comes first: it settles which records count as
 * horses, cuts the ancestor loops and gives out ids. CExportOrder then marks the horses to write
 * and lines them up, taking parents from the book so that order and text rest on the same cut
 * pedigree. ExportPedigree goes through that order once and hands the same list back to the book
 * for the notes. The order keeps references to the book and the database, so both must outlive it.
 */
#include "PedigreeExport.h"

#include "AncestorLoops.h"
#include "DatabaseCheck.h"
#include "HorseName.h"
#include "ShiftJis.h"

#include <array>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

namespace {

// Both tables are indexed by CategoryIndex and must stay in its order. The letter keeps apart
// horses of different files that bear the same number, as S12 and M12.
constexpr char kIdLetters[3] = {'S', 'M', 'A'};
constexpr const char* kCategoryNames[3] = {"stallion", "broodmare", "active"};
constexpr const char* kFamilyOfAll = "studbook";

// What the export reads of the stud book: which records are horses, their
// parents with each loop cut at the parent field that closes it, as the dump
// cuts it, and their ids.
class CExportBook {
public:
    explicit CExportBook(const CHorseDatabase& database) : m_database(database), m_ends(database)
    {
        for (const std::vector<HorseRef>& loop : FindAncestorLoops(database)) {
            // The last horse of a loop has the first as its parent. For a loop A, B, C the edge
            // kept is (C, A), so this loop costs only C a parent.
            m_loopEdges.insert({loop.back(), loop.front()});
            m_loops.push_back(loop);
        }
        for (const Category category : kCategories)
            NumberIds(category);
    }

    const CHorseDatabase& Database() const { return m_database; }

    bool IsHorse(HorseRef horse) const
    {
        // Place and AddAncestry ask this of a parent before they index the state table by its
        // record.
        return !horse.IsUnknown() && horse.record < m_database.RecordCount(horse.category) &&
               !m_ends.IsChainEnd(horse);
    }
    // The walks and the written text all take parents from here and not from the database; an
    // uncut loop would have no order in which parents come first.
    std::pair<HorseRef, HorseRef> Parents(HorseRef horse) const
    {
        auto [sire, dam] = m_database.Parents(horse);
        // Record 0 stands for unknown, so IsHorse refuses the cut parent and it is written like a
        // missing one.
        if (m_loopEdges.contains({horse, sire}))
            sire = {Category::stallion, 0};
        if (m_loopEdges.contains({horse, dam}))
            dam = {Category::broodmare, 0};
        return {sire, dam};
    }
    std::string Id(HorseRef horse) const
    {
        // The record must be below its file's record count, as the suffix table is indexed without
        // a test. A stallion numbered 12 gives S12, or S12_2 when its record has suffix 2.
        std::string id = kIdLetters[CategoryIndex(horse.category)] + std::to_string(m_database.Number(horse));
        if (const std::uint16_t suffix = m_suffixes[CategoryIndex(horse.category)][horse.record]; suffix != 0)
            id += "_" + std::to_string(suffix);
        return id;
    }

    // The loops whose closing horse is written, told as the tool prints them.
    std::vector<std::string> OwnAncestors(const std::vector<HorseRef>& written) const
    {
        std::vector<std::string> lines;
        if (m_loops.empty())
            return lines;
        const std::set<HorseRef> shown(written.begin(), written.end());
        for (const std::vector<HorseRef>& loop : m_loops) {
            const HorseRef child = loop.back();
            // The cut shows only at the horse that lost the parent, so a loop whose closing horse
            // lies outside the export is not told.
            if (!shown.contains(child))
                continue;
            const HorseRef parent = loop.front();
            std::string line = Named(parent) + " is its own ancestor: ";
            // Each arrow leads from a horse to its parent, and the first horse is repeated at the
            // end: S1 -> M2 -> S3 -> S1, where S3's sire is S1.
            for (const HorseRef horse : loop)
                line += Id(horse) + " -> ";
            line += Id(parent) + "; " + Id(child) + "'s " + (parent.category == Category::stallion ? "sire " : "dam ") +
                    Id(parent) + " is written as unknown";
            lines.push_back(std::move(line));
        }
        return lines;
    }
    // The records of written whose ids got a suffix, told as the tool prints them.
    std::vector<std::string> Renamed(const std::vector<HorseRef>& written) const
    {
        std::vector<std::string> lines;
        if (m_renamed.empty())
            return lines;
        // Going through a set gives the notes in the order of the horse references, not in the
        // export's parents-first order.
        for (const HorseRef horse : std::set<HorseRef>(written.begin(), written.end()))
            if (const auto it = m_renamed.find(horse); it != m_renamed.end())
                lines.push_back(it->second);
        return lines;
    }

private:
    std::string Named(HorseRef horse) const
    {
        return "\"" + SjisToUtf8(PedigreeName(m_database.StoredName(horse))) + "\" (" + Id(horse) + ")";
    }

    // The record a number finds keeps the plain id; the others bearing it,
    // and every record of a number that finds none, get a suffix.
    void NumberIds(Category category)
    {
        const std::uint32_t count = m_database.RecordCount(category);
        std::vector<std::uint16_t>& suffixes = m_suffixes[CategoryIndex(category)];
        suffixes.assign(count, 0);
        // The counters start at 1 and are raised before use, so the first suffix is 2 and 0 stays
        // free to mean none. With number 7 on stallion records 10, 20 and 30, and RecordByNumber
        // giving 10, the ids are S7, S7_2 and S7_3.
        std::vector<std::uint16_t> lastSuffix(std::size_t{record_layout::kMaxRecords} + 1, 1);
        // Numbers below 1 cannot index lastSuffix, so they share one counter, even when the
        // numbers differ.
        std::uint16_t belowOne = 1;
        for (std::uint32_t record = 1; record < count; ++record) {
            const HorseRef horse{category, record};
            if (!IsHorse(horse))
                continue;
            const std::int16_t number = m_database.Number(horse);
            if (number > 0 && m_database.RecordByNumber(category, number) == record)
                continue;
            std::uint16_t& suffix = number > 0 ? lastSuffix[static_cast<std::size_t>(number)] : belowOne;
            // Stored before the note is finished, since Id reads the suffix back from this table.
            suffixes[record] = ++suffix;
            const std::string file(record_layout::kRecordFileNames[CategoryIndex(category)]);
            std::string note = file + " offset " + std::to_string(horse.Offset()) + ": record number " +
                               std::to_string(number);
            if (number > 0)
                note += " is also borne by offset " +
                        std::to_string(HorseRef{category, m_database.RecordByNumber(category, number)}.Offset()) +
                        ", which --number finds";
            else
                note += ", which --number cannot take";
            m_renamed[horse] = note + "; written as " + Id(horse);
        }
    }

    const CHorseDatabase& m_database;
    const ChainEnds m_ends;
    std::set<std::pair<HorseRef, HorseRef>> m_loopEdges;  // child, parent
    std::vector<std::vector<HorseRef>> m_loops;
    // By record, the suffix of its id, 0 for none.
    std::array<std::vector<std::uint16_t>, 3> m_suffixes;
    std::map<HorseRef, std::string> m_renamed;
};

std::string JsonString(std::string_view utf8)
{
    std::string out = "\"";
    for (const char c : utf8) {
        // Where char is signed, a byte of a multibyte UTF-8 character would be negative and pass
        // for a control character without this cast.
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
    explicit CExportOrder(const CExportBook& book) : m_book(book), m_database(book.Database())
    {
        for (Category category : kCategories)
            m_state[CategoryIndex(category)].assign(m_database.RecordCount(category), State::out);
    }

    void AddAll()
    {
        for (Category category : kCategories)
            for (std::uint32_t record = 1; record < m_database.RecordCount(category); ++record)
                if (m_book.IsHorse({category, record}))
                    StateOf({category, record}) = State::withParents;
        // A second pass, because Place follows only parents already marked: in a single pass,
        // record 5 with its sire at record 9 would be placed before that sire. Horses already
        // placed as somebody's parent are passed over.
        for (Category category : kCategories)
            for (std::uint32_t record = 1; record < m_database.RecordCount(category); ++record)
                Place({category, record});
    }

    // The horse and its ancestors, breadth first, so that a horse met at
    // several depths is taken at its shallowest.
    void AddAncestry(HorseRef horse, int generations)
    {
        std::deque<std::pair<HorseRef, int>> queue{{horse, 0}};
        StateOf(horse) = State::reached;
        while (!queue.empty()) {
            const auto [next, depth] = queue.front();
            queue.pop_front();
            // 0 sets no limit. With 2, the horse and its parents show their parents, while the
            // grandparents are written without theirs.
            if (generations != 0 && depth >= generations) {
                StateOf(next) = State::withoutParents;
                continue;
            }
            StateOf(next) = State::withParents;
            const auto [sire, dam] = m_book.Parents(next);
            for (const HorseRef parent : {sire, dam}) {
                // Only the first meeting queues a horse. With a limit of 3, a sire met at depths 1
                // and 3 keeps depth 1 and so shows its parents.
                if (m_book.IsHorse(parent) && StateOf(parent) == State::out) {
                    StateOf(parent) = State::reached;
                    queue.push_back({parent, depth + 1});
                }
            }
        }
        // One call places them all, since each queued horse is a parent of one that shows its
        // parents.
        Place(horse);
    }

    const std::vector<HorseRef>& Horses() const { return m_order; }
    bool ShowsParents(HorseRef horse) const
    {
        return m_state[CategoryIndex(horse.category)][horse.record] == State::placedWithParents;
    }

private:
    // A horse goes from out, through reached in an ancestry walk, to withParents or
    // withoutParents, then to placing and one of the placed states. ShowsParents is therefore
    // right only after placing.
    enum class State : std::uint8_t { out, reached, withParents, withoutParents, placing, placed, placedWithParents };
    State& StateOf(HorseRef horse) { return m_state[CategoryIndex(horse.category)][horse.record]; }

    // Depth first with its own stack: the parents, then the horse.
    void Place(HorseRef root)
    {
        if (StateOf(root) != State::withParents && StateOf(root) != State::withoutParents)
            return;
        // side is the parent to visit next: 0 the sire, 1 the dam, 2 neither. parents keeps what
        // the state said before placing overwrote it.
        struct Step {
            HorseRef horse;
            int side;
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
            const auto [sire, dam] = m_book.Parents(top.horse);
            // side is raised before enter, whose push_back may move the stack and leave top
            // dangling.
            const HorseRef parent = top.side++ == 0 ? sire : dam;
            if (m_book.IsHorse(parent) &&
                (StateOf(parent) == State::withParents || StateOf(parent) == State::withoutParents))
                enter(parent);
        }
    }

    const CExportBook& m_book;
    const CHorseDatabase& m_database;
    std::array<std::vector<State>, 3> m_state;
    std::vector<HorseRef> m_order;
};

}  // namespace

// The match is exact, so "CSV" in capitals gives nothing.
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

PedigreeExport ExportPedigree(const CHorseDatabase& database, ExportFormat format, std::optional<HorseRef> horse,
                              int generations)
{
    const CExportBook book(database);
    CExportOrder order(book);
    if (horse)
        order.AddAncestry(*horse, generations);
    else
        order.AddAll();
    const std::string family = horse ? book.Id(*horse) : kFamilyOfAll;

    std::string out;
    if (format == ExportFormat::csv)
        out = "id,sire,dam\n";
    else if (format == ExportFormat::json)
        out = "[";
    bool first = true;
    for (const HorseRef h : order.Horses()) {
        const auto [sire, dam] = book.Parents(h);
        const bool parents = order.ShowsParents(h);
        // A parent beyond the generation limit is written as unknown, just like a missing one. A
        // parent whose id is given has an entry of its own in the export.
        const auto parentId = [&](HorseRef parent) -> std::string {
            if (!parents || !book.IsHorse(parent))
                return format == ExportFormat::json ? "null" : "0";
            return format == ExportFormat::json ? "\"" + book.Id(parent) + "\"" : book.Id(parent);
        };
        switch (format) {
        case ExportFormat::csv:
            out += book.Id(h) + "," + parentId(sire) + "," + parentId(dam) + "\n";
            break;
        case ExportFormat::json: {
            const HorseRecord record = database.Record(h);
            // The comma goes before each entry but the first, so none trails the last one.
            out += first ? "\n" : ",\n";
            out += "  {\"id\": \"" + book.Id(h) + "\", \"name\": " + JsonString(SjisToUtf8(PedigreeName(record.name))) +
                   ", \"number\": " + std::to_string(record.displayNumber) + ", \"category\": \"" +
                   kCategoryNames[CategoryIndex(h.category)] + "\", \"sire\": " + parentId(sire) +
                   ", \"dam\": " + parentId(dam) + "}";
            break;
        }
        case ExportFormat::ped:
            // The fifth field comes from the file the horse is in, so an active horse gets 0
            // whatever its sex.
            out += family + " " + book.Id(h) + " " + parentId(sire) + " " + parentId(dam) + " " +
                   (h.category == Category::stallion ? "1" : h.category == Category::broodmare ? "2" : "0") + " -9\n";
            break;
        }
        first = false;
    }
    // With no horse written the opening bracket is closed on the same line, giving an empty array.
    if (format == ExportFormat::json)
        out += first ? "]\n" : "\n]\n";
    return {std::move(out), book.OwnAncestors(order.Horses()), book.Renamed(order.Horses())};
}
