#include "DatabaseDump.h"

#include "AncestorLoops.h"
#include "CsvField.h"
#include "DatabaseCheck.h"
#include "ShiftJis.h"

#include <algorithm>
#include <set>
#include <unordered_map>

using namespace record_layout;

namespace {

// The builder's files begin with the unknown horse and end with the chain end.
constexpr int kMaxHorses = kMaxRecords - 2;
constexpr const char* kFileNouns[3] = {"stallion", "broodmare", "active horse"};

// Names in UTF-8 as the builder takes them back: code page 932 converts each
// character on its own, so each code is converted once and remembered, with
// whether it comes back to the same bytes.
class CUtf8Names {
public:
    // nullopt when a character does not come back to the same bytes.
    std::optional<std::string> Convert(std::string_view name)
    {
        std::string out;
        out.reserve(name.size() * 3 / 2);
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto b = static_cast<unsigned char>(name[i]);
            if (b < 0x80) {
                out += name[i];
                continue;
            }
            const std::string_view character = name.substr(i, IsSjisLeadByte(b) ? 2 : 1);
            const Code& code = CodeOf(character);
            if (!code.comesBack)
                return std::nullopt;
            out += code.utf8;
            i += character.size() - 1;
        }
        return out;
    }

private:
    struct Code {
        bool seen = false;
        bool comesBack = false;
        std::string utf8;
    };
    const Code& CodeOf(std::string_view character)
    {
        const std::size_t index = character.size() == 1 ? static_cast<unsigned char>(character[0])
                                                        : static_cast<unsigned char>(character[0]) << 8 |
                                                              static_cast<unsigned char>(character[1]);
        Code& code = m_codes[index];
        if (!code.seen) {
            code.seen = true;
            code.utf8 = SjisToUtf8(character);
            const std::optional<std::string> back = Utf8ToSjis(code.utf8);
            code.comesBack = back && *back == character;
        }
        return code;
    }
    std::vector<Code> m_codes = std::vector<Code>(0x10000);
};

// Why the builder would not store this name as it stands, or empty: it must
// come back from UTF-8 to the same bytes (utf8 is nullopt when it does not),
// hold no control byte and no capital (the builder lowers them), and not be
// the unknown horse's.
std::string RefusedName(std::string_view name, const std::optional<std::string>& utf8)
{
    if (name.empty())
        return "its name is empty";
    if (name == kUnknownHorse)
        return "it bears the name of the unknown horse";
    if (!utf8)
        return "its name holds bytes that are not Shift-JIS text";
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (IsSjisLeadByte(b))
            ++i;
        else if (b < 0x20 || b == 0x7F)
            return "its name holds a control character";
        else if (b >= 'A' && b <= 'Z')
            return "its name holds a capital letter, which the builder would lower";
    }
    return {};
}

// The UTF-8 form of a stored name for a message, whatever it holds.
std::string Utf8Name(std::string_view name)
{
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(name);
    return SjisToUtf8(name);
}

class CDumper {
public:
    CDumper(const CHorseDatabase& database, const StopRequest& stop)
        : m_database(database), m_stop(stop), m_ends(database)
    {
    }

    DatabaseDump Run()
    {
        for (Category category : kCategories) {
            ThrowIfStopped(m_stop);
            Admit(category);
        }
        ThrowIfStopped(m_stop);
        // Each loop is cut at the parent field that closes it.
        for (const std::vector<HorseRef>& loop : FindAncestorLoops(m_database))
            m_loopEdges.insert({loop.back(), loop.front()});
        m_result.csv = std::string(kDumpHeader) + "\n";
        // About 56 bytes a horse: a name and two parents' names.
        m_result.csv.reserve(std::size_t{56} * (m_written[0].size() + m_written[1].size() + m_written[2].size()));
        for (Category category : kCategories) {
            ThrowIfStopped(m_stop);
            for (std::uint32_t record = 1; record < m_database.RecordCount(category); ++record)
                if (m_written[CategoryIndex(category)][record])
                    WriteHorse({category, record});
        }
        return std::move(m_result);
    }

private:
    std::string Who(HorseRef horse) const
    {
        return std::string(kFileNouns[CategoryIndex(horse.category)]) + " " + RecordNumberText(m_database, horse) +
               " \"" + Utf8Name(m_database.StoredName(horse)) + "\"";
    }
    void Problem(HorseRef horse, std::string reason)
    {
        m_result.problems.push_back({horse, Who(horse) + ": " + std::move(reason)});
    }

