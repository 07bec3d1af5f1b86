// The user's document: the topic, its history, the remembered trial mating
// and the report, over the read-only stud book it opens from the data
// directory of the profile. It reads and writes the profile and shows its
// message boxes through the interface it is given; it opens no dialog and
// knows no window.
#pragma once

#include "CrossEntry.h"
#include "Document.h"
#include "HorseDatabase.h"
#include "Inbreeding.h"
#include "ListBox.h"
#include "MessageBox.h"
#include "Pedigree.h"
#include "Profile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPedigreeDoc : public CDocument {
public:
    static constexpr int kMinGenerations = CPedigree::kMinGenerations;
    static constexpr int kMaxGenerations = CPedigree::kMaxGenerations;
    static constexpr int kChartGenerations = 5;
    // m_topicCategory and history category of a trial mating's foal, a horse
    // without a record: slot 0 holds offset 0 and number 0.
    static constexpr int kTrialMating = 3;

    // Reads the directory settings (writing the defaults back) and opens the
    // database; shows the directory message when b0.pro is missing.
    // sampleDataDir is where an installed program keeps its sample database
    // (Windows form, UTF-8, as ToWindowsPath gives it), named by the message
    // when the data directory holds no data file at all; empty for none.
    CPedigreeDoc(IProfile& profile, IMessageBox& messages, std::string sampleDataDir = {});
    ~CPedigreeDoc() override;
    CPedigreeDoc(const CPedigreeDoc&) = delete;
    CPedigreeDoc& operator=(const CPedigreeDoc&) = delete;

    IProfile& Profile() { return m_profile; }
    const CHorseDatabase& Database() const { return *m_database; }
    // Paths in UTF-8, the file system's encoding, never Shift-JIS: a folder
    // whose name code page 932 cannot hold works all the same.
    const std::string& DataDir() const { return m_database->DataDir(); }
    const std::string& TextDir() const { return m_textDir; }

    // --- horse database ---
    // Offset of the record bearing number in the file of category, or 0.
    long RecordOffsetIn(int category, long number) const;
    // Opens the database afresh from dataDir, without a message. Both
    // directories are paths in UTF-8.
    void ReopenHorseFiles(const std::string& dataDir, const std::string& textDir);
    // The message that sends the user to the environment dialog when b0.pro
    // cannot be opened from the data directory, with a line naming the
    // sample database when the directory holds no data file.
    void ShowDirectoryMessage();
    // The stored name of a record, as the name boxes take it (no display form).
    std::string RecordName(int category, long offset) const;

    // --- name lookup ---
    // Offset of the horse named exactly name, or 0 with the near names
    // appended to candidateList. A missing index file finds nothing.
    long FindHorse(int category, const std::string& name, IListBox& candidateList) const;
    // The lookup of a name as the user typed it (CHorseDatabase::FindTypedHorse),
    // its near names appended to candidateList. foundName, when given,
    // receives the name that matched.
    long FindTypedHorse(int category, const std::string& typed, IListBox& candidateList,
                        std::string* foundName = nullptr) const;

    // --- pedigree and history ---
    // Builds generations (clamped to 2..7) generations of the record at offset
    // in the file of category and appends it to the history; a category
    // outside 0..2 builds nothing. On a file error the pedigree and the
    // history stay as they were and the exception goes on.
    void BuildPedigree(int category, long offset, int generations);
    // The same at the depth of the current pedigree.
    void BuildPedigree(int category, long offset) { BuildPedigree(category, offset, Generations()); }
    // Makes the ancestor at slot (1 and up) the topic: sires are read from the
    // stallion file, dams from the broodmare file. Throws std::out_of_range
    // for a slot the pedigree does not have.
    void MoveTopicTo(int slot);
    void ClearHistory();
    void PopHistory();
    // The view's topic commands as whole operations: a file error leaves
    // the pedigree and the history as they were; otherwise the views are
    // told (UpdateAllViews).
    // Opens a pedigree afresh with a new history, generations deep.
    void OpenPedigree(int category, long offset, int generations = kChartGenerations);
    // Back to the previous topic of the history; nothing with fewer than two entries.
    void StepBack();
    // Makes any horse the topic at the current depth, as a move to an
    // ancestor does (an offspring, a horse of a line or a list); the topic
    // before it stays in the history.
    void MoveTopicToHorse(const HorseRef& horse);
    int HistorySize() const { return static_cast<int>(m_historyOffsets.size()); }
    const std::vector<std::uint8_t>& HistoryCategories() const { return m_historyCategories; }
    const std::vector<std::uint32_t>& HistoryOffsets() const { return m_historyOffsets; }
    const std::vector<std::string>& HistoryNames() const { return m_historyNames; }

    // The current pedigree: slot 0 the topic, the parents of slot k at 2k+1
    // (sire) and 2k+2 (dam), SlotCountFor(Generations()) slots.
    const CPedigree& Pedigree() const { return m_pedigree; }
    const std::vector<std::string>& SlotNames() const { return m_pedigree.names; }
    const std::vector<std::uint16_t>& SlotNumbers() const { return m_pedigree.numbers; }
    const std::vector<std::uint32_t>& SlotOffsets() const { return m_pedigree.offsets; }
    const std::vector<std::uint8_t>& SlotRepeated() const { return m_pedigree.repeated; }
    int TopicCategory() const { return m_topicCategory; }
    // The depth of the current pedigree; 5 before any.
    int Generations() const { return m_pedigree.empty() ? kChartGenerations : m_pedigree.generations; }
    // The foal of a stallion (offset in b0.pro) and a broodmare (b1.pro), as
    // a topic: slot 0 "SIRE × DAM", then their pedigrees as a real foal's,
    // generations deep; appended to the history like any build. On a file
    // error the pedigree and the history stay as they were.
    void BuildTrialMating(long sireOffset, long damOffset, int generations);
    // Opens the foal's pedigree afresh, as OpenPedigree opens a horse's.
    void OpenTrialMating(long sireOffset, long damOffset, int generations = kChartGenerations);
    bool IsTrialMating() const { return m_topicCategory == kTrialMating; }
    // The parents of the trial mating opened last, as offsets; 0 before any.
    std::uint32_t MatingSire() const { return m_matingSire; }
    std::uint32_t MatingDam() const { return m_matingDam; }

    // The crosses of the current pedigree, as the cross panel and the report
    // list them; computed when first asked after the pedigree changed.
    const std::vector<CCrossEntry>& Crosses() const;

    // --- report ---
    // Writes the report of the current pedigree; only append == 1 appends to
    // "FileName". Throws CFileException when the file cannot be written or
    // "FileName" names no plain file, and std::logic_error when no pedigree
    // of a report's depth is there. Returns the native path written (UTF-8).
    // With "COI" 1 in the profile, the topic's coefficient over the report's
    // depth and over 30 generations follows the cross list on one line.
    // A report file that holds another horse's report (its header line names
    // another horse) is replaced only when mayReplace, given the native path
    // and that horse's text (UTF-8), says so; without mayReplace the user is
    // asked. Declined, nothing is written and the result is empty.
    using ReplaceOtherReport = std::function<bool(const std::string& path, const std::string& horse)>;
    std::string WriteTextReport(int append, const ReplaceOtherReport& mayReplace = {});
    // line with a blank at col, text after it and a blank after the text; a
    // text that runs past the end of the line makes the line longer.
    static std::string OverlayText(const std::string& line, const std::string& text, int col);
    // The whole report sequence of the text-output dialog's OK: build the
    // record at the depth of "DataMode", write, then put the chart's topic
    // back. Returns the path written; empty (nothing written) for a category
    // outside 0..2 but kTrialMating, which reports the foal of the trial
    // mating opened last (record is not read then). If anything throws, the
    // pedigree and history are as before.
    std::string WriteReportFor(int category, long record, const ReplaceOtherReport& mayReplace = {});
    // The path of the last report that WriteReportFor wrote, then forgets it:
    // empty when none was written since.
    std::string TakeWrittenReport() { return std::exchange(m_writtenReport, {}); }
    // A display number as "%4d", or the empty text for 0.
    static std::string NumberText(std::int16_t number);

    // --- inbreeding ---
    // Wright's coefficient of the horse at offset in category over
    // generations (1 to 30); a horse that is its own ancestor has none.
    CInbreeding InbreedingOf(int category, long offset, int generations,
                             CInbreeding::Method method = CInbreeding::Method::commonAncestors) const;
    // The display name of a horse, as a pedigree shows it.
    std::string HorseDisplayName(const HorseRef& horse) const;
    // The coefficient of the topic of the built pedigree; remembered per
    // topic and depth until the record files are opened again.
    const CInbreeding& TopicInbreeding(int generations);
    // "近交係数 G代 12.50% / 30代 14.07%" of the topic, "―" in place of the
    // figure of a depth without a coefficient; empty before any build.
    std::string InbreedingText(int generations);

    // The topic's coefficients over generations and 30, computed off the
    // window's thread: the job reads the parents from the database (whose
    // reads are thread-safe), which it keeps open until it is done, and is
    // told apart by its topic.
    struct TopicInbreedingResult {
        int category = 0;
        std::uint32_t offset = 0;
        std::uint32_t dam = 0;  // the foal's; 0 for a horse
        std::vector<std::pair<int, CInbreeding>> byGenerations;
        std::shared_ptr<const CHorseDatabase> database;  // the files it was computed from
    };
    struct TopicInbreedingJob {
        int category = 0;
        std::uint32_t offset = 0;
        std::uint32_t dam = 0;
        int generations = 0;
        std::function<TopicInbreedingResult()> run;  // on any thread
        bool SameAs(const TopicInbreedingJob& other) const
        {
            return category == other.category && offset == other.offset && dam == other.dam &&
                   generations == other.generations;
        }
    };
    // InbreedingText when both coefficients are remembered; nothing while one
    // is still to be computed.
    std::optional<std::string> KnownInbreedingText(int generations) const;
    // The computation of what KnownInbreedingText lacks for the current topic.
    TopicInbreedingJob InbreedingJobForTopic(int generations) const;
    // Remembers a job's coefficients, unless the files were opened again
    // since it started.
    void RememberTopicInbreeding(TopicInbreedingResult result);

    // --- offspring ---
    // Appends the topic's offspring to list, as the offspring search shows
    // them: " NAME" in display form, the files that "JrMode" chooses.
    void FindOffspring(IListBox& list) const;
    void ScanOffspringFile(IListBox& list, int category) const;
    // The item data of an offspring list line: the category in the top four
    // bits, the record number (as 16 bits) in the low ones.
    static DWORD OffspringTag(int category, int number);
    // The record an offspring list line names; record 0 when no record bears its number.
    HorseRef OffspringRecord(DWORD tag) const;

