/*
 * Opens the horse database for a subcommand and finds the horse its options name. The constructor
 * merges command-line settings and the user's folders into an in-memory profile, builds the
 * document on it, and throws unless all record files are open. SelectHorse then turns a number,
 * offset or name into a record offset, from which BuildSelected builds the pedigree. Text is
 * Shift-JIS inside the document and UTF-8 outside, so names are converted at this border. The
 * print functions write tab-separated lines.
 */
#include "CliDatabase.h"

#include "BinaryFile.h"
#include "ProfileKeys.h"
#include "RecordLayout.h"
#include "ShiftJis.h"
#include "TypedName.h"
#include "WholeFile.h"
#include "WinPath.h"

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <iostream>

namespace fs = std::filesystem;

namespace {

constexpr long kRecordSize = record_layout::kRecordSize;

// The argument what opens the error message and says which input could not be converted.
std::string ToSjis(const std::string& utf8, const char* what)
{
    std::optional<std::string> sjis = Utf8ToSjis(utf8);
    if (!sjis)
        throw CUsageError(std::string(what) + " \"" + utf8 + "\" cannot be written in Shift-JIS");
    return *sjis;
}

// The native path of a data file, as the database opens it.
std::string DataFilePath(const CPedigreeDoc& doc, std::string_view file)
{
    return MapWindowsPath(doc.Database().DataFilePath(file)).string();
}

// Why a data file could not be opened, with the system's reason: only a
// file that is not there is a missing data file.
std::string CannotOpen(const std::string& path, int error)
{
    const std::string reason = "cannot open " + PathForMessage(path) + ": " + FileErrorText(error);
    return error == ENOENT ? "data files missing: " + reason : reason;
}

// The number that the record at offset 0 bears: 0 is also the offset that
// RecordOffset answers when no record bears the number.
long FirstRecordNumber(const CPedigreeDoc& doc, int category)
{
    const CHorseDatabase& database = doc.Database();
    const auto file = static_cast<Category>(category);
    // Reading record 0 needs at least the bytes of its number. The 0 for an empty file matches no
    // request, since SelectHorse accepts numbers from 1 up.
    if (database.HeldBytes(file) < sizeof(std::int16_t))
        return 0;
    return database.Record({file, 0}).number;
}

}  // namespace

int CCollectingMessageBox::MessageBox(std::string_view text, std::string_view caption, UINT type)
{
    std::string line = SjisToUtf8(caption) + ": " + SjisToUtf8(text);
    // Each break character becomes its own blank, so a CR LF pair leaves two.
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    m_messages.push_back(std::move(line));
    // The mask isolates the button bits, as type may also carry icon flags. Nobody can be asked
    // here, so a yes/no question is answered with yes.
    return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
}

std::vector<std::string> CCollectingMessageBox::TakeMessages()
{
    return std::exchange(m_messages, {});
}

// In memory only: a run killed by any signal leaves nothing in $TMPDIR.
CTemporaryProfile::CTemporaryProfile() : m_profile(std::make_unique<CIniProfile>(CIniProfile::InMemory())) {}

CTemporaryProfile::~CTemporaryProfile() = default;

