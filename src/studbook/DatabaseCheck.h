// The check of a database: every fault of the six files that keeps a lookup,
// a pedigree or a record number from working as it should, found in passes
// over the records held and the 72 slots of each index file. It changes
// nothing and reads each index file's slots once.
#pragma once

#include "HorseDatabase.h"
#include "StopRequest.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class FaultKind {
    chainLoop,        // a name chain comes back to a record it has passed
    chainOrder,       // a name the lookup stops before, or a name in the wrong chain
    chainSkip,        // a record that no name chain reaches
    chainEnd,         // the letter-and-kana chain does not end at a chain-end record
    indexSlot,        // a slot whose head is not the first name of its initial, or names no record
    duplicateName,    // a second horse of one file with the same name
    duplicateNumber,  // a second record bearing the same record number
    recordNumber,     // a number of 0 or below, or one that the search from it cannot reach
    pastLastRecord,   // records past the 32,767th
    unknownParent,    // a parent field that names no record
    ownAncestor,      // a horse that is its own ancestor
    nameEncoding,     // a name with bytes that are not Shift-JIS text
    nameLength,       // a name length over 25, or an empty name
    fileSize,         // a file whose size is not a whole number of records or slots
};

// How a record is named to the user: its record number as --number takes it,
// with its offset where that number finds another record or none.
std::string RecordNumberText(const CHorseDatabase& database, HorseRef horse);

// The kind as the tool prints it and the list shows it.
std::string_view FaultKindName(FaultKind kind);

struct DatabaseFault {
    std::string_view file;  // "b0.pro" ... "a5.dat"
    // The record of a record file (its index in the file), the slot of an index file.
    std::uint32_t record = 0;
    // What the user reads: the record's number as the tool's --number takes
    // it, the slot of an index file, 0 for a fault of a record file as a whole.
    long number = 0;
    FaultKind kind = FaultKind::chainLoop;
    // What is wrong, in Shift-JIS; names quoted as stored, bytes that are no
    // Shift-JIS shown as <hex>.
    std::string detail;
};

struct DatabaseCheck {
    // In the order of the files (b0.pro ... a5.dat), then of the records.
    std::vector<DatabaseFault> faults;
    // The files that could not be read at all, "file: reason" in Shift-JIS;
    // nothing else is checked when one of them is a record file.
    std::vector<std::string> unreadable;
};

// Throws CStopped when stop asks it to, between its passes.
DatabaseCheck CheckDatabase(const CHorseDatabase& database, const StopRequest& stop = {});

// The record that ends the letter-and-kana name chain of a file, which is no
// horse; 0 where there is none. It is the record that the chain's last letter
// or kana name names next, when every lookup stops at it (its first byte
// sorts after every letter and kana name's) and it is nobody's parent,
// whatever its name bytes and whatever it names next. Where horses damaged
// into such names stand between, the last of that run is the end. A file
// without a letter or kana name ends in it when its last record is named
// next by no record, is nobody's parent and sorts after every name. Any
// other record is a horse, whatever its name.
std::uint32_t ChainEndRecord(const CHorseDatabase& database, Category file);

// The chain ends of the three files, by category.
struct ChainEnds {
    std::array<std::uint32_t, 3> records{};
    explicit ChainEnds(const CHorseDatabase& database);
    bool IsChainEnd(HorseRef horse) const { return horse.record != 0 && records[CategoryIndex(horse.category)] == horse.record; }
};

// The first of files whose record file holds no whole record, not even the
// unknown horse's (0 to 39 bytes): the functions over the whole book read
// record 0 of every file they look at, so they refuse such a file first.
std::optional<Category> FileWithoutRecords(const CHorseDatabase& database, std::span<const Category> files);
// Why that file is refused, in English: "it is 39 bytes, shorter than one 40-byte record".
std::string NoWholeRecordReason(const CHorseDatabase& database, Category file);
