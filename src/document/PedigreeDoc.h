// The user's document: the topic (a horse or a trial mating's foal) and its
// history, over the read-only stud book it opens from the data directory of
// the profile, and the report of a topic written with the profile's settings.
// It reads and writes the profile and shows its message boxes through the
// interface it is given; it opens no dialog and knows no window. The views
// are told when the topic changes and when the stud book under it does.
#pragma once

#include "CrossEntry.h"
#include "Document.h"
#include "HorseDatabase.h"
#include "Inbreeding.h"
#include "MessageBox.h"
#include "Pedigree.h"
#include "Profile.h"
#include "Topic.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CKinshipEngine;

class CPedigreeDoc : public CDocument {
public:
    static constexpr int kMinGenerations = CPedigree::kMinGenerations;
    static constexpr int kMaxGenerations = CPedigree::kMaxGenerations;
    static constexpr int kChartGenerations = 5;

    // Reads the directory settings (writing the defaults back) and opens the
    // database; shows the directory message when b0.pro is missing.
    // sampleDataDir is where an installed program keeps its sample database
    // (Windows form, UTF-8, as ToWindowsPath gives it), named by the message
    // when the data directory holds no data file at all; empty for none.
    CPedigreeDoc(IProfile& profile, IMessageBox& messages, std::string sampleDataDir = {});
    // Over a stud book opened already, its reports going to textDir (UTF-8):
    // the directory settings of the profile are neither read nor written,
    // and no directory message is shown.
    CPedigreeDoc(IProfile& profile, IMessageBox& messages, std::shared_ptr<const CHorseDatabase> database,
                 std::string textDir);
    ~CPedigreeDoc() override;
    CPedigreeDoc(const CPedigreeDoc&) = delete;
    CPedigreeDoc& operator=(const CPedigreeDoc&) = delete;

    IProfile& Profile() { return m_profile; }
    const CHorseDatabase& Database() const { return *m_database; }
    // The same files, kept for work that runs off the window's thread while
    // a reopening may replace them.
    std::shared_ptr<const CHorseDatabase> SharedDatabase() const { return m_database; }
    // Paths in UTF-8, the file system's encoding, never Shift-JIS: a folder
    // whose name code page 932 cannot hold works all the same.
    const std::string& DataDir() const { return m_database->DataDir(); }
    const std::string& TextDir() const { return m_textDir; }
    // The kinship engine of the open database (F of every stallion and
    // broodmare, kept once computed), made at the first call; any thread may
    // ask. It keeps the files it was made from, whatever reopens meanwhile.
    // Throws CFileException when b0.pro or b1.pro is not open.
    std::shared_ptr<const CKinshipEngine> KinshipEngine() const;

    // --- horse database ---
    // The horse bearing number in the file of category; nothing when no
    // record bears it.
    std::optional<HorseRef> HorseNumbered(Category category, long number) const;
    // Opens the database afresh from dataDir, without a message. Both
    // directories are paths in UTF-8. When the stud book is another than
    // before (another folder, or the same folder whose files changed), the
    // pedigree and the history of the old files go and every view is told
    // (OnStudBookChanged); otherwise the topic stays.
    void ReopenHorseFiles(const std::string& dataDir, const std::string& textDir);
    // The message that sends the user to the environment dialog when b0.pro
    // cannot be opened from the data directory, with a line naming the
    // sample database when the directory holds no data file.
    void ShowDirectoryMessage();
    // The stored name of a record, as the name boxes take it (no display form).
    std::string RecordName(HorseRef horse) const;

    // --- name lookup ---
    // The horse named exactly name (stored form), or the near names. A
    // missing index file finds nothing.
    NameLookupResult FindHorse(Category category, const std::string& name) const;
    // The lookup of a name as the user typed it (CHorseDatabase::FindTypedHorse).
    NameLookupResult FindTypedHorse(Category category, const std::string& typed) const;

    // --- pedigree and history ---
    // Builds generations (clamped to 2..7) generations of horse and appends
    // it to the history. On a file error the pedigree and the history stay as
    // they were and the exception goes on.
    void BuildPedigree(HorseRef horse, int generations);
    // The same at the depth of the current pedigree.
    void BuildPedigree(HorseRef horse) { BuildPedigree(horse, Generations()); }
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
    void OpenPedigree(HorseRef horse, int generations = kChartGenerations);
    // Back to the previous topic of the history; nothing with fewer than two entries.
    void StepBack();
    // Makes any horse the topic at the current depth, as a move to an
    // ancestor does (an offspring, a horse of a line or a list); the topic
    // before it stays in the history.
    void MoveTopicToHorse(const HorseRef& horse);
    int HistorySize() const { return static_cast<int>(m_history.size()); }
    const std::vector<HistoryEntry>& History() const { return m_history; }

