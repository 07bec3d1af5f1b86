#include "FullSizeDatabase.h"

#include "DatabaseWriter.h"

#include "RecordLayout.h"
#include "ShiftJis.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string_view>

namespace L = record_layout;

namespace {

// Three missing numbers in every file; the builder gives 32,767 records at
// most, so each file holds three horses fewer than it could.
constexpr int kMissingNumbers = 3;
constexpr int kHorsesPerFile = 32765 - kMissingNumbers;

constexpr std::string_view kAdjectives[] = {
    "amber", "autumn", "bold",  "brave",  "bright", "calm",     "crimson", "dark",   "distant", "early",
    "fair",  "fast",   "gentle", "golden", "grand", "green",    "happy",   "high",   "iron",    "lucky",
    "merry", "misty",  "noble", "northern", "old",  "proud",    "quiet",   "rapid",  "red",     "royal",
    "tawny", "true",   "velvet", "wild",  "winter", "young",    "humble",  "jolly",  "keen",    "last",
};
constexpr std::string_view kSAdjectives[] = {
    "sable",  "saint",  "scarlet", "secret", "serene", "shining", "silent", "silver", "sleek",
    "snowy",  "solar",  "sonic",   "southern", "spring", "starry", "steady", "steel", "stone",
    "stormy", "strong", "summer",  "sunny",  "super",  "sweet",  "swift",  "sacred",
};
constexpr std::string_view kNouns[] = {
    "arrow", "baron", "beacon", "blade", "breeze", "brook", "castle", "comet", "crown",  "dancer",
    "dawn",  "dream", "eagle",  "echo",  "falcon", "flame", "forest", "garden", "harbor", "hawk",
    "heart", "hill",  "island", "jewel", "king",   "knight", "lady",  "lake",   "lantern", "legend",
    "light", "lily",  "lord",   "meadow", "melody", "moon", "moor",   "ocean",  "pearl",  "pebble",
    "prince", "quill", "queen", "rain",  "river",  "rose",  "shadow", "sky",    "song",   "spirit",
    "star",  "storm", "stream", "sun",   "tempest", "thunder", "tide", "valley", "wave",  "willow",
    "wind",  "wing",
};
constexpr std::string_view kSNouns[] = {
    "sabre", "saga",  "sage",   "sailor", "satin", "scout", "sea",    "seeker", "shore",  "sierra",
    "signal", "silk", "sonnet", "spark",  "sparrow", "spear", "spire", "sprite", "squire", "stag",
    "star",  "storm", "stream", "sun",    "shadow", "sky",  "song",   "spirit", "summit", "swan",
};
// Kanji of horse names; 未 is left out, so that no name is the unknown horse's.
constexpr std::string_view kKanji[] = {
    "王", "号", "星", "風", "雪", "月", "花", "山", "川", "海", "空", "光", "龍", "虎", "鳳", "桜",
    "梅", "松", "竹", "雷", "電", "影", "夢", "神", "聖", "天", "皇", "帝", "姫", "君", "若", "春",
    "夏", "秋", "冬", "朝", "夜", "金", "銀", "紅", "白", "黒", "青", "緑", "紫", "丸", "嵐", "剣",
};
constexpr std::string_view kKanjiEndings[] = {"号", "王", "丸"};

enum class Group { latin, latinS, kana, kanji };

// Shares of the groups in each file, in hundredths: Latin with any initial,
// Latin beginning with s, half-width katakana, kanji.
constexpr std::array<std::array<int, 4>, 3> kGroupShares = {{
    {50, 0, 25, 25},
    {25, 0, 20, 55},
    {10, 70, 10, 10},
}};

class NameMaker {
public:
    explicit NameMaker(std::uint32_t seed) : m_random(seed)
    {
        for (std::string_view kanji : kKanji)
            m_kanji.push_back(*Utf8ToSjis(kanji));
        for (std::string_view ending : kKanjiEndings)
            m_endings.push_back(*Utf8ToSjis(ending));
    }

    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(m_random() % n); }
    double Unit() { return static_cast<double>(m_random()) / 4294967296.0; }

    // A new name of the group for the file of category, unique in that file.
    std::string Make(int category, Group group)
    {
        for (;;) {
            std::string name = Candidate(group);
            if (name.size() <= L::kNameFieldSize && m_taken[category].insert(name).second)
                return name;
        }
    }

