// A stud book built by the database builder from a few CSV lines in a folder
// of its own, opened as the window opens one; horses found by name, and a
// parent field overwritten where a test needs files the builder never writes.
#pragma once

#include "HorseDatabase.h"
#include "MakeDatabase.h"
#include "RecordLayout.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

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
        WriteBytes(m_folder / "horses.csv", csv.text);
        const MakeDatabaseReport report = MakeDatabase(m_folder / "horses.csv", DataDir());
        for (const BuildIssue& error : report.errors)
            ADD_FAILURE() << error.line << ": " << error.reason;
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
    }

private:
    void Reopen() { m_database = std::make_unique<CHorseDatabase>(DataDir().string()); }

    TempFolder m_folder;
    std::unique_ptr<CHorseDatabase> m_database;
};
