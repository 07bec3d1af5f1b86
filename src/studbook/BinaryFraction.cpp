#include "BinaryFraction.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

CBinaryFraction::CBinaryFraction(std::vector<std::uint64_t> limbs, int fractionBits)
    : m_limbs(std::move(limbs)), m_fractionBits(fractionBits)
{
}

bool CBinaryFraction::IsZero() const
{
    return std::all_of(m_limbs.begin(), m_limbs.end(), [](std::uint64_t limb) { return limb == 0; });
}

CBinaryFraction CBinaryFraction::HalfOfOnePlus() const
{
    // The numerator plus 2^m_fractionBits, over one bit more.
    std::vector<std::uint64_t> limbs = m_limbs;
    limbs.resize(std::max(limbs.size(), static_cast<std::size_t>(m_fractionBits / 64 + 1)) + 1, 0);
    std::size_t at = static_cast<std::size_t>(m_fractionBits / 64);
    std::uint64_t add = std::uint64_t{1} << (m_fractionBits % 64);
    while (add != 0) {
        limbs[at] += add;
        add = limbs[at] < add ? 1 : 0;
        ++at;
    }
    return CBinaryFraction(std::move(limbs), m_fractionBits + 1);
}

std::string CBinaryFraction::Decimal(int digits) const
{
    if (digits < 0 || digits > 18)
        throw std::invalid_argument("CBinaryFraction::Decimal: 0 to 18 digits");
    std::uint64_t scale = 1;
    for (int i = 0; i < digits; ++i)
        scale *= 10;

    // numerator * 10^digits, one limb wider.
    std::vector<std::uint64_t> product(m_limbs.size() + 1, 0);
    unsigned __int128 carry = 0;
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        const unsigned __int128 p = static_cast<unsigned __int128>(m_limbs[i]) * scale + carry;
        product[i] = static_cast<std::uint64_t>(p);
        carry = p >> 64;
    }
    product.back() = static_cast<std::uint64_t>(carry);

    auto bit = [&product](int n) {
        const auto limb = static_cast<std::size_t>(n / 64);
        return limb < product.size() && (product[limb] >> (n % 64) & 1) != 0;
    };
    // The integer part: the bits from m_fractionBits up. The value is at most
    // a few units, so it fits in 64 bits for up to 18 digits.
    unsigned __int128 whole = 0;
    for (int n = static_cast<int>(product.size()) * 64 - 1; n >= m_fractionBits; --n)
        whole = whole << 1 | (bit(n) ? 1 : 0);
    // Round to nearest, ties to even: compare the rest with one half.
    if (m_fractionBits > 0 && bit(m_fractionBits - 1)) {
        bool aboveHalf = false;
        for (int n = 0; n < m_fractionBits - 1 && !aboveHalf; ++n)
            aboveHalf = bit(n);
        if (aboveHalf || (whole & 1) != 0)
            ++whole;
    }

    const auto units = static_cast<std::uint64_t>(whole / scale);
    const auto fraction = static_cast<std::uint64_t>(whole % scale);
    char text[48];
    if (digits == 0)
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(units));
    else
        std::snprintf(text, sizeof text, "%llu.%0*llu", static_cast<unsigned long long>(units), digits,
                      static_cast<unsigned long long>(fraction));
    return text;
}

std::string CBinaryFraction::Percent(int decimals) const
{
    if (decimals < 0 || decimals > 16)
        throw std::invalid_argument("CBinaryFraction::Percent: 0 to 16 decimals");
    // Two more decimals of the fraction are those of the per cent: the point
    // moves two places to the right.
    const std::string text = Decimal(decimals + 2);
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    const std::size_t kept = static_cast<std::size_t>(decimals) + 1;  // at least "0" before the point
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - kept));
    if (decimals == 0)
        return digits;
    const std::size_t units = digits.size() - static_cast<std::size_t>(decimals);
    return digits.substr(0, units) + "." + digits.substr(units);
}

double CBinaryFraction::ToDouble() const
{
    // Limb by limb at its own scale: a wide numerator alone may lie beyond a double's range.
    double value = 0;
    for (std::size_t i = m_limbs.size(); i-- > 0;)
        value += std::ldexp(static_cast<double>(m_limbs[i]), static_cast<int>(64 * i) - m_fractionBits);
    return value;
}

namespace {

// The numerator with its trailing zero bits dropped (and its fraction bits
// lowered by as many), without leading zero limbs: one form per value.
std::pair<std::vector<std::uint64_t>, int> Reduced(std::vector<std::uint64_t> limbs, int fractionBits)
{
    const auto first = std::find_if(limbs.begin(), limbs.end(), [](std::uint64_t limb) { return limb != 0; });
    if (first == limbs.end())
        return {{}, 0};
    const auto zeroLimbs = first - limbs.begin();
    const int zeroBits = std::countr_zero(*first);
    limbs.erase(limbs.begin(), first);
    for (std::size_t i = 0; i < limbs.size() && zeroBits != 0; ++i)
        limbs[i] = limbs[i] >> zeroBits | (i + 1 < limbs.size() ? limbs[i + 1] << (64 - zeroBits) : 0);
    while (!limbs.empty() && limbs.back() == 0)
        limbs.pop_back();
    return {std::move(limbs), fractionBits - static_cast<int>(zeroLimbs) * 64 - zeroBits};
}

}  // namespace

bool operator==(const CBinaryFraction& a, const CBinaryFraction& b)
{
    return Reduced(a.m_limbs, a.m_fractionBits) == Reduced(b.m_limbs, b.m_fractionBits);
}

std::string HundredthsPercent(std::uint64_t hundredths)
{
    const auto cents = static_cast<unsigned>(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + static_cast<char>('0' + cents / 10) +
           static_cast<char>('0' + cents % 10);
}
