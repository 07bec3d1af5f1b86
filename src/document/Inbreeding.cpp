#include "Inbreeding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <unordered_map>

namespace {

constexpr int kNoOne = -1;

std::uint64_t KeyOf(const HorseId& id)
{
    return static_cast<std::uint64_t>(id.category) << 32 | id.offset;
}

// One horse of the cut ancestry. Parents are indices into the node list, or
// kNoOne where unknown or beyond the cut.
struct Node {
    std::optional<HorseId> id;
    int generation = 0;  // the lowest generation the horse appears in
    int sire = kNoOne;
    int dam = kNoOne;
};

// Numerators of width limbs, least significant limb first, all sharing one
// number of fraction bits.
class FixedPool {
public:
    explicit FixedPool(std::size_t width) : m_width(width) {}

    std::size_t Add()
    {
        m_limbs.resize(m_limbs.size() + m_width, 0);
        return m_limbs.size() / m_width - 1;
    }
    std::uint64_t* At(std::size_t index) { return m_limbs.data() + index * m_width; }
    std::size_t Width() const { return m_width; }

private:
    std::size_t m_width;
    std::vector<std::uint64_t> m_limbs;
};

void AddInto(std::uint64_t* sum, const std::uint64_t* addend, std::size_t width)
{
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::uint64_t a = sum[i];
        const std::uint64_t s = a + addend[i];
        const std::uint64_t t = s + carry;
        carry = (s < a ? 1 : 0) + (t < s ? 1 : 0);
        sum[i] = t;
    }
}

void Halve(std::uint64_t* value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) {
        const std::uint64_t high = i + 1 < width ? value[i + 1] << 63 : 0;
        value[i] = value[i] >> 1 | high;
    }
}

}  // namespace

CBinaryFraction::CBinaryFraction(std::vector<std::uint64_t> limbs, int fractionBits)
    : m_limbs(std::move(limbs)), m_fractionBits(fractionBits)
{
}

bool CBinaryFraction::IsZero() const
{
    return std::all_of(m_limbs.begin(), m_limbs.end(), [](std::uint64_t limb) { return limb == 0; });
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

std::string CBinaryFraction::Percent() const
{
    // Four decimals of the fraction are two of the per cent.
    std::string text = Decimal(4);
    const std::size_t point = text.find('.');
    std::string digits = text.substr(0, point) + text.substr(point + 1);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 3));
    return digits.substr(0, digits.size() - 2) + "." + digits.substr(digits.size() - 2);
}

double CBinaryFraction::ToDouble() const
{
    double value = 0;
    for (std::size_t i = m_limbs.size(); i-- > 0;)
        value = value * 18446744073709551616.0 + static_cast<double>(m_limbs[i]);
    return std::ldexp(value, -m_fractionBits);
}

