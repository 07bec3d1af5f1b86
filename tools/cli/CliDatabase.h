// The stud book of one subcommand, and the document over it for the
// subcommands that need one. The document runs on a profile of its own that
// lives in memory only, so the tool never writes the user's profile; it only
// reads the directories from it when none are given.
#pragma once

#include "CliArgs.h"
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

class CCliDatabase {
public:
    // dataDir and textDir are the folders given on the command line (UTF-8);
    // those not given come from the user's profile. Settings that the
    // subcommand's document reads go into a profile of its own, in memory.
    struct Settings {
        std::optional<std::string> dataDir;
        std::optional<std::string> textDir;
        std::vector<std::pair<std::string, int>> integers;      // section kEnvironSection
        std::vector<std::pair<std::string, std::string>> texts;  // section kEnvironSection, UTF-8
    };

    // Throws CUsageError when the three record files are not all there.
    explicit CCliDatabase(const Settings& settings);
    ~CCliDatabase();

    const CHorseDatabase& Database() const { return *m_database; }
    // The document over the stud book, for the subcommands that do what a
    // window's command does (reports, charts, the offspring search): on the
    // profile in memory, never the user's.
    CPedigreeDoc& Doc();
    CCollectingMessageBox& Messages() { return m_messages; }

    // How a subcommand names its horse.
    enum class Naming { numberOrOffset, numberOffsetOrName, numberOrName };
    // The horse of category that --PREFIXnumber, --PREFIXoffset or
    // --PREFIXname names, as naming offers them; prefix "" or "sire-" /
    // "dam-". A number that no record bears, or an offset outside the file,
    // is a CUsageError; a name without an exact match gives nothing, its
    // candidates printed and the miss told on standard error.
    std::optional<HorseRef> SelectHorse(const CCliArgs& args, Category category, std::string_view command,
                                        Naming naming = Naming::numberOffsetOrName, const std::string& prefix = {});
    // Looks the name up as the horse-name dialog does. Throws CUsageError for
    // a name the dialog refuses, and for an index file that cannot be opened.
    NameLookupResult FindHorse(Category category, const std::string& utf8Name) const;

private:
    // The profile the document reads, with the settings written into it.
    void WriteProfile();

    Settings m_settings;
    std::string m_textDir;
    std::unique_ptr<CIniProfile> m_profile;
    CCollectingMessageBox m_messages;
    std::shared_ptr<const CHorseDatabase> m_database;
    std::unique_ptr<CPedigreeDoc> m_doc;
};

// --category, required, 0 to 2.
Category CategoryOption(const CCliArgs& args);
// --generations, lowest to highest, default 5.
int GenerationsOption(const CCliArgs& args, int lowest, int highest = CPedigree::kMaxGenerations);
// One line per slot: SLOT<TAB>NAME<TAB>NUMBER<TAB>REPEATED.
void PrintPedigree(const CPedigree& pedigree);
// One line per cross of a pedigree: NAME<TAB>NUMBER<TAB>PERCENT<TAB>PATTERN.
void PrintCrosses(const CPedigree& pedigree);
// The line COI<TAB>G<TAB>F; a CUsageError naming the horse that is its own ancestor.
void PrintInbreeding(const CHorseDatabase& database, const CInbreeding& inbreeding, int generations);
// The lines "candidate<TAB>OFFSET<TAB>TEXT" of a lookup without an exact match.
void PrintCandidates(const CHorseDatabase& database, Category category, const NameLookupResult& result);