    // The current pedigree: slot 0 the topic, the parents of slot k at 2k+1
    // (sire) and 2k+2 (dam), SlotCountFor(Generations()) slots.
    const CPedigree& Pedigree() const { return m_pedigree; }
    const std::vector<std::string>& SlotNames() const { return m_pedigree.names; }
    const std::vector<std::uint16_t>& SlotNumbers() const { return m_pedigree.numbers; }
    const std::vector<std::uint32_t>& SlotOffsets() const { return m_pedigree.offsets; }
    const std::vector<std::uint8_t>& SlotRepeated() const { return m_pedigree.repeated; }
    // The topic of the current pedigree; nothing before any build.
    const std::optional<Topic>& CurrentTopic() const { return m_topic; }
    // The topic when it is a horse of the stud book.
    std::optional<HorseRef> TopicHorse() const { return m_topic ? HorseOf(*m_topic) : std::nullopt; }
    // The depth of the current pedigree; 5 before any.
    int Generations() const { return m_pedigree.empty() ? kChartGenerations : m_pedigree.generations; }
    // The foal of a stallion and a broodmare, as a topic: slot 0
    // "SIRE × DAM", then their pedigrees as a real foal's, generations deep;
    // appended to the history like any build. On a file error the pedigree
    // and the history stay as they were.
    void BuildTrialMating(const TrialMating& mating, int generations);
    // Opens the foal's pedigree afresh, as OpenPedigree opens a horse's.
    void OpenTrialMating(const TrialMating& mating, int generations = kChartGenerations);
    // The foal as a topic move: what was shown before stays in the history,
    // and a step back to this entry shows this mating again.
    void MoveTopicToTrialMating(const TrialMating& mating);
    bool IsTrialMating() const { return m_topic && std::holds_alternative<TrialMating>(*m_topic); }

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
    // The whole report sequence of the text-output dialog's OK: build the
    // topic at the depth of "DataMode", write, then put the chart's topic
    // back. Returns the path written; empty when nothing was written. If
    // anything throws, the pedigree and history are as before.
    std::string WriteReportFor(const Topic& topic, const ReplaceOtherReport& mayReplace = {});
    // A display number as "%4d", or the empty text for 0.
    static std::string NumberText(std::int16_t number);

    // --- inbreeding ---
    // Wright's coefficient of the horse at offset in category over
    // generations (1 to 30); a horse that is its own ancestor has none.
    CInbreeding InbreedingOf(HorseRef horse, int generations,
                             CInbreeding::Method method = CInbreeding::Method::commonAncestors) const;
    // The display name of a horse, as a pedigree shows it.
    std::string HorseDisplayName(const HorseRef& horse) const;
    // The coefficient of the topic of the built pedigree; remembered per
    // topic and depth until the record files are opened again.
    const CInbreeding& TopicInbreeding(int generations);
    // "近交係数 G代 12.50% / 30代 14.07%" of the topic, "―" in place of the
    // figure of a depth without a coefficient; empty before any build.
    std::string InbreedingText(int generations);

    // The topic's figures, each computed off the window's thread: a job reads
    // the parents from the database (whose reads are thread-safe), which it
    // keeps open until it is done, and is told apart by its topic and depth.
    struct TopicInbreedingResult {
        Topic topic;
        std::vector<std::pair<int, CInbreeding>> byGenerations;
        std::shared_ptr<const CHorseDatabase> database;  // the files it was computed from
        // A foal's F over every generation; the inner one empty where a horse
        // is its own ancestor.
        std::optional<std::optional<double>> allGenerations;
    };
    struct TopicInbreedingJob {
        Topic topic;
        int generations = 0;
        std::function<TopicInbreedingResult()> run;  // on any thread
        bool SameAs(const TopicInbreedingJob& other) const
        {
            return topic == other.topic && generations == other.generations;
        }
    };
    // What the status pane shows: InbreedingText, and for a trial mating's
    // foal " / 全代 14.07%" after it, the figure over every generation as the
    // planner ranks by it (which on overlapping generations differs from
    // 30代); nothing while one is still to be computed.
    std::optional<std::string> KnownInbreedingText(int generations) const;
    // While some figures are still computed: those known and "計算中" for the
    // others ("... / 30代 計算中", "... / 全代 計算中"); nothing while the
    // figure over generations is computed too.
    std::optional<std::string> InbreedingTextSoFar(int generations) const;
    // Whether the topic's coefficient over generations is remembered.
    bool KnowsTopicInbreeding(int generations) const;
    // The computation of the topic's coefficient over generations alone.
    TopicInbreedingJob InbreedingJobForTopic(int generations) const;
    // A foal's 全代, once its figures over generations and 30 are known (it
    // is the longer one on a deep book); no job for a horse, or while those
    // are computed, or once it is known. Its key's generations are 0.
    TopicInbreedingJob AllGenerationsJobForTopic(int generations) const;
    // Remembers a job's coefficients, unless the files were opened again
    // since it started.
    void RememberTopicInbreeding(TopicInbreedingResult result);

