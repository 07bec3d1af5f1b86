// An exact binary fraction of any width: the form in which the coefficient of
// inbreeding is kept, every term of it being a power of two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// numerator / 2^fractionBits, at least 0.
class CBinaryFraction {
public:
    CBinaryFraction() = default;
    // limbs: the numerator, least significant 64 bits first, as many as it needs.
    CBinaryFraction(std::vector<std::uint64_t> limbs, int fractionBits);

    // The value in decimal with digits places after the point, rounded as
    // printf("%.*f") rounds an exact value: to nearest, ties to even.
    std::string Decimal(int digits) const;
    // The value in per cent with decimals places (0 to 16), rounded as
    // Decimal rounds: "12.50" with two, "0.3906" with four.
    std::string Percent(int decimals = 2) const;
    double ToDouble() const;
    bool IsZero() const;
    // (1 + this) / 2, exact: the kinship of a horse with itself from its F.
    CBinaryFraction HalfOfOnePlus() const;

    // The same value, whatever the widths.
    friend bool operator==(const CBinaryFraction& a, const CBinaryFraction& b);

private:
    std::vector<std::uint64_t> m_limbs;
    int m_fractionBits = 0;
};

// A per cent counted in whole hundredths, as the crosses and the carriers
// keep it, with its two decimals: 624 is "6.24", 5 is "0.05".
std::string HundredthsPercent(std::uint64_t hundredths);
