// Byte layout of the horse-record and name-index files, and the few fixed
// Shift-JIS texts the document compares with data. Internal to the document.
#pragma once

#include <cstdint>
#include <string_view>

namespace record_layout {

constexpr std::uint32_t kRecordSize = 40;
constexpr std::uint32_t kNumberField = 0;
constexpr std::uint32_t kNameLengthField = 2;
constexpr std::uint32_t kNameField = 3;
constexpr std::uint32_t kNameFieldSize = 25;
constexpr std::uint32_t kSireField = 28;
constexpr std::uint32_t kDamField = 30;
constexpr std::uint32_t kNextByNameField = 34;
constexpr std::uint32_t kDisplayNumberField = 36;

constexpr std::uint32_t kIndexSlotSize = 28;
constexpr int kIndexSlotCount = 72;
constexpr int kOtherNamesSlot = 71;

// "未登録", the unknown horse at index 0 of every record file.
constexpr std::string_view kUnknownHorse = "\x96\xa2\x93\x6f\x98\x5e";

constexpr std::int16_t Int16At(const unsigned char* bytes)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace record_layout