private:
    static bool IsCategory(int category) { return CategoryFromInt(category).has_value(); }

    void ReadDirectorySettings();
    // Sets the current pedigree and appends its topic to the history.
    void SetTopic(int topicCategory, CPedigree pedigree);
    // Rebuilds a topic of the history: a horse, or the trial mating's foal.
    void BuildTopic(int category, long offset, int generations);

    std::string TopicText() const;
    // The report's path, formed the Windows way in UTF-8.
    std::string ReportPath(int append);
    std::vector<std::string> PedigreeLines() const;
    std::vector<std::string> CrossLines() const;

    // The pedigree and the history, put back when an operation fails.
    struct TopicState {
        CPedigree pedigree;
        int topicCategory;
        std::vector<std::uint8_t> historyCategories;
        std::vector<std::uint32_t> historyOffsets;
        std::vector<std::string> historyNames;
        std::uint32_t matingSire;
        std::uint32_t matingDam;
    };
    TopicState SaveTopicState() const;
    void RestoreTopicState(TopicState&& state);
    std::string m_writtenReport;
    bool MayReplaceReport(const std::string& path, const std::string& header, const ReplaceOtherReport& mayReplace);
    // Runs change; if it throws, the pedigree and the history are put back
    // as they were before it began, and the exception goes on.
    template <class Change>
    auto KeepStateOnFailure(Change&& change)
    {
        TopicState before = SaveTopicState();
        try {
            return change();
        } catch (...) {
            RestoreTopicState(std::move(before));
            throw;
        }
    }

    CPedigree m_pedigree;
    mutable std::optional<std::vector<CCrossEntry>> m_crosses;
    int m_topicCategory = 0;
    std::vector<std::uint8_t> m_historyCategories;
    std::vector<std::uint32_t> m_historyOffsets;
    std::vector<std::string> m_historyNames;
    // The parents of the foal of the last trial mating, which history entries
    // of category kTrialMating stand for.
    std::uint32_t m_matingSire = 0;
    std::uint32_t m_matingDam = 0;

    struct RememberedInbreeding {
        int category;
        std::uint32_t offset;
        std::uint32_t dam;  // the foal's; 0 for a horse
        int generations;
        CInbreeding inbreeding;
    };
    std::vector<RememberedInbreeding> m_inbreedingMemo;
    const CInbreeding* RememberedInbreedingOf(int category, std::uint32_t offset, std::uint32_t dam, int generations) const;
    void Remember(int category, std::uint32_t offset, std::uint32_t dam, int generations, CInbreeding inbreeding);
    std::string InbreedingTextOf(const CInbreeding& atGenerations, const CInbreeding& atMost, int generations) const;
    TopicInbreedingJob TopicOfInbreeding(int generations) const;  // the key, without the computation

    IProfile& m_profile;
    IMessageBox& m_messages;
    std::string m_textDir;
    std::string m_sampleDataDir;
    // Shared with a computation of the coefficient that outlives a reopening.
    std::shared_ptr<const CHorseDatabase> m_database;
};
