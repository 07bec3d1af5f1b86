// The document: the open horse database, the pedigree of the current topic,
// the topic history and the cross list. It reads and writes the profile and
// shows its one message box through the interfaces it is given; it opens no
// dialog and knows no window.
#pragma once

#include "BinaryFile.h"
#include "CrossEntry.h"
#include "Document.h"
#include "ListBox.h"
#include "MessageBox.h"
#include "Profile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CPedigreeDoc : public CDocument {
public:
    // Reads the directory settings (writing the defaults back) and opens the
    // three record files; shows the directory message when b0.pro is missing.
    CPedigreeDoc(IProfile& profile, IMessageBox& messages);
    ~CPedigreeDoc() override;

    IProfile& Profile() { return m_profile; }

    // --- horse database ---
    long RecordOffset(long number);
    void ReopenHorseFiles(const std::string& dataDir, const std::string& textDir);
    std::string FormatHorseName(const std::string& name) const;
    void FixRomanSuffix(int slot);

    // --- name lookup ---
    long FindHorse(int category, const std::string& name, IListBox& candidateList);
    static int CharClass(unsigned char byte);
    static int CompareNames(const std::string& key, const std::string& candidate);

    // --- pedigree and history ---
    void BuildPedigree(long offset);
    void ClearHistory();
    void PopHistory();

    // --- crosses ---
    void ComputeCrosses();
    void ClearCrosses();
    static std::string MakeCrossPattern(const std::string& sireDigits, const std::string& damDigits);
    static int GenerationOfSlot(int slot);
    static int IsSireSide(int slot);

    // --- report ---
    // Writes the report of the current pedigree; throws CFileException when
    // the file cannot be written. Returns the native path written.
    std::string WriteTextReport(int append);
    static std::string OverlayText(const std::string& line, const std::string& text, int col);
    // The whole report sequence of the text-output dialog's OK.
    std::string WriteReportFor(int category, long record);

    // --- offspring ---
    void FindOffspring(IListBox& list);
    void ScanOffspringFile(IListBox& list, int category);
    static DWORD OffspringTag(int category, int number);

    // Members in the order of declaration of the original document.
    std::vector<std::string> m_slotNames;
    std::vector<std::uint16_t> m_slotNumbers;
    std::vector<std::uint32_t> m_slotOffsets;
    std::vector<std::uint8_t> m_slotRepeated;
    int m_topicCategory = 0;
    int m_generations = 5;
    std::vector<std::uint8_t> m_historyCategories;
    std::vector<std::uint32_t> m_historyOffsets;
    std::vector<std::string> m_historyNames;
    std::vector<std::unique_ptr<CCrossEntry>> m_crosses;
    CBinaryFile m_horseFiles[3];
    int m_category = 0;
    std::string m_lookupName;
    std::string m_dataDir;
    std::string m_textDir;

private:
    IProfile& m_profile;
    IMessageBox& m_messages;
};
