// Byte layout of the horse-record files (b0.pro..b2.pro) and the name-index
// files (a3.dat..a5.dat) as the builder writes them; all integers little-endian.
#pragma once

#include <cstddef>
#include <string_view>

namespace DataFileLayout {

constexpr std::size_t kRecordSize = 40;
constexpr std::size_t kNumber = 0;        // 16-bit signed record number
constexpr std::size_t kNameLength = 2;    // 8-bit
constexpr std::size_t kName = 3;          // 25 bytes, zero after nameLength
constexpr std::size_t kNameBytes = 25;
constexpr std::size_t kSire = 28;         // record number in b0.pro, 0 = unknown
constexpr std::size_t kDam = 30;          // record number in b1.pro, 0 = unknown
constexpr std::size_t kNextByName = 34;   // record number of the next name
constexpr std::size_t kDisplayNumber = 36;

constexpr std::size_t kSlotSize = 28;     // headNumber, nameLength, name
constexpr std::size_t kSlotCount = 72;
constexpr std::size_t kOtherSlot = 71;    // names that begin with neither a letter nor a kana

constexpr int kMaxRecords = 32767;

// "未登録", the unknown horse at index 0 of every record file.
constexpr std::string_view kUnknownHorse = "\x96\xa2\x93\x6f\x98\x5e";
// The last record of the letter-and-kana chain. 0xFF is no Shift-JIS byte,
// sorts after every key and is no byte a name of the CSV can hold.
constexpr std::string_view kChainEnd = "\xff";

constexpr std::string_view kRecordFiles[3] = {"b0.pro", "b1.pro", "b2.pro"};
constexpr std::string_view kIndexFiles[3] = {"a3.dat", "a4.dat", "a5.dat"};

}  // namespace DataFileLayout