    Group PickGroup(int category)
    {
        int roll = static_cast<int>(Below(100));
        for (int g = 0; g < 4; ++g) {
            roll -= kGroupShares[category][g];
            if (roll < 0)
                return static_cast<Group>(g);
        }
        return Group::kanji;
    }

private:
    template <std::size_t N>
    std::string_view Pick(const std::string_view (&words)[N])
    {
        return words[Below(N)];
    }

    std::string Candidate(Group group)
    {
        switch (group) {
        case Group::latin: return Latin(Pick(kAdjectives), Pick(kNouns));
        case Group::latinS: return Latin(Pick(kSAdjectives), Pick(kSNouns));
        case Group::kana: return Kana();
        case Group::kanji: return Kanji();
        }
        return {};
    }

    // "swift arrow", "star of the moor", "st. willow", "silver moon lantern".
    std::string Latin(std::string_view adjective, std::string_view initialNoun)
    {
        const std::string noun(Pick(kNouns));
        switch (Below(5)) {
        case 0:
        case 1: return std::string(adjective) + " " + noun;
        case 2: return std::string(initialNoun) + " of the " + noun;
        case 3: return adjective[0] == 's' ? "st. " + noun + " " + std::string(Pick(kNouns))
                                           : std::string(adjective) + " " + noun + " ii";
        default: return std::string(adjective) + " " + std::string(Pick(kNouns)) + " " + noun;
        }
    }

    // 3 to 9 half-width katakana, beginning with one that has an index slot
    // (ｱ to ﾝ); long vowel marks and voicing marks among the rest.
    std::string Kana()
    {
        const std::uint32_t length = 3 + Below(7);
        std::string name(1, static_cast<char>(0xB1 + Below(0xDD - 0xB1 + 1)));
        while (name.size() < length) {
            const std::uint32_t roll = Below(100);
            if (roll < 8)
                name += static_cast<char>(0xB0);  // ｰ
            else if (roll < 15)
                name += static_cast<char>(0xDE);  // ﾞ
            else
                name += static_cast<char>(0xB1 + Below(0xDD - 0xB1 + 1));
        }
        return name;
    }

    // 2 to 6 kanji, often ending in 号, 王 or 丸.
    std::string Kanji()
    {
        const std::uint32_t length = 2 + Below(5);
        std::string name;
        for (std::uint32_t i = 0; i < length; ++i)
            name += m_kanji[Below(static_cast<std::uint32_t>(m_kanji.size()))];
        if (Below(10) < 4)
            name += m_endings[Below(static_cast<std::uint32_t>(m_endings.size()))];
        return name;
    }

    std::mt19937 m_random;
    std::vector<std::string> m_kanji;
    std::vector<std::string> m_endings;
    std::array<std::set<std::string>, 3> m_taken;
};

struct Layered {
    std::vector<std::string> names;  // in file order
    // names[layerStart[k]] is the first horse of layer k.
    std::array<std::size_t, kGenerationLayers + 1> layerStart{};
};

std::size_t LayerSize(const Layered& horses, int layer)
{
    return horses.layerStart[layer + 1] - horses.layerStart[layer];
}

// A parent of the layer: the first horses of a layer are the popular ones,
// chosen far more often than the last (the fourth power of a uniform value).
const std::string& Popular(NameMaker& maker, const Layered& horses, int layer)
{
    const double u = maker.Unit();
    const auto at = static_cast<std::size_t>(static_cast<double>(LayerSize(horses, layer)) * u * u * u * u);
    return horses.names[horses.layerStart[layer] + at];
}

const std::string& Uniform(NameMaker& maker, const Layered& horses, int layer)
{
    const auto size = static_cast<std::uint32_t>(LayerSize(horses, layer));
    return horses.names[horses.layerStart[layer] + maker.Below(size)];
}

// The number that a record numbered n by the builder bears once the numbers
// after each of the missing ones have moved up by one.
std::int16_t Shifted(std::int16_t n, const std::array<int, kMissingNumbers>& missing)
{
    if (n <= 0)
        return n;
    int shifted = n;
    for (int m : missing)
        if (n >= m)
            ++shifted;
    return static_cast<std::int16_t>(shifted);
}

