// The tests' stud book: built by the database builder from a few CSV lines
// (or a whole CSV file) in a folder of its own and opened read-only; horses
// found by name; a parent field overwritten where a test needs files the
// builder never writes; and, for the tests that need one, a document opened
// over it through a profile that names the data and text folders, as the
// window opens one. Where the bytes of a file are the point, a test writes
// them itself instead.
#pragma once

#include "ClosedPopulation.h"
#include "HorseDatabase.h"
#include "MakeDatabase.h"
#include "MessageBox.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "RecordLayout.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// One horse as a line of the stud book's CSV: "category,name,sire,dam,".
inline std::string CsvLine(int category, const std::string& name, const std::string& sire = {},
                           const std::string& dam = {})
{
    return std::to_string(category) + "," + name + "," + sire + "," + dam + ",\n";
}

inline std::string CsvLines(const std::vector<BredHorse>& horses)
{
    std::string lines;
    for (const BredHorse& horse : horses)
        lines += CsvLine(horse.category, horse.name, horse.sire, horse.dam);
    return lines;
}

// Writes csv (a whole file, header and all) to csvFile and builds the six
// data files from it into dataDir; each error the builder finds is a test
// failure naming its line.
inline void BuildStudBook(const std::filesystem::path& csvFile, const std::string& csv,
                          const std::filesystem::path& dataDir)
{
    WriteBytes(csvFile, csv);
    const MakeDatabaseReport report = MakeDatabase(csvFile, dataDir);
    for (const BuildIssue& error : report.errors)
        ADD_FAILURE() << "CSV line " << error.line << ": " << error.reason;
}

class SmallStudBook {
public:
    // lines: "category,name,sire,dam" each, parents by name, "" for unknown.
    explicit SmallStudBook(const std::string& lines) : SmallStudBook(Csv{"category,name,sire,dam,number\n" + lines}) {}
    // A whole CSV file, header and all.
    struct Csv {
        std::string text;
    };
    explicit SmallStudBook(const Csv& csv)
    {
        BuildStudBook(m_folder / "horses.csv", csv.text, DataDir());
        Reopen();
    }

    std::filesystem::path DataDir() const { return m_folder / "dat"; }
    const CHorseDatabase& Database() const { return *m_database; }

    // The horse of that name (in lower case, as stored); a failure when none.
    HorseRef Horse(Category category, const std::string& name) const
    {
        const std::uint32_t record = m_database->FindHorse(category, name).match;
        EXPECT_NE(record, 0u) << name;
        return {category, record};
    }

    // Writes number into the sire (or dam) field of a record, as damaged
    // files hold anything there.
    void SetParentField(HorseRef horse, bool sire, std::int16_t number)
    {
        const std::filesystem::path file = DataDir() / record_layout::kRecordFileNames[CategoryIndex(horse.category)];
        std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
        stream.seekp(horse.Offset() + (sire ? record_layout::kSireField : record_layout::kDamField));
        const char bytes[2] = {static_cast<char>(number & 0xFF), static_cast<char>((number >> 8) & 0xFF)};
        stream.write(bytes, 2);
        stream.close();
        Reopen();
        if (m_doc)
            m_doc->ReopenHorseFiles(DataDir().string(), TextDir().string());
    }

    // Where the document's reports go.
    std::filesystem::path TextDir() const { return m_folder / "text"; }
    // The profile the document reads, made with the document.
    IProfile& Profile()
    {
        Doc();
        return *m_profile;
    }
    // The document over the stud book, made at the first call; its messages
    // go to the console.
    CPedigreeDoc& Doc()
    {
        if (!m_doc) {
            std::filesystem::create_directories(TextDir());
            m_profile = std::make_unique<CIniProfile>(m_folder / "ZENKORA.INI");
            m_profile->WriteString("Environ.", "Dir", DataDir().string());
            m_profile->WriteString("Environ.", "TxtDir", TextDir().string());
            m_doc = std::make_unique<CPedigreeDoc>(*m_profile, m_messages);
        }
        return *m_doc;
    }

private:
    void Reopen() { m_database = std::make_unique<CHorseDatabase>(DataDir().string()); }

    TempFolder m_folder;
    std::unique_ptr<CHorseDatabase> m_database;
    CConsoleMessageBox m_messages;
    std::unique_ptr<CIniProfile> m_profile;
    std::unique_ptr<CPedigreeDoc> m_doc;  // goes first: it reads the profile
};
