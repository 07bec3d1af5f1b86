// The exports for other tools on a small database, each read back by a small
// parser of its format: the horses and their parents' ids, parents before
// offspring, the depth of an ancestry, and the fields of each format.
#include "DocumentFixture.h"
#include "PedigreeExport.h"
#include "Sjis.h"

#include <map>
#include <regex>
#include <sstream>

namespace {

// Exports a six-horse database as CSV, JSON and PED and checks the result by reading it back
// rather than comparing raw text. One parser for each format turns the text into the same list of
// ids, parents and remaining fields, with "0" for an unknown parent, so one set of checks serves
// all three. Order and uniqueness are checked on that list, parentage on a map made from it. Two
// further tests overwrite the stallion file with damaged records and also compare the messages
// that come back with the text.
struct ExportedHorse {
    std::string sire;
    std::string dam;
    std::map<std::string, std::string> fields;  // the other fields, as written
};

// The horses in the order written, by id.
using Exported = std::vector<std::pair<std::string, ExportedHorse>>;

// Empty fields in the middle are kept, but getline yields nothing after a final separator: "S2,0,"
// gives two fields, not three. The parsers' size checks therefore also fail on a line whose last
// field is empty.
std::vector<std::string> Split(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, separator);)
        fields.push_back(field);
    return fields;
}

Exported ParseCsv(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "id,sire,dam");
    Exported horses;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Split(line, ',');
        EXPECT_EQ(f.size(), 3u) << line;
        // EXPECT only records the failure and runs on, so this guard keeps a short line from being
        // indexed past its end.
        if (f.size() == 3)
            horses.push_back({f[0], {f[1], f[2], {}}});
    }
    return horses;
}

// The columns are family, id, sire, dam, sex and phenotype, separated by single spaces; a doubled
// space would give an empty field and fail the count of six.
Exported ParsePed(const std::string& text)
{
    Exported horses;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> f = Split(line, ' ');
        EXPECT_EQ(f.size(), 6u) << line;
        if (f.size() == 6)
            horses.push_back({f[1], {f[2], f[3], {{"family", f[0]}, {"sex", f[4]}, {"phenotype", f[5]}}}});
    }
    return horses;
}

