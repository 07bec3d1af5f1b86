/*
 * Opens the stud book for one run of a subcommand, finds the horse its options name and prints
 * results as tab-separated UTF-8 lines. The constructor settles the folders and opens the record
 * files; the document and its profile in memory come later, on the first call of Doc(), unless
 * settings force the profile earlier. Names and text settings are turned from UTF-8 into Shift-JIS
 * on the way in, stored names back into UTF-8 on the way out. Bad input leaves as a CUsageError,
 * while a name without an exact match is an ordinary empty result.
 */
#include "CliDatabase.h"

#include "Crosses.h"
#include "FileException.h"
#include "HorseName.h"
#include "ProfileKeys.h"
#include "RecordLayout.h"
#include "ShiftJis.h"
#include "TypedName.h"
#include "WholeFile.h"
#include "WinPath.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <iostream>

namespace fs = std::filesystem;

namespace {

// SelectHorse's message about --offset spells this size out as 40, so the two have to change
// together.
constexpr long kRecordSize = record_layout::kRecordSize;

std::string ToSjis(const std::string& utf8, const char* what)
{
    // Nothing is replaced or dropped: one character without a Shift-JIS form refuses the whole
    // text. The parameter what opens the message, as in: the name "X" cannot be written in
    // Shift-JIS.
    std::optional<std::string> sjis = Utf8ToSjis(utf8);
    if (!sjis)
        throw CUsageError(std::string(what) + " \"" + utf8 + "\" cannot be written in Shift-JIS");
    return *sjis;
}

// The native path of a data file, as the database opens it.
std::string DataFilePath(const CHorseDatabase& database, std::string_view file)
{
    return MapWindowsPath(database.DataFilePath(file)).string();
}

// Why a data file could not be opened, with the system's reason: only a
// file that is not there is a missing data file.
std::string CannotOpen(const std::string& path, int error)
{
    const std::string reason = "cannot open " + PathForMessage(path) + ": " + FileErrorText(error);
    // error is an errno value: ENOENT gives "data files missing: cannot open ...", while EACCES,
    // where the file is there but closed to the user, gives just "cannot open ...".
    return error == ENOENT ? "data files missing: " + reason : reason;
}

}  // namespace