CCliDatabase::CCliDatabase(const Settings& settings)
{
    CIniProfile user(CIniProfile::DefaultPath());  // read, never written
    // Folders are paths, kept in UTF-8 whatever Shift-JIS can hold.
    const std::string dataDir = settings.dataDir.value_or(user.GetPath(kEnvironSection, kDataDirKey, kDefaultDataDir));
    const std::string textDir = settings.textDir.value_or(user.GetPath(kEnvironSection, kTextDirKey, kDefaultTextDir));
    for (const std::string& dir : {dataDir, textDir})
        if (!IsValidUtf8(dir))
            throw CUsageError("the folder \"" + SjisToUtf8(dir) + "\" is not named in UTF-8");
    IProfile& profile = m_profileFile.Profile();
    // The && chain stops at the first failed write; the loops below then write nothing more, and
    // one error covers them all.
    bool written = profile.WritePath(kEnvironSection, kDataDirKey, dataDir) &&
                   profile.WritePath(kEnvironSection, kTextDirKey, textDir);
    for (const auto& [key, value] : settings.integers)
        written = written && profile.WriteInt(kEnvironSection, key, value);
    for (const auto& [key, value] : settings.texts)
        written = written && profile.WriteString(kEnvironSection, key, ToSjis(value, "the setting"));
    if (!written)
        throw CUsageError("cannot write the temporary profile " + m_profileFile.Profile().Path().string());

    // The settings must be written before this, as the document is built on the profile. It is
    // also handed m_messages; both members are declared before m_doc and so outlive it.
    m_doc = std::make_unique<CPedigreeDoc>(profile, m_messages);
    m_messages.TakeMessages();  // the directory message; reported below as one line
    for (Category c : kCategories)
        if (!m_doc->Database().IsOpen(c))
            throw CUsageError(CannotOpen(DataFilePath(*m_doc, record_layout::kRecordFileNames[CategoryIndex(c)]),
                                         m_doc->Database().OpenError(c)));
}

// Works in three steps: lists the option names that naming allows, lets OneOf insist on exactly
// one of them, then resolves it in its own way. An option that naming leaves out is not looked at
// here, so the subcommand should not list it in its CCliArgs either.
std::optional<long> CCliDatabase::SelectHorse(const CCliArgs& args, int category, std::string_view command,
                                              Naming naming, const std::string& prefix)
{
    const std::string numberOption = prefix + "number";
    const std::string offsetOption = prefix + "offset";
    const std::string nameOption = prefix + "name";
    // These are views of the three strings above, and way below is one too, so the strings must
    // stay named locals.
    std::vector<std::string_view> ways = {numberOption};
    if (naming != Naming::numberOrName)
        ways.push_back(offsetOption);
    if (naming != Naming::numberOrOffset)
        ways.push_back(nameOption);
    const std::string_view way = args.OneOf(ways);
    const CPedigreeDoc& doc = *m_doc;
    const std::string file = DataFilePath(doc, record_layout::kRecordFileNames[category]);
    if (way == numberOption) {
        // OneOf has found the option, so the optional holds a value. The upper bound is the
        // largest std::int16_t.
        const long number = *args.IntOption(numberOption, 1, 32767);
        const long offset = doc.RecordOffsetIn(category, number);
        // An offset of 0 can mean a miss or the first record, so the first record's number
        // decides. If that record bears 1, asking for 1 returns 0, while asking for an unused 7
        // also gets 0 but throws.
        if (offset == 0 && FirstRecordNumber(doc, category) != number)
            throw CUsageError(file + " holds no horse numbered " + std::to_string(number));
        return offset;
    }
    if (way == offsetOption) {
        const long offset = *args.IntOption(offsetOption, 0, 0x7FFFFFFF);
        const long records = static_cast<long>(doc.Database().RecordCount(static_cast<Category>(category)));
        // With three records of 40 bytes, 80 is accepted, 100 falls inside a record, and 120 is
        // refused because 120 / 40 is not below 3.
        if (offset % kRecordSize != 0 || offset / kRecordSize >= records)
            throw CUsageError("--offset must be a multiple of 40 below " + std::to_string(records * kRecordSize) +
                              ", the size of " + file);
        return offset;
    }
    CItemList candidates;
    if (const long offset = FindHorse(category, *args.Option(nameOption), candidates))
        return offset;
    // Candidates go to standard output as data, and the miss to standard error, so a script can
    // read the one without the other.
    PrintCandidates(candidates);
    std::cerr << "zenkora-cli " << command << ": no horse is named \"" << *args.Option(nameOption)
              << "\"; nothing written\n";
    return std::nullopt;
}

// The pointer returned is still owned by this object: it must not be deleted and is valid only as
// long as the CCliDatabase lives.
CPedigreeDoc* CCliDatabase::BuildSelected(const CCliArgs& args, int category, int generations,
                                          std::string_view command)
{
    const std::optional<long> offset = SelectHorse(args, category, command);
    if (!offset)
        return nullptr;
    m_doc->BuildPedigree(category, *offset, generations);
    return m_doc.get();
}

