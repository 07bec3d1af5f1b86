// The six data files as a damaged disk may hold them, driven through the
// document as the window drives it: lookups, opening a pedigree, topic moves,
// stepping back, the offspring scan, the cross list, reports of every depth,
// trial matings and the coefficient of inbreeding; before them the check,
// the dump and the export of the whole database.
//
// Input: six little-endian 16-bit lengths (b0.pro, b1.pro, b2.pro, a3.dat,
// a4.dat, a5.dat; 0xFFFF leaves the file out), the files' bytes in that
// order, then operations of one byte each followed by their arguments.
#include "DatabaseCheck.h"
#include "TopicAt.h"
#include "DatabaseDump.h"
#include "FileException.h"
#include "FuzzSupport.h"
#include "PedigreeDoc.h"
#include "PedigreeExport.h"
#include "Profile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileNames[6] = {"b0.pro", "b1.pro", "b2.pro", "a3.dat", "a4.dat", "a5.dat"};
constexpr std::uint16_t kNoFile = 0xFFFF;
constexpr int kMaxOperations = 48;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool AtEnd() const { return m_pos >= m_size; }
    std::uint8_t Byte() { return AtEnd() ? 0 : m_data[m_pos++]; }
    std::uint16_t Word()
    {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | Byte() << 8);
    }
    std::string Bytes(std::size_t n)
    {
        n = std::min(n, m_size - std::min(m_pos, m_size));
        std::string out(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// One operation as the view or a dialog runs it; a file error leaves the
// handler as CFileException, which the window shows and survives.
void RunOperation(CPedigreeDoc& doc, IProfile& profile, Input& in)
{
    switch (in.Byte() % 10) {
    case 0: {  // a name as the dialog takes it, or as stored: the exact match, else the first candidate
        const int byte = in.Byte();
        const auto category = static_cast<Category>(byte % 3);
        const std::string name = in.Bytes(in.Byte() % 32);
        const NameLookupResult found =
            (byte & 0x80) != 0 ? doc.FindTypedHorse(category, name) : doc.FindHorse(category, name);
        std::uint32_t record = found.match;
        if (record == 0 && !found.nearNames.empty())
            record = found.nearNames.front().record;
        doc.OpenPedigree(HorseRef{category, record});
        break;
    }
    case 1: {  // a pedigree opened at any record, as the tool's --offset does
        const int category = in.Byte() % 3;
        doc.OpenPedigree(HorseAt(category, static_cast<long>(in.Word()) * 40));
        break;
    }
    case 2: {  // topic move to a chart slot
        const int slot = 1 + in.Byte() % 62;
        if (doc.HistorySize() > 0 && static_cast<std::size_t>(slot) < doc.SlotOffsets().size())
            doc.MoveTopicTo(slot);
        break;
    }
    case 3:
        doc.StepBack();
        break;
    case 4: {  // the offspring search and its list's first entry
        profile.WriteInt("Environ.", "JrMode", in.Byte() % 8);
        const std::vector<CPedigreeDoc::OffspringLine> offspring = doc.FindOffspring();
        if (offspring.empty())
            break;
        doc.MoveTopicToHorse(offspring.front().horse);
        break;
    }
    case 5: {  // a report of the topic at any depth, replaced or appended, with or without its coefficient
        profile.WriteInt("Environ.", "DataMode", in.Byte() % 6);
        const int flags = in.Byte();
        profile.WriteInt("Environ.", "Append", flags % 2);
        profile.WriteInt("Environ.", "COI", flags / 2 % 2);
        if (doc.HistorySize() == 0)
            break;
        doc.WriteReportFor(doc.History().back().topic);
        break;
    }
    case 6:
        if (doc.HistorySize() > 0)
            FUZZ_CHECK(doc.Crosses().size() < doc.SlotNames().size());
        break;
    case 7: {
        const int category = in.Byte() % 3;
        doc.Database().ReadIndexHead(static_cast<Category>(category), in.Byte());
        break;
    }
    case 8: {  // the trial mating of a stallion and a broodmare, and its coefficient
        const long sire = static_cast<long>(in.Word()) * 40;
        const long dam = static_cast<long>(in.Word()) * 40;
        doc.OpenTrialMating(MatingAt(sire, dam), CPedigreeDoc::kMinGenerations + in.Byte() % 6);
        doc.InbreedingText(CPedigreeDoc::kChartGenerations);
        break;
    }
    case 9: {  // the coefficient of any record over 1 to 30 generations, by any method
        const int category = in.Byte() % 3;
        const long offset = static_cast<long>(in.Word()) * 40;
        const int generations = 1 + in.Byte() % 30;
        constexpr CInbreeding::Method kMethods[] = {CInbreeding::Method::commonAncestors,
                                                    CInbreeding::Method::everyAncestor, CInbreeding::Method::pairwise};
        doc.InbreedingOf(HorseAt(category, offset), generations, kMethods[in.Byte() % 3]);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& dir = FuzzFolder::Path();
    const fs::path dat = dir / "dat";
    const fs::path text = dir / "text";
    std::error_code ec;
    fs::remove_all(text, ec);
    fs::create_directories(dat);
    fs::create_directories(text);

    Input in(data, size);
    std::uint16_t lengths[6];
    for (std::uint16_t& length : lengths)
        length = in.Word();
    for (int i = 0; i < 6; ++i) {
        fs::remove(dat / kFileNames[i], ec);
        if (lengths[i] != kNoFile)
            PutFile(dat / kFileNames[i], in.Bytes(lengths[i]));
    }

    PutFile(dir / "ZENKORA.INI", "[Environ.]\nDir=" + dat.string() + "\nTxtDir=" + text.string() + "\n");
    CIniProfile profile(dir / "ZENKORA.INI");
    SilentMessageBox messages;
    CPedigreeDoc doc(profile, messages);
    // The whole-book passes first: the check, the dump and the export of
    // every horse read every record, and must end on any damage.
    try {
        CheckDatabase(doc.Database());
        DumpDatabase(doc.Database());
        ExportPedigree(doc.Database(), ExportFormat::csv);
    } catch (const CFileException&) {
    }
    for (int n = 0; n < kMaxOperations && !in.AtEnd(); ++n) {
        try {
            RunOperation(doc, profile, in);
        } catch (const CFileException&) {
        }
    }
    return 0;
}
