// Reads the bytes of a record file and an index file as the builder lays them
// out, for checks on what it wrote.
#pragma once

#include "RecordLayout.h"

#include <cstdint>
#include <string>
#include <vector>

// Both readers step through a file in fixed-size entries and decode each into one of these
// structs, in file order, so a vector index is also the entry's position in the file.
struct ReadRecord {
    int number;
    std::string name;
    std::string nameField;  // all 25 bytes of the field
    int sire;
    int dam;
    int next;
    int displayNumber;
};

struct ReadSlot {
    int head;
    std::string name;
};

inline int Int16At(const std::string& bytes, std::size_t at)
{
    // Low byte first. The unsigned casts stop a byte of 0x80 or more from sign-extending into the
    // high half; the outer cast restores the sign, so FF FF gives 65535, then -1.
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                     static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

inline std::vector<ReadRecord> ReadRecords(const std::string& file)
{
    namespace L = record_layout;
    std::vector<ReadRecord> records;
    // A partial record at the end is dropped, and an empty file gives no records.
    for (std::size_t at = 0; at + L::kRecordSize <= file.size(); at += L::kRecordSize) {
        const auto length = static_cast<std::uint8_t>(file[at + L::kNameLengthField]);
        // Values must follow ReadRecord's member order; swapped ints would still compile.
        records.push_back({Int16At(file, at + L::kNumberField), file.substr(at + L::kNameField, length),
                           file.substr(at + L::kNameField, L::kNameFieldSize), Int16At(file, at + L::kSireField),
                           Int16At(file, at + L::kDamField), Int16At(file, at + L::kNextByNameField),
                           Int16At(file, at + L::kDisplayNumberField)});
    }
    return records;
}

inline std::vector<ReadSlot> ReadSlots(const std::string& file)
{
    namespace L = record_layout;
    std::vector<ReadSlot> slots;
    // A slot holds the head in bytes 0-1, the name length in byte 2 and the name from byte 3.
    for (std::size_t at = 0; at + L::kIndexSlotSize <= file.size(); at += L::kIndexSlotSize)
        slots.push_back({Int16At(file, at),
                         file.substr(at + 3, static_cast<std::uint8_t>(file[at + 2]))});
    return slots;
}