long CCliDatabase::FindHorse(int category, const std::string& utf8Name, CItemList& list)
{
    const std::string name = ToSjis(utf8Name, "the name");
    switch (CheckLookupName(name)) {
    case LookupNameFault::none:
        break;
    case LookupNameFault::tooLong:
    case LookupNameFault::empty:
        // The length reported is that of the first stored form, not of the text as typed, because
        // the limit applies to stored bytes.
        throw CUsageError("a name is 1 to " + std::to_string(kMaxLookupNameBytes) +
                          " bytes long in Shift-JIS, kana counted half-width; \"" + utf8Name + "\" is " +
                          std::to_string(StoredForms(name).front().size()));
    }
    const std::string_view indexFile = record_layout::kIndexFileNames[category];
    // Opened only to see whether it can be: an index file that cannot be opened is then reported
    // with the system's reason, not as a name without a match. It is closed again before the
    // lookup.
    CBinaryFile index;
    if (!index.Open(m_doc->Database().DataFilePath(indexFile)))
        throw CUsageError(CannotOpen(DataFilePath(*m_doc, indexFile), index.Error()));
    index.Close();
    return m_doc->FindTypedHorse(category, name, list);
}

// Callers use the result as an index into the tables of file names, so the range 0 to 2 must match
// their length.
int CategoryOption(const CCliArgs& args)
{
    const std::optional<long> category = args.IntOption("category", 0, 2);
    if (!category)
        throw CUsageError("give --category 0 (stallion), 1 (broodmare) or 2 (active horse)");
    return static_cast<int>(*category);
}

int GenerationsOption(const CCliArgs& args, int lowest, int highest)
{
    // The default of 5 is not checked against the bounds, so a caller's range has to include it.
    return static_cast<int>(args.IntOption("generations", lowest, highest).value_or(5));
}

void PrintCandidates(const CItemList& list)
{
    for (const CItemList::Item& item : list.Items())
        std::cout << "candidate\t" << item.data << '\t' << SjisToUtf8(item.text) << '\n';
}

void PrintInbreeding(CPedigreeDoc& doc, const CInbreeding& inbreeding, int generations)
{
    // This test must come first: the coefficient is dereferenced below without a check of its own.
    if (const std::optional<HorseRef>& horse = inbreeding.OwnAncestor()) {
        throw CUsageError("\"" + SjisToUtf8(doc.HorseDisplayName(*horse)) + "\" (offset " +
                          std::to_string(horse->Offset()) + " in " +
                          std::string(record_layout::kRecordFileNames[CategoryIndex(horse->category)]) +
                          ") is its own ancestor: no coefficient of inbreeding");
    }
    std::cout << "COI\t" << generations << '\t' << inbreeding.Coefficient()->Decimal(10) << '\n';
}

void PrintPedigree(const CPedigree& pedigree)
{
    // The three sequences are read in parallel by slot, so numbers and repeated must be at least
    // as long as names.
    for (std::size_t slot = 0; slot < pedigree.names.size(); ++slot)
        std::cout << slot << '\t' << SjisToUtf8(pedigree.names[slot]) << '\t'
                  << static_cast<std::int16_t>(pedigree.numbers[slot]) << '\t' << int{pedigree.repeated[slot]}
                  << '\n';
}

void PrintPedigree(const CPedigreeDoc& doc)
{
    PrintPedigree(doc.Pedigree());
}

// The crosses are those of the pedigree last built in the document, so BuildPedigree has to run
// first.
void PrintCrosses(const CPedigreeDoc& doc)
{
    for (const CCrossEntry& cross : doc.Crosses())
        std::cout << SjisToUtf8(cross.m_name) << '\t' << cross.m_number << '\t' << cross.m_percent << '\t'
                  << cross.m_pattern << '\n';
}
