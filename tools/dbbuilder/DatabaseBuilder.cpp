#include "DatabaseBuilder.h"

#include "AncestorLoops.h"
#include "RecordLayout.h"
#include "ShiftJis.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace L = record_layout;

namespace {

constexpr const char* kCategoryNames[3] = {"stallion", "broodmare", "active horse"};
constexpr const char* kWithArticle[3] = {"a stallion", "a broodmare", "an active horse"};

struct Record {
    std::string name;
    std::int16_t sire = 0;
    std::int16_t dam = 0;
    std::int16_t next = 0;
    std::int16_t displayNumber = 0;
    int line = 0;  // of the CSV; 0 for the unknown horse and the chain end
};

bool IsLetterOrKana(unsigned char byte)
{
    return (byte >= 0x41 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF);
}

void PutInt16(std::string& out, std::size_t at, std::int16_t value)
{
    const auto v = static_cast<std::uint16_t>(value);
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}

// Record number n of a file lies at index n - 1.
std::int16_t NumberOf(std::size_t index)
{
    return static_cast<std::int16_t>(index + 1);
}

std::string Quoted(const std::string& sjis)
{
    return "\"" + SjisToUtf8(sjis) + "\"";
}

// Records in name order; the letter-and-kana names run in ascending byte
// order into the chain end, the other names into the unknown horse.
void LinkNameChains(std::vector<Record>& records)
{
    const std::size_t chainEnd = records.size() - 1;
    std::vector<std::size_t> lettersAndKana;
    std::vector<std::size_t> others;
    for (std::size_t i = 1; i < chainEnd; ++i)
        (IsLetterOrKana(static_cast<unsigned char>(records[i].name[0])) ? lettersAndKana : others)
            .push_back(i);
    const auto byName = [&](std::size_t a, std::size_t b) { return records[a].name < records[b].name; };
    std::sort(lettersAndKana.begin(), lettersAndKana.end(), byName);
    std::sort(others.begin(), others.end(), byName);

    auto link = [&](const std::vector<std::size_t>& chain, std::size_t last) {
        for (std::size_t k = 0; k < chain.size(); ++k)
            records[chain[k]].next = NumberOf(k + 1 < chain.size() ? chain[k + 1] : last);
    };
    link(lettersAndKana, chainEnd);
    link(others, 0);
}

std::string RecordFileBytes(const std::vector<Record>& records)
{
    std::string out(records.size() * L::kRecordSize, '\0');
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        const std::size_t at = i * L::kRecordSize;
        PutInt16(out, at + L::kNumberField, NumberOf(i));
        out[at + L::kNameLengthField] = static_cast<char>(r.name.size());
        out.replace(at + L::kNameField, r.name.size(), r.name);
        PutInt16(out, at + L::kSireField, r.sire);
        PutInt16(out, at + L::kDamField, r.dam);
        PutInt16(out, at + L::kNextByNameField, r.next);
        PutInt16(out, at + L::kDisplayNumberField, r.displayNumber);
    }
    return out;
}

// Each slot names the first record of its initial in its chain, which is the
// record of that initial with the smallest name; slot 71 heads the chain of
// all names that begin with neither a letter nor a kana.
std::string IndexFileBytes(const std::vector<Record>& records)
{
    std::string out(L::kIndexSlotCount * L::kIndexSlotSize, '\0');
    std::array<std::size_t, L::kIndexSlotCount> head{};  // 0 = no name yet
    for (std::size_t i = 1; i + 1 < records.size(); ++i) {
        const int slot = CDatabaseBuilder::SlotOfInitial(static_cast<unsigned char>(records[i].name[0]));
        if (slot < 0)
            continue;
        std::size_t& h = head[static_cast<std::size_t>(slot)];
        if (h == 0 || records[i].name < records[h].name)
            h = i;
    }
    for (std::size_t slot = 0; slot < L::kIndexSlotCount; ++slot) {
        if (head[slot] == 0)
            continue;
        const std::string& name = records[head[slot]].name;
        const std::size_t at = slot * L::kIndexSlotSize;
        PutInt16(out, at, NumberOf(head[slot]));
        out[at + 2] = static_cast<char>(name.size());
        out.replace(at + 3, name.size(), name);
    }
    return out;
}

