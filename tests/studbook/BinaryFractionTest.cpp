// The decimal and per-cent forms of a binary fraction, rounded to nearest
// with ties to even, and equality across widths.
#include "BinaryFraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

TEST(BinaryFractionTest, DecimalsRoundToNearestWithTiesToEven)
{
    struct Case {
        std::uint64_t numerator;
        int fractionBits;
        int digits;
        std::string text;
    };
    const Case cases[] = {
        {1, 3, 10, "0.1250000000"},   {1, 11, 10, "0.0004882812"},  // a tie, kept even
        {3, 11, 10, "0.0014648438"},  {1, 11, 4, "0.0005"},          // a tie, rounded up to even
        {1, 62, 10, "0.0000000000"},  {std::uint64_t{1} << 62, 62, 10, "1.0000000000"},
        {5, 4, 0, "0"},               {13, 4, 2, "0.81"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CBinaryFraction({c.numerator, 0}, c.fractionBits).Decimal(c.digits), c.text)
            << c.numerator << "/2^" << c.fractionBits;

    EXPECT_EQ(CBinaryFraction({1, 0}, 3).Percent(), "12.50");
    EXPECT_EQ(CBinaryFraction({1, 0}, 11).Percent(), "0.05");
    EXPECT_EQ(CBinaryFraction({1, 0}, 0).Percent(), "100.00");
    // Other numbers of decimals round the same way.
    EXPECT_EQ(CBinaryFraction({1, 0}, 8).Percent(4), "0.3906");
    EXPECT_EQ(CBinaryFraction({3, 0}, 4).Percent(4), "18.7500");
    EXPECT_EQ(CBinaryFraction({1, 0}, 3).Percent(0), "12");  // a tie, kept even
    EXPECT_EQ(CBinaryFraction({1, 0}, 40).Percent(16), "0.0000000000909495");
    // Bits in the second limb count.
    EXPECT_EQ(CBinaryFraction({0, 1}, 65).Decimal(10), "0.5000000000");
    // Far beyond a double's range, a wide numerator still gives its value.
    std::vector<std::uint64_t> wide(40, 0);
    wide.back() = std::uint64_t{1} << 62;
    EXPECT_EQ(CBinaryFraction(wide, 64 * 40 - 1).Decimal(10), "0.5000000000");
    EXPECT_DOUBLE_EQ(CBinaryFraction(wide, 64 * 40 - 1).ToDouble(), 0.5);

    // Equal values are equal whatever the widths.
    EXPECT_EQ(CBinaryFraction({1, 0}, 3), CBinaryFraction({0, 1}, 67));
    EXPECT_EQ(CBinaryFraction({}, 3), CBinaryFraction({0, 0}, 90));
    EXPECT_FALSE(CBinaryFraction({1, 0}, 3) == CBinaryFraction({1, 0}, 4));
    EXPECT_FALSE(CBinaryFraction({3, 0}, 3) == CBinaryFraction({0, 3}, 67 + 1));
}

TEST(BinaryFractionTest, HundredthsPercentKeepsTwoDecimals)
{
    const std::pair<std::uint64_t, std::string> cases[] = {
        {0, "0.00"}, {5, "0.05"}, {50, "0.50"}, {624, "6.24"}, {10000, "100.00"}, {4294967295u, "42949672.95"},
    };
    for (const auto& [hundredths, text] : cases)
        EXPECT_EQ(HundredthsPercent(hundredths), text) << hundredths;
}
