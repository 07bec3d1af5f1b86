// The wide unsigned integers of the coefficient's shares against the
// compiler's 128-bit arithmetic, on random values of every size.
#include "WideUnsigned.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using u128 = unsigned __int128;

template <std::size_t N>
CWideUnsigned<N> Wide(u128 value)
{
    return (CWideUnsigned<N>(static_cast<std::uint64_t>(value >> 64)) << 64) +
           CWideUnsigned<N>(static_cast<std::uint64_t>(value));
}

template <std::size_t N>
u128 Low(const CWideUnsigned<N>& value)
{
    const std::vector<std::uint64_t> limbs = value.Limbs();
    return static_cast<u128>(limbs[1]) << 64 | limbs[0];
}

}  // namespace

TEST(WideUnsignedTest, AgreesWithTheBuiltInArithmeticModulo2To128)
{
    std::mt19937_64 random(128);
    for (int i = 0; i < 20000; ++i) {
        // Values of 1 to 128 bits, so that limbs in use vary.
        auto value = [&] {
            const u128 v = static_cast<u128>(random()) << 64 | random();
            const int bits = static_cast<int>(random() % 128) + 1;
            return bits == 128 ? v : v & ((u128{1} << bits) - 1);
        };
        const u128 a = value();
        const u128 b = value();
        const int shift = static_cast<int>(random() % 130);
        SCOPED_TRACE(i);
        ASSERT_EQ(Low(Wide<4>(a) * Wide<4>(b)), a * b);
        ASSERT_EQ(Low(Wide<2>(a) * Wide<2>(b)), a * b);
        ASSERT_EQ(Low(Wide<4>(a) + Wide<4>(b)), a + b);
        ASSERT_EQ(Low(Wide<4>(a) - Wide<4>(b)), a - b);
        ASSERT_EQ(Low(Wide<4>(a) >> shift), shift >= 128 ? 0 : a >> shift);
        ASSERT_EQ(Low(Wide<2>(a) << shift), shift >= 128 ? 0 : a << shift);
        ASSERT_EQ(Wide<4>(a) < Wide<4>(b), a < b);
        ASSERT_EQ(Wide<4>(a) == Wide<4>(b), a == b);
    }
    // A product wider than 128 bits keeps its high limbs: (2^128 - 1)^2.
    const CWideUnsigned<4> max = Wide<4>(~u128{0});
    EXPECT_EQ((max * max).Limbs(), (std::vector<std::uint64_t>{1, 0, ~std::uint64_t{0} - 1, ~std::uint64_t{0}}));
}
