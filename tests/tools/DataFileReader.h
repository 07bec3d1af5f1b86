// Reads the bytes of a record file and an index file as the builder lays them
// out, for checks on what it wrote.
#pragma once

#include "DataFileLayout.h"

#include <cstdint>
#include <string>
#include <vector>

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
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                     static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

inline std::vector<ReadRecord> ReadRecords(const std::string& file)
{
    namespace L = DataFileLayout;
    std::vector<ReadRecord> records;
    for (std::size_t at = 0; at + L::kRecordSize <= file.size(); at += L::kRecordSize) {
        const auto length = static_cast<std::uint8_t>(file[at + L::kNameLength]);
        records.push_back({Int16At(file, at + L::kNumber), file.substr(at + L::kName, length),
                           file.substr(at + L::kName, L::kNameBytes), Int16At(file, at + L::kSire),
                           Int16At(file, at + L::kDam), Int16At(file, at + L::kNextByName),
                           Int16At(file, at + L::kDisplayNumber)});
    }
    return records;
}

inline std::vector<ReadSlot> ReadSlots(const std::string& file)
{
    namespace L = DataFileLayout;
    std::vector<ReadSlot> slots;
    for (std::size_t at = 0; at + L::kSlotSize <= file.size(); at += L::kSlotSize)
        slots.push_back({Int16At(file, at),
                         file.substr(at + 3, static_cast<std::uint8_t>(file[at + 2]))});
    return slots;
}
