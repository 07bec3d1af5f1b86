// The document of one subcommand over a database. It runs on a profile of its
// own that lives in memory only, so the tool never writes the
// user's profile; it only reads the directories from it when none are given.
#pragma once

#include "CliArgs.h"
#include "ListBox.h"
#include "MessageBox.h"
#include "PedigreeDoc.h"
#include "Profile.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Keeps the document's message boxes for the tool to print as one line.
class CCollectingMessageBox : public IMessageBox {
public:
    int MessageBox(std::string_view text, std::string_view caption, UINT type) override;
    void MessageBeep(UINT) override {}

    // The messages so far in UTF-8, line breaks turned into blanks; then forgets them.
    std::vector<std::string> TakeMessages();

private:
    std::vector<std::string> m_messages;
};

class CTemporaryProfile {
public:
    CTemporaryProfile();
    ~CTemporaryProfile();
    CTemporaryProfile(const CTemporaryProfile&) = delete;
    CTemporaryProfile& operator=(const CTemporaryProfile&) = delete;

    CIniProfile& Profile() { return *m_profile; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<CIniProfile> m_profile;
};

class CCliDatabase {
public:
    // dataDir and textDir are the folders given on the command line (UTF-8);
    // those not given come from the user's profile. Settings that the
    // subcommand needs go into the private profile before construction.
    struct Settings {
        std::optional<std::string> dataDir;
        std::optional<std::string> textDir;
        std::vector<std::pair<std::string, int>> integers;      // section kEnvironSection
        std::vector<std::pair<std::string, std::string>> texts;  // section kEnvironSection, UTF-8
    };

    // Throws CUsageError when the three record files are not all there.
    explicit CCliDatabase(const Settings& settings);

    CPedigreeDoc& Doc() { return *m_doc; }
    CCollectingMessageBox& Messages() { return m_messages; }

    // How a subcommand names its horse.
    enum class Naming { numberOrOffset, numberOffsetOrName, numberOrName };
    // The record offset of the horse of category that --PREFIXnumber,
    // --PREFIXoffset or --PREFIXname names, as naming offers them; prefix ""
    // or "sire-" / "dam-". A number that no record bears, or an offset outside
    // the file, is a CUsageError; a name without an exact match gives
    // nothing, its candidates printed and the miss told on standard error.
    std::optional<long> SelectHorse(const CCliArgs& args, int category, std::string_view command,
                                    Naming naming = Naming::numberOffsetOrName, const std::string& prefix = {});
    // Builds the pedigree of the horse that --number, --offset or --name
    // names; nothing (the candidates printed, as SelectHorse does) for a name
    // without an exact match.
    CPedigreeDoc* BuildSelected(const CCliArgs& args, int category, int generations, std::string_view command);
    // Looks the name up as the horse-name dialog does; the offset found, or 0
    // with the candidates in list. Throws CUsageError for a name the dialog refuses.
    long FindHorse(int category, const std::string& utf8Name, CItemList& list);

private:
    CTemporaryProfile m_profileFile;
    CCollectingMessageBox m_messages;
    std::unique_ptr<CPedigreeDoc> m_doc;
};

// --category, required, 0 to 2.
int CategoryOption(const CCliArgs& args);
// --generations, lowest to highest, default 5.
int GenerationsOption(const CCliArgs& args, int lowest, int highest = CPedigree::kMaxGenerations);
// One line per slot: SLOT<TAB>NAME<TAB>NUMBER<TAB>REPEATED.
void PrintPedigree(const CPedigree& pedigree);
void PrintPedigree(const CPedigreeDoc& doc);
// One line per cross of the built pedigree: NAME<TAB>NUMBER<TAB>PERCENT<TAB>PATTERN.
void PrintCrosses(const CPedigreeDoc& doc);
// The line COI<TAB>G<TAB>F; a CUsageError naming the horse that is its own ancestor.
void PrintInbreeding(CPedigreeDoc& doc, const CInbreeding& inbreeding, int generations);
// The lines "candidate<TAB>OFFSET<TAB>TEXT" of a lookup without an exact match.
void PrintCandidates(const CItemList& list);
