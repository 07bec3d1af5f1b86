// The document: the open horse database, the pedigree of the current topic,
// the topic history and the cross list. It reads and writes the profile and
// shows its one message box through the interfaces it is given; it opens no
// dialog and knows no window.
#pragma once

#include "CrossEntry.h"
#include "Document.h"
#include "Inbreeding.h"
#include "ParentTable.h"
#include "ListBox.h"
#include "MemoryFile.h"
#include "MessageBox.h"
#include "PresentPages.h"
#include "Profile.h"
#include "RecordLayout.h"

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
    static constexpr int kMinGenerations = 2;
    static constexpr int kMaxGenerations = 7;
    static constexpr int kChartGenerations = 5;
    // m_topicCategory and history category of a trial mating's foal, a horse
    // without a record: slot 0 holds offset 0 and number 0.
    static constexpr int kTrialMating = 3;

    // Reads the directory settings (writing the defaults back) and opens the
    // three record files; shows the directory message when b0.pro is missing.
    // sampleDataDir is where an installed program keeps its sample database
    // (Windows form, UTF-8, as ToWindowsPath gives it), named by the message
    // when the data directory holds no data file at all; empty for none.
    CPedigreeDoc(IProfile& profile, IMessageBox& messages, std::string sampleDataDir = {});
    ~CPedigreeDoc() override;
    CPedigreeDoc(const CPedigreeDoc&) = delete;
    CPedigreeDoc& operator=(const CPedigreeDoc&) = delete;

    IProfile& Profile() { return m_profile; }

    // --- horse database ---
    // Offset of the record bearing number in the file of category, or 0:
    // the first record bearing it searching down from index
    // min(number, record count) - 1, answered from a table.
    long RecordOffsetIn(int category, long number);
    // Closes the record files and opens them from dataDir, without a message.
    // Both directories are paths in UTF-8, as m_dataDir and m_textDir hold them.
    void ReopenHorseFiles(const std::string& dataDir, const std::string& textDir);
    // The message that sends the user to the environment dialog when b0.pro
    // cannot be opened from the data directory, with a line naming the
    // sample database when the directory holds no data file.
    void ShowDirectoryMessage();
    std::string FormatHorseName(const std::string& name) const;
    // FormatHorseName of the size bytes at text, in place: the lists format
    // thousands of names and need no copy.
    static void FormatNameInPlace(char* text, std::size_t size);
    void FixRomanSuffix(int slot);

    // --- name lookup ---
    // What the horse-name dialog and the tool refuse in a Shift-JIS name to
    // look up: names are stored in lower case, so a capital first letter can
    // find nothing; the length counts the name in stored form
    // (ConvertTypedName), as FindTypedHorse looks it up.
    enum class LookupNameFault { none, tooLong, empty, upperCase };
    static constexpr int kMaxLookupNameBytes = static_cast<int>(record_layout::kNameFieldSize);
    static LookupNameFault CheckLookupName(std::string_view name);
    // Offset of the horse named exactly name, or 0 with the near names
    // appended to candidateList. A missing index file finds nothing.
    long FindHorse(int category, const std::string& name, IListBox& candidateList);
    // The lookup of a name as the user typed it: as it stands, and without an
    // exact match once more in stored form (ConvertTypedName). The offset of
    // the first exact match, or 0; either way the candidates of both lookups
    // are appended, the typed name's first, each horse once. foundName, when
    // given, receives the name that matched.
    long FindTypedHorse(int category, const std::string& typed, IListBox& candidateList,
                        std::string* foundName = nullptr);
    // headNumber of the index slot of a name's first byte in the index file of
    // category, or 0 when the slot is missing or fails the first-byte test.
    long ReadIndexHead(int category, unsigned char firstByte);
    static int CharClass(unsigned char byte);
    static int CompareNames(std::string_view key, std::string_view candidate);

    // --- pedigree and history ---
    // Builds generations (clamped to 2..7) generations of the record at offset
    // in the file of category and appends it to the history; a category
    // outside 0..2 builds nothing. On a file error the pedigree and the
    // history stay as they were and the exception goes on.
    void BuildPedigree(int category, long offset, int generations);
    // The same at the depth of the current pedigree.
    void BuildPedigree(int category, long offset) { BuildPedigree(category, offset, m_generations); }
    // Makes the ancestor at slot (1 and up) the topic: sires are read from the
    // stallion file, dams from the broodmare file. Throws std::out_of_range
    // for a slot the pedigree does not have.
    void MoveTopicTo(int slot);
    void ClearHistory();
    void PopHistory();
    // The view's two history commands as whole operations: a file error
    // leaves the pedigree, the history and the cross list as they were.
    // Opens a pedigree afresh: a new history and an empty cross list.
    void OpenPedigree(int category, long offset);
    // Back to the previous topic of the history; nothing with fewer than two entries.
    void StepBack();
    int HistorySize() const { return static_cast<int>(m_historyOffsets.size()); }
    const std::vector<std::uint8_t>& HistoryCategories() const { return m_historyCategories; }
    const std::vector<std::uint32_t>& HistoryOffsets() const { return m_historyOffsets; }
    const std::vector<std::string>& HistoryNames() const { return m_historyNames; }

    // The pedigree: slot 0 the topic, the parents of slot k at 2k+1 (sire)
    // and 2k+2 (dam), SlotCountFor(Generations()) slots.
    const std::vector<std::string>& SlotNames() const { return m_slotNames; }
    const std::vector<std::uint16_t>& SlotNumbers() const { return m_slotNumbers; }
    const std::vector<std::uint32_t>& SlotOffsets() const { return m_slotOffsets; }
    // 1 where a sire (dam) stands again at another sire (dam) slot.
    const std::vector<std::uint8_t>& SlotRepeated() const { return m_slotRepeated; }
    int TopicCategory() const { return m_topicCategory; }
    int Generations() const { return m_generations; }
    // The foal of a stallion (offset in b0.pro) and a broodmare (b1.pro), as
    // a topic: slot 0 "SIRE × DAM", then their pedigrees as a real foal's,
    // generations deep; appended to the history like any build. On a file
    // error the pedigree and the history stay as they were.
    void BuildTrialMating(long sireOffset, long damOffset, int generations);
    // Opens the foal's pedigree afresh, as OpenPedigree opens a horse's.
    void OpenTrialMating(long sireOffset, long damOffset, int generations = kChartGenerations);
    bool IsTrialMating() const { return m_topicCategory == kTrialMating; }
    // The stored name of a record, as the name boxes take it (no display form).
    std::string RecordName(int category, long offset);
    // 2^(generations + 1) - 1.
    static int SlotCountFor(int generations);

    // --- crosses ---
    void ComputeCrosses();
    void ClearCrosses();
    static std::string MakeCrossPattern(const std::string& sireDigits, const std::string& damDigits);
    static int GenerationOfSlot(int slot);
    static int IsSireSide(int slot);

    // --- report ---
    // Writes the report of the current pedigree (built with m_generations);
    // only append == 1 appends to "FileName". Throws CFileException when the
    // file cannot be written or "FileName" names no plain file, and
    // std::logic_error when no pedigree of that depth is there. Returns the
    // native path written (UTF-8). The cross list is empty afterwards.
    // With "COI" 1 in the profile, the topic's coefficient over the report's
    // depth and over 30 generations follows the cross list on one line.
    std::string WriteTextReport(int append);
    // line with a blank at col, text after it and a blank after the text; a
    // text that runs past the end of the line makes the line longer.
    static std::string OverlayText(const std::string& line, const std::string& text, int col);
    // The whole report sequence of the text-output dialog's OK: build the
    // record at the depth of "DataMode", write, then put the chart's topic
    // back. Returns the path written; empty (nothing written) for a category
    // outside 0..2 but kTrialMating, which reports the foal of the trial
    // mating opened last (record is not read then). If anything throws, the
    // pedigree and history are as before.
    std::string WriteReportFor(int category, long record);
    // A display number as "%4d", or the empty text for 0.
    static std::string NumberText(std::int16_t number);

    // --- inbreeding ---
    // Wright's coefficient of the horse at offset in category over
    // generations (1 to 30); a horse that is its own ancestor has none.
    CInbreeding InbreedingOf(int category, long offset, int generations,
                             CInbreeding::Method method = CInbreeding::Method::commonAncestors);
    // The display name of a horse, as a pedigree shows it.
    std::string HorseDisplayName(const HorseId& horse);
    // The coefficient of the topic of the built pedigree; remembered per
    // topic and depth until the record files are opened again.
    const CInbreeding& TopicInbreeding(int generations);
    // "近交係数 G代 12.50% / 30代 14.07%" of the topic, "―" in place of the
    // figure of a depth without a coefficient; empty before any build.
    std::string InbreedingText(int generations);

    // The topic's coefficients over generations and 30, computed off the
    // window's thread: the job reads only a copy of the parents, taken once
    // per opening of the files, and is told apart by its topic.
    struct TopicInbreedingResult {
        int category = 0;
        std::uint32_t offset = 0;
        std::uint32_t dam = 0;  // the foal's; 0 for a horse
        std::vector<std::pair<int, CInbreeding>> byGenerations;
        std::shared_ptr<const CParentTable> parents;  // the copy it was computed from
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
    std::optional<std::string> KnownInbreedingText(int generations);
    // The computation of what KnownInbreedingText lacks for the current topic.
    TopicInbreedingJob InbreedingJobForTopic(int generations);
    // Remembers a job's coefficients, unless the files were opened again
    // since it started.
    void RememberTopicInbreeding(TopicInbreedingResult result);

    // --- offspring ---
    // A record of a file: its category and its offset there.
    struct RecordRef {
        int category;
        long offset;
    };
    // The item data of an offspring list line: the category in the top four
    // bits, the record number (as 16 bits) in the low ones.
    struct OffspringItem {
        int category;
        long number;
    };
    void FindOffspring(IListBox& list);
    void ScanOffspringFile(IListBox& list, int category);
    static DWORD OffspringTag(int category, int number);
    static OffspringItem DecodeOffspringTag(DWORD tag);
    // The record an offspring list line names; offset 0 when no record bears its number.
    RecordRef OffspringRecord(DWORD tag);
    // Makes the offspring the topic; its parent stays in the history.
    void OpenOffspring(const RecordRef& offspring) { BuildPedigree(offspring.category, offspring.offset); }

    std::vector<std::unique_ptr<CCrossEntry>> m_crosses;
    // The reachable part of each record file, read whole when it is opened.
    CMemoryFile m_horseFiles[3];
    std::string m_lookupName;
    // Paths in UTF-8, the file system's encoding, never Shift-JIS: a folder
    // whose name code page 932 cannot hold works all the same.
    std::string m_dataDir;
    std::string m_textDir;
    std::string m_sampleDataDir;

private:
    // The pedigree arrays and the history, put back when an operation fails.
    struct PedigreeState {
        std::vector<std::string> slotNames;
        std::vector<std::uint16_t> slotNumbers;
        std::vector<std::uint32_t> slotOffsets;
        std::vector<std::uint8_t> slotRepeated;
        int topicCategory;
        int generations;
        int category;
        std::vector<std::uint8_t> historyCategories;
        std::vector<std::uint32_t> historyOffsets;
        std::vector<std::string> historyNames;
        std::uint32_t matingSire;
        std::uint32_t matingDam;
    };

    // Offset of the record bearing number in the file of m_category, or 0.
    long RecordOffset(long number);

    static bool IsCategory(int category) { return category >= 0 && category <= 2; }

    void ReadDirectorySettings();
    // Whether any of the six data files is in the data directory.
    bool HasDataFiles() const;
    void OpenHorseFiles();
    // Fills the tables of the file of category (m_recordIndexByNumber,
    // m_nextIndexByIndex, m_parentsByIndex) from the file as it is held.
    void IndexRecordNumbers(int category);
    // RecordOffset (in the file of m_category) of the nextByName of the
    // record at offset.
    long NextByNameOffset(long offset);

    // Field readers, answered from the bytes held. The buffer is zero-filled
    // first, so a read cut short by the end of the file leaves zeros; a
    // category outside 0..2 reads nothing but zeros. A file that is not open
    // throws CFileException.
    void ReadAt(int category, std::uint32_t position, void* buffer, std::uint32_t n);
    std::int16_t ReadInt16At(int category, std::uint32_t position);
    // nameLength (read as at most 25) and that many bytes of name: a view of
    // the bytes held, or of buffer when the file ends inside the name. Valid
    // until the files are reopened.
    std::string_view ReadNameAt(int category, std::uint32_t offset, char (&buffer)[record_layout::kNameFieldSize]);
    // The same as a string of its own.
    std::string ReadNameAt(int category, std::uint32_t offset);
    // Whole records held of the file of category (at most the 32,767 that a
    // record number can reach); 0 for a category outside 0..2.
    std::uint32_t RecordCount(int category);

    class VisitedRecords;
    class ChainPrefetch;
    // What a walk does after a record: go on to the next by name, stop with
    // this record as the match, or stop with no match.
    enum class ChainStep { Next, Found, End };
    // Follows nextByName from offset, each record once, asking onRecord(name,
    // position) at each; returns the offset of the match or 0.
    template <class OnRecord>
    long WalkNameChain(long offset, OnRecord onRecord);
    long WalkLatinKanaChain(long offset, IListBox& candidates);
    long WalkOtherChain(long offset, IListBox& candidates);

    // Fills the slot arrays from slot 0's record, or for a trial mating's
    // foal (kTrialMating) from slots 1 and 2 on, and appends the topic to the history.
    void BuildSlots(int topicCategory, long offset, int generations);
    // Rebuilds a topic of the history: a horse, or the trial mating's foal.
    void BuildTopic(int category, long offset, int generations);
    void ReadSlot(int slot, bool last);
    // The sire (b0.pro) and dam (b1.pro) offsets of a horse; 0 where unknown.
    std::pair<std::uint32_t, std::uint32_t> ParentsOf(const HorseId& horse);
    void MarkRepeatedAncestors();

    std::string TopicText() const;
    // The report's path, formed the Windows way in UTF-8.
    std::string ReportPath(int append);
    std::vector<std::string> PedigreeLines() const;
    std::vector<std::string> CrossLines();
    PedigreeState SavePedigreeState() const;
    void RestorePedigreeState(PedigreeState&& state);
    // Runs change; if it throws, the pedigree and the history are put back
    // as they were before it began, and the exception goes on.
    template <class Change>
    auto KeepStateOnFailure(Change&& change)
    {
        PedigreeState before = SavePedigreeState();
        try {
            return change();
        } catch (...) {
            RestorePedigreeState(std::move(before));
            throw;
        }
    }

    std::vector<std::string> m_slotNames;
    std::vector<std::uint16_t> m_slotNumbers;
    std::vector<std::uint32_t> m_slotOffsets;
    std::vector<std::uint8_t> m_slotRepeated;
    int m_topicCategory = 0;
    int m_generations = 5;
    std::vector<std::uint8_t> m_historyCategories;
    std::vector<std::uint32_t> m_historyOffsets;
    std::vector<std::string> m_historyNames;
    // The file that RecordOffset and the lookup read.
    int m_category = 0;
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
    std::shared_ptr<const CParentTable> ParentSnapshot();
    TopicInbreedingJob TopicOfInbreeding(int generations) const;  // the key, without the computation
    std::shared_ptr<const CParentTable> m_parentSnapshot;  // dropped when the files are opened again

    IProfile& m_profile;
    IMessageBox& m_messages;
    // By record number (1..32767), the index of the record that
    // RecordOffset answers, 0 for none (which is also index 0's offset).
    template <class T>
    using Table = std::vector<T, CPresentPagesAllocator<T>>;
    Table<std::uint16_t> m_recordIndexByNumber[3];
    // By record index, the index of the record its nextByName resolves to.
    Table<std::uint16_t> m_nextIndexByIndex[3];
    // By record index, the sire fields [0] and the dam fields [1]: the
    // offspring scan reads one of them from every record.
    Table<std::int16_t> m_parentsByIndex[3][2];
};