// A JSON array of flat objects whose values are strings, integers or null;
// null parents read as "0", as the other formats write them.
Exported ParseJson(const std::string& text)
{
    EXPECT_TRUE(text.starts_with("[") && text.ends_with("]\n")) << text;
    Exported horses;
    const std::regex object(R"(\{([^{}]*)\})");
    // A value is a quoted string with backslash escapes, an integer or null, and must be followed
    // by a comma or the end of the object.
    const std::regex member(R"re(\s*"(\w+)": ("(?:[^"\\]|\\.)*"|-?\d+|null)\s*(,|$))re");
    for (auto o = std::sregex_iterator(text.begin(), text.end(), object); o != std::sregex_iterator(); ++o) {
        std::map<std::string, std::string> fields;
        // The inner iterators point into this string, so it must be a named copy that outlives
        // their loop.
        const std::string body = (*o)[1];
        std::size_t consumed = 0;
        for (auto m = std::sregex_iterator(body.begin(), body.end(), member); m != std::sregex_iterator(); ++m) {
            std::string value = (*m)[2];
            if (value.front() == '"')
                value = value.substr(1, value.size() - 2);
            // The quotes are gone by now but escapes stay as written, so numbers and strings
            // compare alike as text.
            fields[(*m)[1]] = value == "null" ? "0" : value;
            consumed += static_cast<std::size_t>(m->length());
        }
        // The regex search silently skips text it cannot match. The match lengths, with their
        // spaces and commas, add up to the whole body only if nothing was skipped.
        EXPECT_EQ(consumed, body.size()) << body;
        // A key missing from the object reads as an empty string here, which is neither "0" nor a
        // known id and so fails the parents-first check.
        ExportedHorse horse{fields["sire"], fields["dam"], fields};
        const std::string id = fields["id"];
        // Id and parents are held outside the map, so what stays can be compared whole with the
        // expected fields.
        horse.fields.erase("id");
        horse.fields.erase("sire");
        horse.fields.erase("dam");
        horses.push_back({id, horse});
    }
    return horses;
}

Exported Parse(ExportFormat format, const std::string& text)
{
    switch (format) {
    case ExportFormat::csv: return ParseCsv(text);
    case ExportFormat::json: return ParseJson(text);
    case ExportFormat::ped: return ParsePed(text);
    }
    return {};
}

constexpr ExportFormat kFormats[] = {ExportFormat::csv, ExportFormat::json, ExportFormat::ped};

class PedigreeExportTest : public DocumentTest {
protected:
    // The database is opened only after the files are written. Ids count within each category: the
    // stallions become S2, S3 and S4, the mares M2 and M3, the foal A2.
    void SetUp() override
    {
        HorseDatabase horses;
        horses.Add(0, "old lord", {}, {}, 1980);
        horses.Add(1, "far dam", {}, {}, 1981);
        horses.Add(0, "able sire", "old lord", "far dam", 1990);
        horses.Add(1, "bright dam", "old lord", "far dam", 1991);
        // Related to none of the others: it belongs in the export of every horse but not in the
        // foal's ancestry, hence six horses there and five here.
        horses.Add(0, "tall sire");
        horses.Add(2, Sjis("ﾎｼﾉｺ"), "able sire", "bright dam", 2000);
        horses.Write(DataDir());
        m_database = std::make_unique<CHorseDatabase>(DataDir().string());
    }

    // Every parent stands before its offspring, every horse once.
    static void ExpectParentsFirst(const Exported& horses, const char* what)
    {
        std::set<std::string> seen;
        for (const auto& [id, horse] : horses) {
            // Parents are looked up before the horse itself is inserted, so a horse named as its
            // own parent fails too, as does a parent that is not in the export at all.
            for (const std::string& parent : {horse.sire, horse.dam})
                EXPECT_TRUE(parent == "0" || seen.contains(parent)) << what << ": " << id << " before " << parent;
            EXPECT_TRUE(seen.insert(id).second) << what << ": " << id << " twice";
        }
    }

    // The map drops the order and lets a later duplicate overwrite an earlier one, so it
    // complements ExpectParentsFirst and does not replace it.
    static std::map<std::string, std::pair<std::string, std::string>> Parents(const Exported& horses)
    {
        std::map<std::string, std::pair<std::string, std::string>> parents;
        for (const auto& [id, horse] : horses)
            parents[id] = {horse.sire, horse.dam};
        return parents;
    }

    std::unique_ptr<CHorseDatabase> m_database;
};

TEST_F(PedigreeExportTest, EachFormatGivesTheAncestryParentsFirst)
{
    using P = std::pair<std::string, std::string>;
    // Ids carry the record numbers, which the fixture gives as the index + 1.
    const std::map<std::string, P> whole = {{"S2", {"0", "0"}}, {"M2", {"0", "0"}}, {"S3", {"S2", "M2"}},
                                            {"M3", {"S2", "M2"}}, {"A2", {"S3", "M3"}}};
    // With one generation, S3 and M3 are the last horses written, and their known parents S2 and
    // M2 must turn into "0" rather than point at absent ids.
    const std::map<std::string, P> oneGeneration = {{"S3", {"0", "0"}}, {"M3", {"0", "0"}}, {"A2", {"S3", "M3"}}};
    for (const ExportFormat format : kFormats) {
        const Exported all = Parse(format, ExportPedigree(*m_database, format, HorseRef{Category::active, 1}).text);
        ExpectParentsFirst(all, "every generation");
        EXPECT_EQ(Parents(all), whole) << static_cast<int>(format);
        const Exported one = Parse(format, ExportPedigree(*m_database, format, HorseRef{Category::active, 1}, 1).text);
        ExpectParentsFirst(one, "one generation");
        EXPECT_EQ(Parents(one), oneGeneration) << static_cast<int>(format);
    }
}

TEST_F(PedigreeExportTest, EveryHorseWithItsFields)
{
    for (const ExportFormat format : kFormats) {
        const Exported all = Parse(format, ExportPedigree(*m_database, format).text);
        ExpectParentsFirst(all, "all");
        EXPECT_EQ(all.size(), 6u) << static_cast<int>(format);
    }
    const std::map<std::string, ExportedHorse> json = [&] {
        const Exported all = ParseJson(ExportPedigree(*m_database, ExportFormat::json).text);
        return std::map<std::string, ExportedHorse>(all.begin(), all.end());
    }();
    const std::map<std::string, std::string> sire = {{"name", "Able Sire"}, {"number", "1990"}, {"category", "stallion"}};
    const std::map<std::string, std::string> foal = {{"name", "ﾎｼﾉｺ"}, {"number", "2000"}, {"category", "active"}};
    EXPECT_EQ(json.at("S3").fields, sire);
    EXPECT_EQ(json.at("A2").fields, foal);

    const Exported ped = ParsePed(ExportPedigree(*m_database, ExportFormat::ped).text);
    for (const auto& [id, horse] : ped) {
        // The sex code follows from the category letter that starts the id: S gives 1, M gives 2,
        // and an active horse gives 0.
        const std::string sex = id[0] == 'S' ? "1" : id[0] == 'M' ? "2" : "0";
        EXPECT_EQ(horse.fields.at("sex"), sex) << id;
        EXPECT_EQ(horse.fields.at("phenotype"), "-9") << id;
        EXPECT_EQ(horse.fields.at("family"), "studbook") << id;
    }
    // For a single horse the family is that horse's id instead of "studbook". The first line is
    // one of its parents, since they come first, so the value is not just the line's own id.
    EXPECT_EQ(ParsePed(ExportPedigree(*m_database, ExportFormat::ped, HorseRef{Category::stallion, 2}).text)[0].second.fields.at("family"), "S3");
}

TEST_F(PedigreeExportTest, AHorseThatIsItsOwnAncestorIsToldAndItsLoopCutAsTheDumpCutsIt)
{
    // Alpha, number 2, has 3 as its sire and bravo, number 3, has 2, which closes the loop.
    WriteRecordFile(DataDir() / "b0.pro", {{1, kUnknownHorse}, {2, "alpha", 3}, {3, "bravo", 2}});
    const CHorseDatabase looped(DataDir().string());
    // The whole database and one horse's ancestry must cut the loop at the same link, S3's sire,
    // so S3 comes out first and S2 keeps S3 as its sire.
    for (const std::optional<HorseRef> horse : {std::optional<HorseRef>(), std::optional(HorseRef{Category::active, 1})}) {
        const PedigreeExport exported = ExportPedigree(looped, ExportFormat::csv, horse);
        const Exported horses = ParseCsv(exported.text);
        ExpectParentsFirst(horses, "a loop");
        using P = std::pair<std::string, std::string>;
        EXPECT_EQ(Parents(horses).at("S2"), P("S3", "0"));
        EXPECT_EQ(Parents(horses).at("S3"), P("0", "0"));
        ASSERT_EQ(exported.ownAncestors.size(), 1u);
        EXPECT_EQ(exported.ownAncestors[0],
                  "\"Alpha\" (S2) is its own ancestor: S2 -> S3 -> S2; S3's sire S2 is written as unknown");
    }
    // This database was opened before b0.pro was overwritten, and the check relies on it still
    // answering from the sound records.
    EXPECT_TRUE(ExportPedigree(*m_database, ExportFormat::csv).ownAncestors.empty());
}

// A damaged file that gives two records one number: the record --number
// finds keeps the plain id, the other one gets a suffix and is told.
TEST_F(PedigreeExportTest, TwoRecordsOfOneNumberKeepTheirIdsApart)
{
    // Records lie 40 bytes apart, so alpha is at offset 40, bravo at 80 and charlie at 120, the
    // offsets the messages name.
    WriteRecordFile(DataDir() / "b0.pro", {{1, kUnknownHorse}, {3, "alpha"}, {3, "bravo"}, {-4, "charlie"}});
    const CHorseDatabase damaged(DataDir().string());
    const PedigreeExport exported = ExportPedigree(damaged, ExportFormat::csv);
    std::set<std::string> ids;
    for (const auto& [id, horse] : ParseCsv(exported.text))
        EXPECT_TRUE(ids.insert(id).second) << id;
    // Bravo keeps S3 and alpha becomes S3_2. Charlie gets a suffix although no other record bears
    // -4, because a plain id is kept for numbers that --number can take.
    EXPECT_TRUE(ids.contains("S3") && ids.contains("S3_2") && ids.contains("S-4_2")) << exported.text;
    ASSERT_EQ(exported.renamed.size(), 2u);
    EXPECT_EQ(exported.renamed[0], "b0.pro offset 40: record number 3 is also borne by offset 80, which --number "
                                   "finds; written as S3_2");
    EXPECT_EQ(exported.renamed[1], "b0.pro offset 120: record number -4, which --number cannot take; written as S-4_2");
}

}  // namespace