CInbreeding::CInbreeding(std::optional<HorseId> self, std::uint32_t sire, std::uint32_t dam, int generations,
                         const ParentReader& readParents)
{
    generations = std::clamp(generations, 1, kMaxGenerations);

    // 1. The cut ancestry, breadth first so that each horse is met first in
    // the lowest generation it appears in; only horses of a generation below
    // the cut have their parents read.
    std::vector<Node> nodes;
    std::unordered_map<std::uint64_t, int> indexOf;
    nodes.push_back({self, 0, kNoOne, kNoOne});
    if (self)
        indexOf.emplace(KeyOf(*self), 0);
    auto nodeOf = [&](int category, std::uint32_t offset, int generation) {
        if (offset == 0)
            return kNoOne;
        const HorseId id{category, offset};
        const auto [it, added] = indexOf.emplace(KeyOf(id), static_cast<int>(nodes.size()));
        if (added)
            nodes.push_back({id, generation, kNoOne, kNoOne});
        return it->second;
    };
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const int generation = nodes[i].generation;
        if (generation >= generations)
            continue;
        const auto [s, d] = i == 0 ? std::pair{sire, dam} : readParents(*nodes[i].id);
        const int sireNode = nodeOf(0, s, generation + 1);
        const int damNode = nodeOf(1, d, generation + 1);
        nodes[i].sire = sireNode;
        nodes[i].dam = damNode;
    }
    m_ancestryCount = nodes.size();

    // 2. Ancestors before descendants (depth-first post-order from the horse),
    // which finds a horse that is its own ancestor as an edge back into the
    // path being walked.
    enum : std::uint8_t { kNew, kOnPath, kDone };
    std::vector<std::uint8_t> state(nodes.size(), kNew);
    std::vector<int> order(nodes.size(), kNoOne);  // node -> position in post-order
    std::vector<int> rank(nodes.size(), 0);         // longest line of known parents above
    int next = 0;
    std::vector<std::pair<int, int>> path{{0, 0}};  // node, parents visited so far
    state[0] = kOnPath;
    while (!path.empty()) {
        auto& [node, visited] = path.back();
        const int parent = visited == 0 ? nodes[node].sire : visited == 1 ? nodes[node].dam : kNoOne;
        if (visited < 2) {
            ++visited;
            if (parent == kNoOne || state[parent] == kDone)
                continue;
            if (state[parent] == kOnPath) {
                m_ownAncestor = nodes[parent].id;
                return;
            }
            state[parent] = kOnPath;
            path.emplace_back(parent, 0);
            continue;
        }
        for (const int p : {nodes[node].sire, nodes[node].dam})
            if (p != kNoOne)
                rank[node] = std::max(rank[node], rank[p] + 1);
        state[node] = kDone;
        order[node] = next++;
        path.pop_back();
    }

    // Parents by post-order position: a parent's position is below its child's.
    const std::size_t n = nodes.size();
    std::vector<int> sireAt(n, kNoOne), damAt(n, kNoOne);
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(order[i]);
        sireAt[at] = nodes[i].sire == kNoOne ? kNoOne : order[nodes[i].sire];
        damAt[at] = nodes[i].dam == kNoOne ? kNoOne : order[nodes[i].dam];
    }
    const int root = order[0];

    // 3. kinship(a, b) for a at or after b in post-order, so that a is never an
    // ancestor of b. Each step halves once and lowers the rank sum of the pair,
    // so 2 * rank + 2 fraction bits hold every value exactly; two more bits
    // hold the integer part of 1 + F.
    const int maxRank = *std::max_element(rank.begin(), rank.end());
    const std::size_t width = static_cast<std::size_t>((2 * maxRank + 4) / 64 + 1);
    const int fractionBits = static_cast<int>(width) * 64 - 2;
    FixedPool values(width);
    std::unordered_map<std::uint64_t, std::size_t> kinship;
    kinship.reserve(n * 4);
    auto keyOf = [](int a, int b) { return static_cast<std::uint64_t>(a) << 32 | static_cast<std::uint32_t>(b); };
    // The memo key of a pair, or nothing when either horse is unknown (kinship 0).
    auto pairOf = [&](int a, int b) -> std::optional<std::uint64_t> {
        if (a == kNoOne || b == kNoOne)
            return std::nullopt;
        return keyOf(std::max(a, b), std::min(a, b));
    };

    std::vector<std::uint64_t> result(width, 0);
    if (const std::optional<std::uint64_t> top = pairOf(sireAt[root], damAt[root])) {
        std::vector<std::uint64_t> pending{*top};
        while (!pending.empty()) {
            const std::uint64_t key = pending.back();
            if (kinship.contains(key)) {
                pending.pop_back();
                continue;
            }
            const int a = static_cast<int>(key >> 32);
            const int b = static_cast<int>(key & 0xFFFFFFFF);
            std::optional<std::uint64_t> terms[2];
            if (a == b)
                terms[0] = pairOf(sireAt[a], damAt[a]);
            else {
                terms[0] = pairOf(sireAt[a], b);
                terms[1] = pairOf(damAt[a], b);
            }
            bool ready = true;
            for (const auto& term : terms)
                if (term && !kinship.contains(*term)) {
                    pending.push_back(*term);
                    ready = false;
                }
            if (!ready)
                continue;

            const std::size_t slot = values.Add();
            std::uint64_t* value = values.At(slot);
            if (a == b)
                value[fractionBits / 64] |= std::uint64_t{1} << (fractionBits % 64);
            for (const auto& term : terms)
                if (term)
                    AddInto(value, values.At(kinship.at(*term)), width);
            Halve(value, width);
            kinship.emplace(key, slot);
            pending.pop_back();
        }
        const std::uint64_t* value = values.At(kinship.at(*top));
        result.assign(value, value + width);
    }
    m_coefficient = CBinaryFraction(std::move(result), fractionBits);
}
