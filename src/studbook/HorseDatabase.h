// The stud book: the three record files of a data directory read whole when
// it is opened, with the tables built from them (record numbers, the next
// name, the children of every parent), and the name lookups through the
// three index files. Read-only: once constructed every operation is const,
// so the window and a worker thread may read one database at the same time.
// It knows no profile, no window and no message box.
#pragma once

#include "HorseRef.h"
#include "MemoryFile.h"
#include "PresentPages.h"
#include "RecordLayout.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One record of a record file, decoded.
struct HorseRecord {
    HorseRef horse;
    std::int16_t number = 0;
    // The stored name (at most 25 bytes): a view of the bytes held, valid as
    // long as the database.
    std::string_view name;
    // The fields as stored: record numbers in b0.pro and b1.pro, 0 for unknown.
    std::int16_t sireNumber = 0;
    std::int16_t damNumber = 0;
    // The records those numbers resolve to; record 0 where none bears them.
    HorseRef sire;
    HorseRef dam;
    std::int16_t nextByNameNumber = 0;
    // The record of this file that nextByNameNumber resolves to.
    std::uint32_t nextByName = 0;
    std::int16_t displayNumber = 0;
};

// A near name of a lookup without an exact match: the record, and whether
// its list shows it in display form (names found on the letter-and-kana
// chain) or as stored (the other names).
struct NearName {
    std::uint32_t record = 0;
    bool displayForm = false;
    friend bool operator==(const NearName&, const NearName&) = default;
};

struct NameLookupResult {
    // The record named exactly, 0 for none (record 0 is never a match).
    std::uint32_t match = 0;
    // The stored form of the name that matched.
    std::string matchedName;
    std::vector<NearName> nearNames;
};

class CHorseDatabase {
public:
    // Nothing open: every record read throws, every lookup finds nothing.
    CHorseDatabase() = default;
    // Opens the three record files of dataDir (UTF-8, formed the Windows
    // way). A file that cannot be opened is a state, not an exception: its
    // reads throw CFileException naming the file and the reason.
    explicit CHorseDatabase(std::string dataDir);
    CHorseDatabase(const CHorseDatabase&) = delete;
    CHorseDatabase& operator=(const CHorseDatabase&) = delete;

    const std::string& DataDir() const { return m_dataDir; }
    // A data file's path in the data directory, formed the Windows way.
    std::string DataFilePath(std::string_view fileName) const;
    // Whether any of the six data files is in the data directory.
    bool HasDataFiles() const;

    bool IsOpen(Category category) const { return File(category).IsOpen(); }
    // 0, or the errno of the open that failed.
    int OpenError(Category category) const { return File(category).Error(); }
    // Whole records held (at most the 32,767 that a record number can reach).
    // Throws CFileException for a file that is not open, as every read does.
    std::uint32_t RecordCount(Category category) const;
    // Bytes held of the record file, for a file that is open.
    std::uint32_t HeldBytes(Category category) const { return File(category).GetLength(); }
    // The bytes held of the record file, as stored, for the readers that look
    // at the fields undecoded (the check of a damaged file). Throws as Record does.
    std::span<const unsigned char> HeldFileBytes(Category category) const { return File(category).Bytes(); }

    // The record at horse. A record that the file ends inside reads as if
    // zeros followed; one past the end is all zeros. Throws CFileException
    // when the file is not open, or a file that its parents' numbers are
    // resolved in.
    HorseRecord Record(HorseRef horse) const;
    // The number field alone, which the parent fields of the horse's offspring hold.
    std::int16_t Number(HorseRef horse) const;
    // The stored name alone, which needs no other file.
    std::string_view StoredName(HorseRef horse) const { return NameAt(horse.category, horse.record); }
    // The sire (in b0.pro) and the dam (in b1.pro) of a horse.
    std::pair<HorseRef, HorseRef> Parents(HorseRef horse) const;

    // The record bearing number in the file of category, or 0: the first
    // record bearing it searching down from index min(number, record count) - 1.
    // Throws for a file that is not open.
    std::uint32_t RecordByNumber(Category category, long number) const;
    // The horse bearing number in the file of category, as RecordByNumber
    // finds it; nothing when no record bears it (record 0 answers then too).
    std::optional<HorseRef> HorseNumbered(Category category, long number) const;

    // The records of childFile whose sire field (a stallion's number) or dam
    // field (a broodmare's) holds number, in file order; none for 0, which
    // is "no parent recorded".
    std::span<const std::uint16_t> Children(Category parentFile, std::int16_t number, Category childFile) const;
    // The children of a stallion or a broodmare by its record's number.
    std::span<const std::uint16_t> ChildrenOf(HorseRef parent, Category childFile) const;

    // --- name lookups ---
    // 0 equal, 1 the candidate sorts after the key, 2 the key is a prefix of
    // the candidate (padded with blanks), 3 the candidate sorts before.
    static int CompareNames(std::string_view key, std::string_view candidate);
    // headNumber of the index slot of a name's first byte in the index file
    // of category, or 0 when the slot is missing or fails the first-byte
    // test. An index file that cannot be read throws CFileException.
    long ReadIndexHead(Category category, unsigned char firstByte) const;
    // The horse named exactly name (stored form), or the near names.
    NameLookupResult FindHorse(Category category, std::string_view name) const;
    // The lookup of a name as a user types it: as it stands, and without an
    // exact match once more in stored form (ConvertTypedName). The first
    // exact match, and the near names of both lookups, the typed name's
    // first, each record once.
    NameLookupResult FindTypedHorse(Category category, std::string_view typed) const;
    // The text a list shows for a near name: a view of the stored name, or of
    // buffer holding its display form. Lists of thousands need no string each.
    std::string_view NearNameText(Category category, const NearName& near,
                                  std::array<char, record_layout::kNameFieldSize>& buffer) const;

private:
    class VisitedRecords;
    class ChainPrefetch;
    // What a walk does after a record: go on to the next by name, stop with
    // this record as the match, or stop with no match.
    enum class ChainStep { next, found, end };
    template <class OnRecord>
    std::uint32_t WalkNameChain(Category category, std::uint32_t record, OnRecord onRecord) const;

    const CMemoryFile& File(Category category) const { return m_files[CategoryIndex(category)]; }
    // The 40 bytes of a record, zero-filled past the end of the file.
    const unsigned char* RecordBytes(Category category, std::uint32_t record) const;
    std::string_view NameAt(Category category, std::uint32_t record) const;
    // The record of the same file that a record's nextByName number resolves to.
    std::uint32_t NextByName(Category category, std::uint32_t record) const;
    void IndexRecordNumbers(Category category);
    void IndexChildren();

    // The tables are filled whole as the files are opened: their pages come present.
    using Table = std::vector<std::uint16_t, CPresentPagesAllocator<std::uint16_t>>;

    std::string m_dataDir;
    std::array<CMemoryFile, 3> m_files;
    // A last record cut short by the end of the file, zero-filled.
    std::array<std::array<unsigned char, record_layout::kRecordSize>, 3> m_cutRecords{};
    // By record number (1..32767), the record that RecordByNumber answers.
    std::array<Table, 3> m_recordByNumber;
    // By record, the record its nextByName number resolves to.
    std::array<Table, 3> m_nextByName;
    // The children table of one kind of parent field in one file, by the
    // field's 16 bits v: the records from first[v] to first[v + 1].
    struct ChildrenTable {
        Table first;
        Table records;
    };
    // [parent file: stallion (sire fields), broodmare (dam fields)][child file]
    std::array<std::array<ChildrenTable, 3>, 2> m_children;
};