// Every horse that is its own ancestor, as "name (line N) -> sire name (line M)
// -> ... -> dam name (line N)", reported at the line of the first horse of the
// loop, by the stud book's own loop finder over the records about to be written.
void FindPedigreeLoops(const std::array<std::vector<Record>, 3>& files, std::vector<BuildIssue>& errors)
{
    auto parents = [&files](const HorseRef& horse) {
        const Record& r = files[static_cast<std::size_t>(CategoryIndex(horse.category))][horse.record];
        auto parent = [](Category file, std::int16_t number) {
            return HorseRef{file, number <= 0 ? 0u : static_cast<std::uint32_t>(number - 1)};
        };
        return std::pair{parent(Category::stallion, r.sire), parent(Category::broodmare, r.dam)};
    };
    auto describe = [&files](HorseRef horse) {
        const Record& r = files[static_cast<std::size_t>(CategoryIndex(horse.category))][horse.record];
        return Quoted(r.name) + " (line " + std::to_string(r.line) + ")";
    };
    const auto stallions = static_cast<std::uint32_t>(files[0].size());
    const auto broodmares = static_cast<std::uint32_t>(files[1].size());
    for (const std::vector<HorseRef>& loop : FindAncestorLoops(stallions, broodmares, parents)) {
        std::string text = describe(loop.front());
        for (std::size_t k = 0; k < loop.size(); ++k) {
            const HorseRef next = loop[(k + 1) % loop.size()];
            text += std::string(next.category == Category::stallion ? " -> sire " : " -> dam ") + describe(next);
        }
        const Record& first = files[static_cast<std::size_t>(CategoryIndex(loop.front().category))][loop.front().record];
        errors.push_back({first.line, Quoted(first.name) + " is its own ancestor: " + text});
    }
}

}  // namespace

int CDatabaseBuilder::SlotOfInitial(unsigned char byte)
{
    if ((byte >= 'a' && byte <= 'z') || (byte >= 0xB1 && byte <= 0xDD))
        return L::IndexSlotOf(byte);
    if (IsLetterOrKana(byte))
        return -1;
    return static_cast<int>(L::kOtherNamesSlot);
}

CDatabaseBuilder::Result CDatabaseBuilder::Build(const std::vector<CsvHorse>& horses)
{
    Result result;
    auto fail = [&](int line, std::string reason) { result.errors.push_back({line, std::move(reason)}); };

    // Every file begins with the unknown horse and ends with the chain end.
    std::array<std::vector<Record>, 3> files;
    std::array<std::map<std::string, std::pair<std::int16_t, int>>, 3> byName;  // number, line
    for (auto& file : files)
        file.push_back({std::string(L::kUnknownHorse)});

    for (const CsvHorse& horse : horses) {
        auto& file = files[horse.category];
        if (horse.name == L::kUnknownHorse) {
            fail(horse.line, Quoted(horse.name) + " is the unknown horse that heads every file");
            continue;
        }
        if (file.size() + 1 >= L::kMaxRecords) {
            fail(horse.line, std::string("more than 32767 records in the file of the ") +
                                 kCategoryNames[horse.category] +
                                 "s (the unknown horse and the chain end take two)");
            continue;
        }
        const auto [it, added] =
            byName[horse.category].try_emplace(horse.name, NumberOf(file.size()), horse.line);
        if (!added) {
            fail(horse.line, Quoted(horse.name) + " is already the name of the " +
                                 kCategoryNames[horse.category] + " on line " +
                                 std::to_string(it->second.second));
            continue;
        }
        file.push_back({horse.name, 0, 0, 0, horse.number, horse.line});
    }

    // Parents may be listed before or after their offspring.
    std::array<std::size_t, 3> index{1, 1, 1};
    for (const CsvHorse& horse : horses) {
        const auto own = byName[horse.category].find(horse.name);
        if (own == byName[horse.category].end() || own->second.second != horse.line)
            continue;  // refused above
        Record& record = files[horse.category][index[horse.category]++];
        for (const int side : {0, 1}) {
            const std::string& parent = side == 0 ? horse.sire : horse.dam;
            if (parent.empty())
                continue;
            const char* role = side == 0 ? "sire " : "dam ";
            if (const auto found = byName[side].find(parent); found != byName[side].end()) {
                (side == 0 ? record.sire : record.dam) = found->second.first;
                continue;
            }
            const int elsewhere = byName[1 - side].contains(parent) ? 1 - side
                                  : byName[2].contains(parent)      ? 2
                                                                    : -1;
            if (elsewhere < 0)
                fail(horse.line, "unknown " + std::string(role) + Quoted(parent));
            else
                fail(horse.line, role + Quoted(parent) + " is not " + kWithArticle[side] + " but " +
                                     kWithArticle[elsewhere]);
        }
        if (SlotOfInitial(static_cast<unsigned char>(horse.name[0])) < 0)
            result.warnings.push_back(
                {horse.line, Quoted(horse.name) +
                                 " cannot be looked up by name: the name index has no slot for "
                                 "its first character"});
    }
    // Loops among the parents that were found are told with the other errors,
    // so that one run of the builder lists everything to mend.
    FindPedigreeLoops(files, result.errors);
    if (!result.errors.empty())
        return result;

    DatabaseImage image;
    for (int c = 0; c < 3; ++c) {
        files[c].push_back({std::string(L::kChainEnd)});
        LinkNameChains(files[c]);
        image.recordFiles[c] = RecordFileBytes(files[c]);
        image.indexFiles[c] = IndexFileBytes(files[c]);
    }
    result.image = std::move(image);
    return result;
}