// There is nobody to ask, so a yes/no question is answered yes and the command that asked goes on;
// other types of box get OK, even those that also offer Cancel.
int CCollectingMessageBox::MessageBox(std::string_view text, std::string_view caption, UINT type)
{
    std::string line = SjisToUtf8(caption) + ": " + SjisToUtf8(text);
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    m_messages.push_back(std::move(line));
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

std::vector<std::string> CCollectingMessageBox::TakeMessages()
{
    return std::exchange(m_messages, {});
}

// A folder from the command line wins over the user's profile, and the profile over the built-in
// default.
CCliDatabase::CCliDatabase(const Settings& settings) : m_settings(settings)
{
    CIniProfile user(CIniProfile::DefaultPath());  // read, never written
    // Folders are paths, kept in UTF-8 whatever Shift-JIS can hold.
    const std::string dataDir = settings.dataDir.value_or(user.GetPath(kEnvironSection, kDataDirKey, kDefaultDataDir));
    m_textDir = settings.textDir.value_or(user.GetPath(kEnvironSection, kTextDirKey, kDefaultTextDir));
    // Both folders are checked before any file is opened. The message reads the refused bytes as
    // Shift-JIS, so that it comes out as UTF-8 itself.
    for (const std::string& dir : {dataDir, m_textDir})
        if (!IsValidUtf8(dir))
            throw CUsageError("the folder \"" + SjisToUtf8(dir) + "\" is not named in UTF-8");
    // A setting that cannot be written is told before the data files are looked at.
    if (!settings.integers.empty() || !settings.texts.empty())
        WriteProfile();
    // Held as shared and const because Doc() hands this same book to the document instead of
    // opening a second one.
    m_database = std::make_shared<const CHorseDatabase>(dataDir);
    // Stops at the first record file that is not open, so the message names one file even when
    // several are missing. Index files are not looked at here; FindHorse reports those.
    for (Category c : kCategories)
        if (!m_database->IsOpen(c))
            throw CUsageError(CannotOpen(DataFilePath(*m_database, record_layout::kRecordFileNames[CategoryIndex(c)]),
                                         m_database->OpenError(c)));
}

// Members go in reverse order of declaration, so the document, declared last, is destroyed before
// the book, message box and profile it was built on.
CCliDatabase::~CCliDatabase() = default;

// In memory only: a run killed by any signal leaves nothing in $TMPDIR.
void CCliDatabase::WriteProfile()
{
    m_profile = std::make_unique<CIniProfile>(CIniProfile::InMemory());
    bool written = true;
    // After one failed write the && skips the remaining ones, and the single throw below covers
    // them all.
    for (const auto& [key, value] : m_settings.integers)
        written = written && m_profile->WriteInt(kEnvironSection, key, value);
    // A text that Shift-JIS cannot hold throws from ToSjis at once, before written is tested.
    for (const auto& [key, value] : m_settings.texts)
        written = written && m_profile->WriteString(kEnvironSection, key, ToSjis(value, "the setting"));
    if (!written)
        throw CUsageError("cannot write the temporary profile " + m_profile->Path().string());
}

CPedigreeDoc& CCliDatabase::Doc()
{
    if (!m_doc) {
        // The constructor has made the profile already if there were settings; otherwise the
        // document gets one with nothing written into it.
        if (!m_profile)
            WriteProfile();
        m_doc = std::make_unique<CPedigreeDoc>(*m_profile, m_messages, m_database, m_textDir);
    }
    return *m_doc;
}

std::optional<HorseRef> CCliDatabase::SelectHorse(const CCliArgs& args, Category category, std::string_view command,
                                                  Naming naming, const std::string& prefix)
{
    // With prefix "sire-" the options become sire-number, sire-offset and sire-name. ways and way
    // only view these three strings, which must therefore outlive them.
    const std::string numberOption = prefix + "number";
    const std::string offsetOption = prefix + "offset";
    const std::string nameOption = prefix + "name";
    std::vector<std::string_view> ways = {numberOption};
    // The number is offered in every case; numberOffsetOrName passes both tests and so offers all
    // three.
    if (naming != Naming::numberOrName)
        ways.push_back(offsetOption);
    if (naming != Naming::numberOrOffset)
        ways.push_back(nameOption);
    const std::string_view way = args.OneOf(ways);
    const CHorseDatabase& database = *m_database;
    const std::string file = DataFilePath(database, record_layout::kRecordFileNames[CategoryIndex(category)]);
    if (way == numberOption) {
        // The dereference relies on OneOf returning an option that was really given; the same
        // holds for the offset and the name below.
        const long number = *args.IntOption(numberOption, 1, 32767);
        const std::optional<HorseRef> horse = database.HorseNumbered(category, number);
        if (!horse)
            throw CUsageError(file + " holds no horse numbered " + std::to_string(number));
        return horse;
    }
    if (way == offsetOption) {
        const long offset = *args.IntOption(offsetOption, 0, 0x7FFFFFFF);
        const long records = static_cast<long>(database.RecordCount(category));
        // With 3 records of 40 bytes, 0, 40 and 80 pass; 50 fails as no multiple, and 120 because
        // 120 / 40 = 3 is not below 3. An empty file refuses every offset, 0 included.
        if (offset % kRecordSize != 0 || offset / kRecordSize >= records)
            throw CUsageError("--offset must be a multiple of 40 below " + std::to_string(records * kRecordSize) +
                              ", the size of " + file);
        return HorseRef::AtOffset(category, static_cast<std::uint32_t>(offset));
    }
    const NameLookupResult found = FindHorse(category, *args.Option(nameOption));
    // A match of 0 means none, so a name never selects record 0; its number or offset does.
    if (found.match != 0)
        return HorseRef{category, found.match};
    PrintCandidates(database, category, found);
    std::cerr << "zenkora-cli " << command << ": no horse is named \"" << *args.Option(nameOption)
              << "\"; nothing written\n";
    return std::nullopt;
}

NameLookupResult CCliDatabase::FindHorse(Category category, const std::string& utf8Name) const
{
    const std::string name = ToSjis(utf8Name, "the name");
    switch (CheckLookupName(name)) {
    case LookupNameFault::none:
        break;
    // Both faults share one message. The length it tells is that of the first stored form, which
    // can be shorter than what was typed.
    case LookupNameFault::tooLong:
    case LookupNameFault::empty:
        throw CUsageError("a name is 1 to " + std::to_string(kMaxLookupNameBytes) +
                          " bytes long in Shift-JIS, kana counted half-width; \"" + utf8Name + "\" is " +
                          std::to_string(StoredForms(name).front().size()));
    }
    try {
        return m_database->FindTypedHorse(category, name);
    } catch (const CFileException& e) {
        // An index file that does not open is a data file missing, as a
        // record file is; a damaged one is the file error it is.
        if (e.m_cause == CFileException::notOpen && e.m_osError != 0)
            throw CUsageError(
                CannotOpen(DataFilePath(*m_database, record_layout::kIndexFileNames[CategoryIndex(category)]),
                           e.m_osError));
        // Damage, and a failed open without a system error code, pass on unchanged.
        throw;
    }
}

Category CategoryOption(const CCliArgs& args)
{
    // This range is what allows the unchecked dereference of CategoryFromInt below.
    const std::optional<long> category = args.IntOption("category", 0, 2);
    if (!category)
        throw CUsageError("give --category 0 (stallion), 1 (broodmare) or 2 (active horse)");
    return *CategoryFromInt(static_cast<int>(*category));
}

int GenerationsOption(const CCliArgs& args, int lowest, int highest)
{
    // The default 5 is not checked against the limits, so callers must pass a range that contains
    // it.
    return static_cast<int>(args.IntOption("generations", lowest, highest).value_or(5));
}

void PrintCandidates(const CHorseDatabase& database, Category category, const NameLookupResult& result)
{
    // One buffer serves all near names; each text is converted and printed before the next one may
    // overwrite it. The offset on the line is in the form --offset takes.
    std::array<char, record_layout::kNameFieldSize> buffer;
    for (const NearName& near : result.nearNames)
        std::cout << "candidate\t" << HorseRef{category, near.record}.Offset() << '\t'
                  << SjisToUtf8(database.NearNameText(category, near, buffer)) << '\n';
}

void PrintInbreeding(const CHorseDatabase& database, const CInbreeding& inbreeding, int generations)
{
    // Must come before Coefficient() is dereferenced, since such a horse has none.
    if (const std::optional<HorseRef>& horse = inbreeding.OwnAncestor()) {
        throw CUsageError("\"" + SjisToUtf8(FormatHorseName(database.StoredName(*horse))) + "\" (offset " +
                          std::to_string(horse->Offset()) + " in " +
                          std::string(record_layout::kRecordFileNames[CategoryIndex(horse->category)]) +
                          ") is its own ancestor: no coefficient of inbreeding");
    }
    std::cout << "COI\t" << generations << '\t' << inbreeding.Coefficient()->Decimal(10) << '\n';
}

void PrintPedigree(const CPedigree& pedigree)
{
    // The number is read as signed 16 bits, so 65535 prints as -1; int{} makes the repeated mark
    // print as a number, not as a character.
    for (std::size_t slot = 0; slot < pedigree.names.size(); ++slot)
        std::cout << slot << '\t' << SjisToUtf8(pedigree.names[slot]) << '\t'
                  << static_cast<std::int16_t>(pedigree.numbers[slot]) << '\t' << int{pedigree.repeated[slot]}
                  << '\n';
}

void PrintCrosses(const CPedigree& pedigree)
{
    // Lines keep the order in which ComputeCrosses returns them; nothing is sorted here.
    for (const CCrossEntry& cross : ComputeCrosses(pedigree))
        std::cout << SjisToUtf8(cross.m_name) << '\t' << cross.m_number << '\t' << cross.m_percent << '\t'
                  << cross.m_pattern << '\n';
}
