// The fixed point that the coefficient and its shares fall back on where
// lines run too deep for exact binary fractions of a sensible width: values
// from 0 to below 4 as numerators over 2^126 in 128 bits, each product cut to
// the same scale (an error below 2^-126 a product, far under the ten decimals
// printed).
#pragma once

#include "BinaryFraction.h"
#include "WideUnsigned.h"

#include <cstdint>

namespace cut_fixed_point {

using Value = unsigned __int128;

inline constexpr int kFractionBits = 126;
inline constexpr Value kOne = Value{1} << kFractionBits;

// a * b, the bits below 2^-126 cut off: the 256-bit product from four 64-bit
// ones, shifted down by 126.
constexpr Value Times(Value a, Value b)
{
    const auto a0 = static_cast<std::uint64_t>(a);
    const auto a1 = static_cast<std::uint64_t>(a >> 64);
    const auto b0 = static_cast<std::uint64_t>(b);
    const auto b1 = static_cast<std::uint64_t>(b >> 64);
    const Value low = static_cast<Value>(a0) * b0;
    const Value cross1 = static_cast<Value>(a0) * b1;
    const Value cross2 = static_cast<Value>(a1) * b0;
    const Value high = static_cast<Value>(a1) * b1;
    const Value middle = (low >> 64) + static_cast<std::uint64_t>(cross1) + static_cast<std::uint64_t>(cross2);
    const Value top = high + (cross1 >> 64) + (cross2 >> 64) + (middle >> 64);
    const Value bottom = middle << 64 | static_cast<std::uint64_t>(low);
    return top << (128 - kFractionBits) | bottom >> kFractionBits;
}

// value / 2^(126 + extraBits), exactly.
inline CBinaryFraction FractionOf(Value value, int extraBits = 0)
{
    return CBinaryFraction(LimbsOf(value), kFractionBits + extraBits);
}

}  // namespace cut_fixed_point
