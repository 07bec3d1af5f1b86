// A database built by the builder from CSV text in a folder of its own, with a
// document over it that runs on a profile in the same folder.
#pragma once

#include "MakeDatabase.h"
#include "MessageBox.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "TestFiles.h"

#include <memory>

#include <gtest/gtest.h>

class BuiltDatabase {
public:
    explicit BuiltDatabase(const std::string& csv)
        : m_profile(m_folder / "ZENKORA.INI")
    {
        WriteBytes(m_folder / "horses.csv", csv);
        const MakeDatabaseReport report = MakeDatabase(m_folder / "horses.csv", DataDir());
        for (const BuildIssue& error : report.errors)
            ADD_FAILURE() << error.line << ": " << error.reason;
        std::filesystem::create_directory(TextDir());
        m_profile.WriteString("Environ.", "Dir", DataDir().string());
        m_profile.WriteString("Environ.", "TxtDir", TextDir().string());
        m_doc = std::make_unique<CPedigreeDoc>(m_profile, m_messages);
    }

    std::filesystem::path DataDir() const { return m_folder / "dat"; }
    std::filesystem::path TextDir() const { return m_folder / "text"; }
    IProfile& Profile() { return m_profile; }
    CPedigreeDoc& Doc() { return *m_doc; }

    // The offset of the horse of that exact name; a test failure when there is none.
    long Find(int category, const std::string& name)
    {
        const std::uint32_t record = m_doc->FindHorse(static_cast<Category>(category), name).match;
        EXPECT_NE(record, 0u) << name;
        return static_cast<long>(HorseRef{static_cast<Category>(category), record}.Offset());
    }

    void Build(int category, long offset, int generations)
    {
        m_doc->BuildPedigree(HorseRef::AtOffset(static_cast<Category>(category), static_cast<std::uint32_t>(offset)),
                             generations);
    }

private:
    TempFolder m_folder;
    CIniProfile m_profile;
    CConsoleMessageBox m_messages;
    std::unique_ptr<CPedigreeDoc> m_doc;
};
