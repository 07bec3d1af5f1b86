// A horse of the stud book: the file it is a record of and the record's
// index there. Record 0 of every file is the unknown horse "未登録", which
// also stands for a parent that no record bears.
#pragma once

#include "RecordLayout.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>

enum class Category : std::uint8_t { stallion = 0, broodmare = 1, active = 2 };

inline constexpr std::array<Category, 3> kCategories = {Category::stallion, Category::broodmare, Category::active};

constexpr int CategoryIndex(Category category)
{
    return static_cast<int>(category);
}

// The category of a number as the profile, the tool and the history keep it (0 to 2).
constexpr std::optional<Category> CategoryFromInt(int value)
{
    if (value < 0 || value > 2)
        return std::nullopt;
    return static_cast<Category>(value);
}

struct HorseRef {
    Category category = Category::stallion;
    std::uint32_t record = 0;

    constexpr std::uint32_t Offset() const { return record * record_layout::kRecordSize; }
    constexpr bool IsUnknown() const { return record == 0; }
    // The horse at a record offset as the lists and the history keep it (a multiple of 40).
    static constexpr HorseRef AtOffset(Category category, std::uint32_t offset)
    {
        return {category, offset / record_layout::kRecordSize};
    }
    friend constexpr auto operator<=>(const HorseRef&, const HorseRef&) = default;
};
