// Unsigned integers of a fixed number of 64-bit limbs, for exact sums wider
// than 128 bits; arithmetic is modulo 2^(64 N), as for the built-in types.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <vector>

// The value is the sum of m_limbs[i] * 2^(64 i), so the least significant limb comes first. The
// compound operators do the work in place, and the binary ones apply them to a copy of the left
// operand.
template <std::size_t N>
class CWideUnsigned {
public:
    constexpr CWideUnsigned() = default;
    // The other limbs become zero. A negative int fills only the lowest limb: -1 becomes 2^64 - 1,
    // not the all-ones value of the full width.
    constexpr CWideUnsigned(std::uint64_t value) : m_limbs{value} {}  // NOLINT: as the built-in types convert
    explicit constexpr CWideUnsigned(unsigned __int128 value)
        : m_limbs{static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(value >> 64)}
    {
        static_assert(N >= 2);
    }
    // The low 128 bits.
    explicit constexpr operator unsigned __int128() const
    {
        return static_cast<unsigned __int128>(m_limbs[1]) << 64 | m_limbs[0];
    }

    CWideUnsigned& operator+=(const CWideUnsigned& other)
    {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < N; ++i) {
            // Widening the first operand keeps the carry: two full limbs plus 1 make 2^65 - 1, so
            // the carry is at most 1. What leaves the top limb is dropped.
            const unsigned __int128 sum = static_cast<unsigned __int128>(m_limbs[i]) + other.m_limbs[i] + carry;
            m_limbs[i] = static_cast<std::uint64_t>(sum);
            carry = static_cast<std::uint64_t>(sum >> 64);
        }
        return *this;
    }
    CWideUnsigned& operator-=(const CWideUnsigned& other)
    {
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < N; ++i) {
            const std::uint64_t a = m_limbs[i];
            const std::uint64_t b = other.m_limbs[i];
            m_limbs[i] = a - b - borrow;
            // Equal limbs borrow too when a borrow comes in: 0 - 0 - 1 wraps to 2^64 - 1 and must
            // take one from the next limb.
            borrow = (a < b || (a == b && borrow != 0)) ? 1 : 0;
        }
        return *this;
    }
    // bits must not be negative; 64 N or more gives zero. Limbs are filled from the lowest up,
    // since each reads only its own position or higher ones, which still hold their old values.
    CWideUnsigned& operator>>=(int bits)
    {
        const auto limbShift = static_cast<std::size_t>(bits / 64);
        const int bitShift = bits % 64;
        for (std::size_t i = 0; i < N; ++i) {
            const std::size_t from = i + limbShift;
            std::uint64_t value = from < N ? m_limbs[from] >> bitShift : 0;
            // A shift by 68 has limbShift 1 and bitShift 4: limb 0 gets limb 1 >> 4 and, on top,
            // the low four bits of limb 2. With bitShift 0 the complementary shift would be by 64,
            // which is undefined.
            if (bitShift != 0 && from + 1 < N)
                value |= m_limbs[from + 1] << (64 - bitShift);
            m_limbs[i] = value;
        }
        return *this;
    }
    CWideUnsigned& operator<<=(int bits)
    {
        const auto limbShift = static_cast<std::size_t>(bits / 64);
        const int bitShift = bits % 64;
        // From the top down, the reverse of the right shift, because each limb reads its own
        // position or lower ones.
        for (std::size_t i = N; i-- > 0;) {
            std::uint64_t value = i >= limbShift ? m_limbs[i - limbShift] << bitShift : 0;
            if (bitShift != 0 && i >= limbShift + 1)
                value |= m_limbs[i - limbShift - 1] >> (64 - bitShift);
            m_limbs[i] = value;
        }
        return *this;
    }
    friend CWideUnsigned operator+(CWideUnsigned a, const CWideUnsigned& b) { return a += b; }
    friend CWideUnsigned operator-(CWideUnsigned a, const CWideUnsigned& b) { return a -= b; }
    friend CWideUnsigned operator>>(CWideUnsigned a, int bits) { return a >>= bits; }
    friend CWideUnsigned operator<<(CWideUnsigned a, int bits) { return a <<= bits; }
    friend CWideUnsigned operator*(const CWideUnsigned& a, const CWideUnsigned& b)
    {
        // The values are mostly far below the width: only the limbs in use.
        CWideUnsigned product;
        const std::size_t used = b.UsedLimbs();
        for (std::size_t i = 0; i < a.UsedLimbs(); ++i) {
            if (a.m_limbs[i] == 0)
                continue;
            std::uint64_t carry = 0;
            // Stops the row at the width: with N = 4, i = 2 and three limbs used in b, only two
            // products fit, and the rest vanish modulo 2^256.
            const std::size_t last = used < N - i ? used : N - i;
            for (std::size_t j = 0; j < last; ++j) {
                // This cannot overflow: (2^64 - 1)^2 plus two more full limbs is exactly 2^128 -
                // 1.
                const unsigned __int128 p = static_cast<unsigned __int128>(a.m_limbs[i]) * b.m_limbs[j] +
                                            product.m_limbs[i + j] + carry;
                product.m_limbs[i + j] = static_cast<std::uint64_t>(p);
                carry = static_cast<std::uint64_t>(p >> 64);
            }
            // Earlier rows end below this limb, so it is still zero and the addition cannot carry
            // further.
            if (i + last < N)
                product.m_limbs[i + last] += carry;
        }
        return product;
    }
    friend bool operator==(const CWideUnsigned&, const CWideUnsigned&) = default;
    friend std::strong_ordering operator<=>(const CWideUnsigned& a, const CWideUnsigned& b)
    {
        // The highest limb that differs decides, whatever the lower ones hold.
        for (std::size_t i = N; i-- > 0;)
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] <=> b.m_limbs[i];
        return std::strong_ordering::equal;
    }

    // Least significant first.
    std::vector<std::uint64_t> Limbs() const { return {m_limbs.begin(), m_limbs.end()}; }

private:
    std::size_t UsedLimbs() const
    {
        // Zero uses no limbs, so a product with it skips the inner loop and stays zero.
        std::size_t used = N;
        while (used > 0 && m_limbs[used - 1] == 0)
            --used;
        return used;
    }

    std::array<std::uint64_t, N> m_limbs{};
};

// Gives two limbs even when the upper one is zero, in the same order as the overload for
// CWideUnsigned, which gives N.
inline std::vector<std::uint64_t> LimbsOf(unsigned __int128 value)
{
    return {static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(value >> 64)};
}

template <std::size_t N>
std::vector<std::uint64_t> LimbsOf(const CWideUnsigned<N>& value)
{
    return value.Limbs();
}
