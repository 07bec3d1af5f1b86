// Wright's coefficient of inbreeding of one horse, exact: every term of it is
// a power of two, so the value is kept as a binary fraction wide enough that
// no halving loses a bit. Reads nothing itself: the parents of each ancestor
// come from a function the caller gives (the document reads its files).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A horse of the record files: its category and the offset of its record.
struct HorseId {
    int category = 0;
    std::uint32_t offset = 0;
    friend bool operator==(const HorseId&, const HorseId&) = default;
};

// An exact binary fraction numerator / 2^fractionBits, at least 0.
class CBinaryFraction {
public:
    CBinaryFraction() = default;
    // limbs: the numerator, least significant 64 bits first.
    CBinaryFraction(std::vector<std::uint64_t> limbs, int fractionBits);

    // The value in decimal with digits places after the point, rounded as
    // printf("%.*f") rounds an exact value: to nearest, ties to even.
    std::string Decimal(int digits) const;
    // The value in per cent with two decimals, "12.50".
    std::string Percent() const;
    double ToDouble() const;
    bool IsZero() const;

private:
    std::vector<std::uint64_t> m_limbs;
    int m_fractionBits = 0;
};

class CInbreeding {
public:
    static constexpr int kMaxGenerations = 30;

    // How the value is found; all give the same exact value. Where 128 bits
    // hold it exactly (ancestral lines up to 30 deep), commonAncestors sums
    // over the ancestors that the sire and the dam share, and needs the
    // coefficients only of the parents among those; everyAncestor sweeps the
    // shares of each horse of the ancestry over all its ancestors. Deeper
    // lines, and pairwise, take the pairwise recursion, which holds any depth
    // but can meet far more pairs.
    enum class Method { commonAncestors, everyAncestor, pairwise };

    // The sire (b0.pro) and dam (b1.pro) offsets of a horse; 0 for an unknown parent.
    using ParentReader = std::function<std::pair<std::uint32_t, std::uint32_t>(const HorseId&)>;

    // The coefficient of a horse whose parents are sire and dam (offsets, 0
    // for unknown) over generations (1 to 30): the horse is generation 0.
    // self is the horse's own identity, nothing for a horse without a record
    // (a trial mating's foal), which then can be no one's ancestor.
    CInbreeding(std::optional<HorseId> self, std::uint32_t sire, std::uint32_t dam, int generations,
                const ParentReader& readParents, Method method = Method::commonAncestors);

    // Empty when a horse of the ancestry is its own ancestor.
    const std::optional<CBinaryFraction>& Coefficient() const { return m_coefficient; }
    // The horse that is its own ancestor, when there is one.
    const std::optional<HorseId>& OwnAncestor() const { return m_ownAncestor; }
    // Distinct horses of the cut ancestry, the horse itself included.
    std::size_t AncestryCount() const { return m_ancestryCount; }

private:
    std::optional<CBinaryFraction> m_coefficient;
    std::optional<HorseId> m_ownAncestor;
    std::size_t m_ancestryCount = 0;
};
