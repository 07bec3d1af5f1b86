// Byte layout of the horse-record files (b0.pro..b2.pro) and the name-index
// files (a3.dat..a5.dat); all integers little-endian. The document reads
// them, the database builder writes them, the tools name them.
#pragma once

#include <cstdint>
#include <string_view>

namespace record_layout {

constexpr std::uint32_t kRecordSize = 40;
constexpr std::uint32_t kNumberField = 0;         // 16-bit signed record number
constexpr std::uint32_t kNameLengthField = 2;     // 8-bit
constexpr std::uint32_t kNameField = 3;           // kNameFieldSize bytes, zero after nameLength
constexpr std::uint32_t kNameFieldSize = 25;
constexpr std::uint32_t kSireField = 28;          // record number in b0.pro, 0 = unknown
constexpr std::uint32_t kDamField = 30;           // record number in b1.pro, 0 = unknown
constexpr std::uint32_t kNextByNameField = 34;    // record number of the next name
constexpr std::uint32_t kDisplayNumberField = 36;

constexpr int kMaxRecords = 32767;

// An index slot: headNumber, nameLength, name.
constexpr std::uint32_t kIndexSlotSize = 28;
constexpr int kIndexSlotCount = 72;
constexpr int kOtherNamesSlot = 71;  // names that begin with neither a letter nor a kana

// The class of a name's first byte, which decides its chain and its index
// slot: 0 half-width kana (0xA1..0xDF), 1 letters and signs (0x41..0x7E),
// 2 blank, digits and signs (0x20..0x40), 3 every other byte.
constexpr int CharClass(unsigned char byte)
{
    if (byte >= 0xA1 && byte <= 0xDF)
        return 0;
    if (byte >= 0x41 && byte <= 0x7E)
        return 1;
    if (byte >= 0x20 && byte <= 0x40)
        return 2;
    return 3;
}

// The index slot of a name's first byte: a to z (0x61..) are slots 0 to 25,
// ｱ to ﾝ (0xB1..) slots 26 to 70, every other byte slot 71. Bytes of classes
// 0 and 1 outside those ranges give a number outside 0..71 or another
// initial's slot, which the reader's first-byte test then refuses.
constexpr unsigned char kFirstLetterByte = 0x61;
constexpr unsigned char kFirstKanaByte = 0x97;
constexpr int IndexSlotOf(unsigned char firstByte)
{
    switch (CharClass(firstByte)) {
    case 0: return firstByte - kFirstKanaByte;
    case 1: return firstByte - kFirstLetterByte;
    default: return kOtherNamesSlot;
    }
}

// "未登録", the unknown horse at index 0 of every record file.
constexpr std::string_view kUnknownHorse = "\x96\xa2\x93\x6f\x98\x5e";
// The last record of the letter-and-kana chain. 0xFF is no Shift-JIS byte
// and sorts after every key.
constexpr std::string_view kChainEnd = "\xff";

// By category: stallions, broodmares, active horses.
constexpr std::string_view kRecordFileNames[3] = {"b0.pro", "b1.pro", "b2.pro"};
constexpr std::string_view kIndexFileNames[3] = {"a3.dat", "a4.dat", "a5.dat"};

constexpr std::int16_t Int16At(const unsigned char* bytes)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace record_layout