    // --- offspring ---
    // A line of the offspring search: " NAME" in display form, and the
    // record the line opens, which its number resolves to (record 0 when no
    // record bears the number).
    struct OffspringLine {
        std::array<char, record_layout::kNameFieldSize + 1> buffer;
        std::uint8_t length = 0;
        std::uint16_t number = 0;  // of the offspring's record, as its line names it
        HorseRef horse;
        std::string_view Text() const { return {buffer.data(), length}; }
    };
    // The topic's offspring in the files that "JrMode" chooses, in the order
    // the offspring search lists them; none unless the topic is a stallion
    // or a broodmare.
    std::vector<OffspringLine> FindOffspring() const;
    std::vector<OffspringLine> OffspringIn(Category file) const;

private:
    void ReadDirectorySettings();
    // Sets the current pedigree and appends its topic to the history.
    void SetTopic(Topic topic, CPedigree pedigree);
    // Builds a topic: a horse, or a trial mating's foal.
    void BuildTopic(const Topic& topic, int generations);
    // Forgets the pedigree, the history and the coefficients of the files
    // that were open before.
    void ForgetTopics();

    // The report's path of pedigree, formed the Windows way in UTF-8.
    std::string ReportPath(const CPedigree& pedigree, int append) const;
    // Writes the report of topic, whose pedigree is given; the path written.
    std::string WriteReport(const Topic& topic, const CPedigree& pedigree, int append,
                            const ReplaceOtherReport& mayReplace);
    // InbreedingText of any topic.
    std::string InbreedingTextOf(const Topic& topic, int generations);

    // The pedigree and the history, put back when an operation fails.
    struct TopicState {
        CPedigree pedigree;
        std::optional<Topic> topic;
        std::vector<HistoryEntry> history;
    };
    TopicState SaveTopicState() const;
    void RestoreTopicState(TopicState&& state);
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
    std::optional<Topic> m_topic;
    std::vector<HistoryEntry> m_history;

    struct RememberedInbreeding {
        Topic topic;
        int generations;
        CInbreeding inbreeding;
    };
    std::vector<RememberedInbreeding> m_inbreedingMemo;
    struct RememberedAllGenerations {
        TrialMating mating;
        std::optional<double> inbreeding;
    };
    std::vector<RememberedAllGenerations> m_allGenerationsMemo;  // of trial matings' foals
    const RememberedAllGenerations* RememberedAllGenerationsOf(const TrialMating& mating) const;
    std::optional<std::string> KnownCoefficientsText(int generations) const;
    // A foal's 全代 as the pane shows it, "計算中" while it is computed.
    std::string AllGenerationsFigure() const;
    const CInbreeding* RememberedInbreedingOf(const Topic& topic, int generations) const;
    void Remember(const Topic& topic, int generations, CInbreeding inbreeding);
    const CInbreeding& InbreedingOfRemembered(const Topic& topic, int generations);
    // atMost null: the 30-generation figure is still being computed.
    std::string InbreedingTextOf(const CInbreeding& atGenerations, const CInbreeding* atMost, int generations) const;
    TopicInbreedingJob TopicOfInbreeding(int generations) const;  // the key, without the computation

    IProfile& m_profile;
    IMessageBox& m_messages;
    std::string m_textDir;
    std::string m_sampleDataDir;
    // Shared with a computation of the coefficient that outlives a reopening.
    std::shared_ptr<const CHorseDatabase> m_database;
    mutable std::mutex m_kinshipMutex;
    mutable std::shared_ptr<const CKinshipEngine> m_kinship;  // of m_database, or none yet
};