std::int16_t Int16At(const std::string& bytes, std::size_t at)
{
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                     (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

void PutInt16(std::string& bytes, std::size_t at, std::int16_t value)
{
    const auto v = static_cast<std::uint16_t>(value);
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>(v >> 8);
}

}  // namespace

namespace {

// The line numbers and the benchmarks' keys, once the horses are there.
void FinishKeys(FullSizeDatabase& database)
{
    int line = 1;
    for (CsvHorse& horse : database.horses)
        horse.line = ++line;

    // The benchmarks' keys.
    auto isKanji = [](const std::string& name) { return static_cast<unsigned char>(name[0]) >= 0x80 &&
                                                        IsSjisLeadByte(static_cast<unsigned char>(name[0])); };
    for (const CsvHorse& horse : database.horses) {
        if (horse.category == 2 && horse.name[0] == 's' && horse.name > database.lastOfLongestChain)
            database.lastOfLongestChain = horse.name;
        if (horse.category == 1 && isKanji(horse.name) && horse.name > database.lastOfKanjiGroup)
            database.lastOfKanjiGroup = horse.name;
    }
    database.afterLongestChain = "szz";
    // The last active horse with a Latin name, which a script can type.
    for (const CsvHorse& horse : database.horses)
        if (horse.category == 2 && horse.name[0] >= 'a' && horse.name[0] <= 'z')
            database.deepestActiveHorse = horse.name;
}

constexpr int kYears = 800;
constexpr int kFoalsPerYear = 40;
constexpr int kBreedingYears = 30;
constexpr int kActiveHorses = 400;

// The overlapping stud book; horses of a year stand together in each file.
// A sire is a popular stallion of a year of the 30 before, a dam any
// broodmare of those years.
void GenerateOverlapping(NameMaker& maker, FullSizeDatabase& database)
{
    std::array<std::vector<std::string>, 2> born;  // stallions, broodmares, by year and place
    auto parentOf = [&maker, &born](int category, int year, bool popular) -> const std::string& {
        const int first = std::max(0, year - kBreedingYears);
        const int from = first + static_cast<int>(maker.Below(static_cast<std::uint32_t>(year - first)));
        const double u = maker.Unit();
        const auto place = popular ? static_cast<int>(kFoalsPerYear * u * u * u * u)
                                   : static_cast<int>(maker.Below(kFoalsPerYear));
        return born[category][static_cast<std::size_t>(from * kFoalsPerYear + place)];
    };
    for (int year = 0; year <= kYears; ++year) {
        for (int category = 0; category < 3; ++category) {
            if ((year == kYears) != (category == 2))
                continue;
            const int foals = category == 2 ? kActiveHorses : kFoalsPerYear;
            for (int i = 0; i < foals; ++i) {
                CsvHorse horse;
                horse.category = category;
                horse.name = maker.Make(category, maker.PickGroup(category));
                horse.number = static_cast<std::int16_t>(1000 + year);
                if (year > 0) {
                    horse.sire = parentOf(0, year, true);
                    horse.dam = parentOf(1, year, false);
                }
                if (category < 2)
                    born[category].push_back(horse.name);
                database.horses.push_back(std::move(horse));
            }
        }
    }
    // Every file in the order of its years, as the builder numbers records.
    std::stable_sort(database.horses.begin(), database.horses.end(),
                     [](const CsvHorse& a, const CsvHorse& b) { return a.category < b.category; });
    database.mostPopularSire = born[0][static_cast<std::size_t>((kYears - 1) * kFoalsPerYear)];
}

}  // namespace

FullSizeDatabase GenerateFullSizeDatabase(std::uint32_t seed, Generations generations)
{
    NameMaker maker(seed);
    FullSizeDatabase database;
    if (generations == Generations::overlapping) {
        GenerateOverlapping(maker, database);
        FinishKeys(database);
        return database;
    }
    std::array<Layered, 2> parents;  // stallions, broodmares
    for (int category = 0; category < 2; ++category) {
        Layered& layered = parents[category];
        for (int k = 0; k <= kGenerationLayers; ++k)
            layered.layerStart[k] = static_cast<std::size_t>(kHorsesPerFile) * k / kGenerationLayers;
        for (int i = 0; i < kHorsesPerFile; ++i)
            layered.names.push_back(maker.Make(category, maker.PickGroup(category)));
    }

    // Layer 0 has no parents; layer k is by a sire of layer k - 1 (or now and
    // then k - 2) out of a dam of layer k - 1.
    for (int category = 0; category < 2; ++category) {
        const Layered& layered = parents[category];
        for (int k = 0; k < kGenerationLayers; ++k) {
            for (std::size_t i = layered.layerStart[k]; i < layered.layerStart[k + 1]; ++i) {
                CsvHorse horse;
                horse.category = category;
                horse.name = layered.names[i];
                horse.number = static_cast<std::int16_t>(1700 + 4 * k + static_cast<int>(maker.Below(4)));
                if (k > 0) {
                    const int sireLayer = k > 1 && maker.Below(5) == 0 ? k - 2 : k - 1;
                    horse.sire = Popular(maker, parents[0], sireLayer);
                    horse.dam = Uniform(maker, parents[1], k - 1);
                }
                database.horses.push_back(std::move(horse));
            }
        }
    }
    // Active horses are by sires of the last two layers out of dams of the last.
    for (int i = 0; i < kHorsesPerFile; ++i) {
        CsvHorse horse;
        horse.category = 2;
        horse.name = maker.Make(2, maker.PickGroup(2));
        horse.number = static_cast<std::int16_t>(1700 + 4 * kGenerationLayers + static_cast<int>(maker.Below(4)));
        horse.sire = Popular(maker, parents[0], kGenerationLayers - 1 - static_cast<int>(maker.Below(2)));
        horse.dam = Uniform(maker, parents[1], kGenerationLayers - 1);
        database.horses.push_back(std::move(horse));
    }
    FinishKeys(database);
    database.mostPopularSire = parents[0].names[parents[0].layerStart[kGenerationLayers - 2]];
    return database;
}

DatabaseImage BuildFullSizeImage(const FullSizeDatabase& database)
{
    CDatabaseBuilder::Result built = CDatabaseBuilder::Build(database.horses);
    if (!built.image)
        throw std::runtime_error("the builder refused the generated horses: " + built.errors.front().reason);
    DatabaseImage image = std::move(*built.image);

    // Missing numbers early, in the middle and late in each file, at other
    // places in each, so that the records after them lie below their numbers.
    const std::array<std::array<int, kMissingNumbers>, 3> missing = {{
        {3, 16001, 30001},
        {5, 12001, 25001},
        {2, 8001, 20001},
    }};
    for (int c = 0; c < 3; ++c) {
        std::string& records = image.recordFiles[c];
        for (std::size_t at = 0; at + L::kRecordSize <= records.size(); at += L::kRecordSize) {
            PutInt16(records, at + L::kNumberField, Shifted(Int16At(records, at + L::kNumberField), missing[c]));
            PutInt16(records, at + L::kSireField, Shifted(Int16At(records, at + L::kSireField), missing[0]));
            PutInt16(records, at + L::kDamField, Shifted(Int16At(records, at + L::kDamField), missing[1]));
            PutInt16(records, at + L::kNextByNameField, Shifted(Int16At(records, at + L::kNextByNameField), missing[c]));
        }
        std::string& index = image.indexFiles[c];
        for (std::size_t at = 0; at + L::kIndexSlotSize <= index.size(); at += L::kIndexSlotSize)
            PutInt16(index, at, Shifted(Int16At(index, at), missing[c]));
    }
    return image;
}

namespace {

std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void WriteFullSizeDatabaseUnlessCurrent(const FullSizeDatabase& database, const std::filesystem::path& folder)
{
    const DatabaseImage image = BuildFullSizeImage(database);
    bool current = true;
    for (int c = 0; c < 3; ++c) {
        current = current && ReadBytes(folder / record_layout::kRecordFileNames[c]) == image.recordFiles[c] &&
                  ReadBytes(folder / record_layout::kIndexFileNames[c]) == image.indexFiles[c];
    }
    if (!current) {
        std::fprintf(stderr, "writing the full-size database into %s\n", folder.c_str());
        CDatabaseWriter::Write(folder, image);
    }
}