    // Which horses of a file the CSV can hold: each name once, as the builder takes it.
    void Admit(Category category)
    {
        const std::uint32_t count = m_database.RecordCount(category);
        std::vector<bool>& written = m_written[CategoryIndex(category)];
        written.assign(count, false);
        std::vector<std::string>& utf8 = m_utf8[CategoryIndex(category)];
        utf8.assign(count, {});
        std::unordered_map<std::string_view, std::uint32_t> byName;
        byName.reserve(count);
        int admitted = 0;
        for (std::uint32_t record = 1; record < count; ++record) {
            const HorseRef horse{category, record};
            const std::string_view name = m_database.StoredName(horse);
            if (m_ends.IsChainEnd(horse))
                continue;
            std::optional<std::string> converted = m_names.Convert(name);
            if (const std::string refused = RefusedName(name, converted); !refused.empty()) {
                Problem(horse, refused + "; left out");
                continue;
            }
            const auto [it, added] = byName.try_emplace(name, record);
            if (!added) {
                Problem(horse, "the " + std::string(kFileNouns[CategoryIndex(category)]) + " " +
                                   RecordNumberText(m_database, {category, it->second}) + " has the same name; left out");
                continue;
            }
            if (++admitted > kMaxHorses) {
                Problem(horse, "the builder's file holds " + std::to_string(kMaxHorses) +
                                   " horses beside the unknown horse and the chain end; left out");
                continue;
            }
            written[record] = true;
            utf8[record] = std::move(*converted);
        }
    }

    // The name of a parent for the CSV, or empty for an unknown one.
    std::string_view ParentName(HorseRef child, std::int16_t field, HorseRef parent, const char* role)
    {
        if (field == 0)
            return {};
        const std::string file(kRecordFileNames[CategoryIndex(parent.category)]);
        if (parent.IsUnknown()) {
            if (m_database.Record({parent.category, 0}).number != field)
                Problem(child, std::string("its ") + role + " field " + std::to_string(field) +
                                   " names no record of " + file + "; written as unknown");
            return {};
        }
        if (!m_written[CategoryIndex(parent.category)][parent.record]) {
            Problem(child, std::string("its ") + role + ", " + Who(parent) +
                               ", is not in the CSV; written as unknown");
            return {};
        }
        if (m_loopEdges.contains({child, parent})) {
            Problem(child, std::string("it is its own ancestor through its ") + role + ", " + Who(parent) +
                               "; that parent written as unknown");
            return {};
        }
        return m_utf8[CategoryIndex(parent.category)][parent.record];
    }

    void WriteHorse(HorseRef horse)
    {
        const HorseRecord record = m_database.Record(horse);
        std::string& csv = m_result.csv;
        csv += std::to_string(CategoryIndex(horse.category));
        csv += ',';
        AppendCsvField(csv, m_utf8[CategoryIndex(horse.category)][horse.record]);
        csv += ',';
        AppendCsvField(csv, ParentName(horse, record.sireNumber, record.sire, "sire"));
        csv += ',';
        AppendCsvField(csv, ParentName(horse, record.damNumber, record.dam, "dam"));
        csv += ',';
        if (record.displayNumber != 0)
            csv += std::to_string(record.displayNumber);
        csv += '\n';
    }

    const CHorseDatabase& m_database;
    const StopRequest& m_stop;
    const ChainEnds m_ends;
    std::array<std::vector<bool>, 3> m_written;
    // By record, the name in UTF-8 of each horse written.
    std::array<std::vector<std::string>, 3> m_utf8;
    CUtf8Names m_names;
    std::set<std::pair<HorseRef, HorseRef>> m_loopEdges;  // child, parent
    DatabaseDump m_result;
};

}  // namespace

DatabaseDump DumpDatabase(const CHorseDatabase& database, const StopRequest& stop)
{
    return CDumper(database, stop).Run();
}
