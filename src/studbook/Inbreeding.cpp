#include "Inbreeding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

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

// 64-bit keys to 32-bit values (the kinship memo: a pair of horses to the
// index of its value; the ancestry: a horse to its node), open addressing with
// linear probing.
class KeyTable {
public:
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;

    KeyTable() { Rehash(1 << 12); }

    std::uint32_t Find(std::uint64_t key) const
    {
        for (std::size_t i = Hash(key) & m_mask;; i = (i + 1) & m_mask) {
            if (m_keys[i] == key)
                return m_values[i];
            if (m_keys[i] == kEmpty)
                return kAbsent;
        }
    }

    void Insert(std::uint64_t key, std::uint32_t value)
    {
        if (2 * (m_count + 1) > m_keys.size())
            Rehash(2 * m_keys.size());
        Place(key, value);
        ++m_count;
    }

private:
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};  // no pair of 31-bit indices, no horse

    static std::size_t Hash(std::uint64_t key)
    {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }

    void Place(std::uint64_t key, std::uint32_t value)
    {
        std::size_t i = Hash(key) & m_mask;
        while (m_keys[i] != kEmpty)
            i = (i + 1) & m_mask;
        m_keys[i] = key;
        m_values[i] = value;
    }

    void Rehash(std::size_t size)
    {
        std::vector<std::uint64_t> keys(size, kEmpty);
        std::vector<std::uint32_t> values(size, kAbsent);
        keys.swap(m_keys);
        values.swap(m_values);
        m_mask = size - 1;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty)
                Place(keys[i], values[i]);
    }

    std::vector<std::uint64_t> m_keys;
    std::vector<std::uint32_t> m_values;
    std::size_t m_mask = 0;
    std::size_t m_count = 0;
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

// kinship(a, b) for a at or after b, so that a is never an ancestor of b,
// memoised per pair. Each step halves once and lowers the rank sum of the
// pair, so 2 * rank + 2 fraction bits hold every value exactly; two more bits
// hold the integer part of 1 + F. Works for any depth; its cost grows with the
// pairs of horses that meet, which the ancestral sweep avoids.
CBinaryFraction PairwiseCoefficient(const std::vector<int>& sireAt, const std::vector<int>& damAt, int root,
                                    int maxRank)
{
    const std::size_t width = static_cast<std::size_t>((2 * maxRank + 4) / 64 + 1);
    const int fractionBits = static_cast<int>(width) * 64 - 2;
    FixedPool values(width);
    KeyTable kinship;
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
            if (kinship.Find(key) != KeyTable::kAbsent) {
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
                if (term && kinship.Find(*term) == KeyTable::kAbsent) {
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
                    AddInto(value, values.At(kinship.Find(*term)), width);
            Halve(value, width);
            kinship.Insert(key, static_cast<std::uint32_t>(slot));
            pending.pop_back();
        }
        const std::uint64_t* value = values.At(kinship.Find(*top));
        result.assign(value, value + width);
    }
    return CBinaryFraction(std::move(result), fractionBits);
}

// F of every horse of the cut ancestry, ancestors first, from the shares of
// its ancestors in it (the L D L' form of the relationship matrix):
// F(i) = sum over i and its ancestors j of L(i, j)^2 D(j) - 1, where L(i, j)
// is the share of j's genes in i and D(j) = 1/2 - (F(sire) + F(dam)) / 4
// (3/4 - F(parent) / 4 with one parent known, 1 with none). L holds at most
// rank fraction bits, F and D at most 2 * rank + 2, so for ranks up to 30
// every product fits in 128 bits exactly.
constexpr int kSweepMaxRank = 30;

CBinaryFraction SweepCoefficient(const std::vector<int>& sireAt, const std::vector<int>& damAt, int root,
                                 int maxRank)
{
    using u128 = unsigned __int128;
    const int shareBits = maxRank;
    const int fractionBits = 2 * maxRank + 2;
    const std::uint64_t one = std::uint64_t{1} << fractionBits;
    const auto n = static_cast<std::size_t>(root) + 1;  // the horse stands last
    std::vector<std::uint64_t> inbreeding(n, 0);
    std::vector<std::uint64_t> sampling(n, 0);
    std::vector<std::uint64_t> share(n, 0);
    std::vector<std::uint64_t> waiting(n / 64 + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const int s = sireAt[i];
        const int d = damAt[i];
        if (s == kNoOne && d == kNoOne) {
            sampling[i] = one;
            continue;
        }
        if (s == kNoOne || d == kNoOne)
            sampling[i] = one / 4 * 3 - inbreeding[static_cast<std::size_t>(s == kNoOne ? d : s)] / 4;
        else
            sampling[i] = one / 2 - (inbreeding[static_cast<std::size_t>(s)] + inbreeding[static_cast<std::size_t>(d)]) / 4;

        // The shares flow from i to its ancestors, which all stand before it;
        // a bit per position marks the shares waiting, so that the walk down
        // skips the horses that are not i's ancestors 64 at a time.
        share[i] = std::uint64_t{1} << shareBits;
        waiting[i / 64] |= std::uint64_t{1} << (i % 64);
        u128 sum = 0;
        for (std::size_t word = i / 64 + 1; word-- > 0;) {
            while (waiting[word] != 0) {
                const auto at = word * 64 + 63 - static_cast<std::size_t>(std::countl_zero(waiting[word]));
                waiting[word] &= ~(std::uint64_t{1} << (at % 64));
                const std::uint64_t l = share[at];
                share[at] = 0;
                sum += static_cast<u128>(l * l) * sampling[at] >> (2 * shareBits);
                for (const int parent : {sireAt[at], damAt[at]}) {
                    if (parent == kNoOne)
                        continue;
                    const auto p = static_cast<std::size_t>(parent);
                    share[p] += l / 2;
                    waiting[p / 64] |= std::uint64_t{1} << (p % 64);
                }
            }
        }
        inbreeding[i] = static_cast<std::uint64_t>(sum - one);
    }
    return CBinaryFraction({inbreeding[static_cast<std::size_t>(root)], 0}, fractionBits);
}

// F of the horse from the ancestors that its sire s and dam d share, by the
// T D T' form of the relationship matrix: F = 1/2 sum over the common
// ancestors j of T(s, j) T(d, j) D(j), T(i, j) being i's share of j (the sum
// over the lines from i up to j of 2^-length, 1 for j = i). D(j) needs the F
// of j's parents; they are common ancestors too, and the F of each comes from
// the sweep over its own ancestors, which are all common again. So only the
// common ancestors that are a parent of one are swept, over their own
// ancestors, which leaves out the many horses near the topic and their large
// ancestries. The bits are those of the sweep over every ancestor; the sums
// of the products are kept whole (below 2^123) and shifted once.
CBinaryFraction CommonAncestorCoefficient(const std::vector<int>& sireAt, const std::vector<int>& damAt,
                                          const std::vector<int>& rankAt, int root, int maxRank)
{
    using u128 = unsigned __int128;
    const int shareBits = maxRank;
    const int fractionBits = 2 * maxRank + 2;
    const std::uint64_t one = std::uint64_t{1} << fractionBits;
    const auto n = static_cast<std::size_t>(root);  // the ancestors stand before the horse
    const int sire = sireAt[n];
    const int dam = damAt[n];
    if (sire == kNoOne || dam == kNoOne)
        return CBinaryFraction({0, 0}, fractionBits);

    // The sire's and the dam's shares of every ancestor, in one pass from
    // the horse down: a horse's share reaches its parents halved.
    std::vector<std::uint32_t> ofSire(n, 0), ofDam(n, 0);
    ofSire[static_cast<std::size_t>(sire)] = std::uint32_t{1} << shareBits;
    ofDam[static_cast<std::size_t>(dam)] = std::uint32_t{1} << shareBits;
    std::vector<std::uint8_t> parentOfCommon(n, 0);
    for (std::size_t i = n; i-- > 0;) {
        const auto common = static_cast<std::uint8_t>(ofSire[i] != 0 && ofDam[i] != 0);
        for (const int parent : {sireAt[i], damAt[i]}) {
            if (parent == kNoOne)
                continue;
            const auto p = static_cast<std::size_t>(parent);
            ofSire[p] += ofSire[i] / 2;
            ofDam[p] += ofDam[i] / 2;
            parentOfCommon[p] |= common;
        }
    }

    // The common ancestors (the parents of one are common too), numbered
    // anew by rank, each rank from a multiple of 64 on, so that a word of the
    // waiting bits below never holds a horse and its parent. The number after
    // the last rank's, none, stands for an unknown parent, so that the walks
    // need no test for one: what it gathers is never read.
    const auto ranks = static_cast<std::size_t>(maxRank) + 1;
    std::vector<std::uint32_t> rankStart(ranks + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        if (ofSire[i] != 0 && ofDam[i] != 0)
            ++rankStart[static_cast<std::size_t>(rankAt[i]) + 1];
    for (std::size_t r = 0; r < ranks; ++r)
        rankStart[r + 1] = (rankStart[r] + rankStart[r + 1] + 63) / 64 * 64;
    const std::uint32_t none = rankStart[ranks];
    const std::size_t size = none + std::size_t{1};
    std::vector<std::uint32_t> renumbered(n, none);
    std::vector<std::uint32_t> order;  // the common ancestors' numbers, ancestors first
    {
        std::vector<std::uint32_t> next(rankStart.begin(), rankStart.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            if (ofSire[i] != 0 && ofDam[i] != 0)
                renumbered[i] = next[static_cast<std::size_t>(rankAt[i])]++;
    }
    struct Common {
        std::uint32_t sire, dam;  // numbers, or none
        std::uint64_t sampling;   // D
    };
    std::vector<Common> horses(size, Common{none, none, 0});
    std::vector<std::uint8_t> rank(size, 0);
    std::vector<std::uint8_t> swept(size, 0);
    std::vector<std::uint64_t> kinshipTerm(size, 0);  // T(s, j) T(d, j)
    for (std::size_t i = 0; i < n; ++i) {
        if (ofSire[i] == 0 || ofDam[i] == 0)
            continue;
        const std::uint32_t c = renumbered[i];
        order.push_back(c);
        horses[c].sire = sireAt[i] == kNoOne ? none : renumbered[static_cast<std::size_t>(sireAt[i])];
        horses[c].dam = damAt[i] == kNoOne ? none : renumbered[static_cast<std::size_t>(damAt[i])];
        rank[c] = static_cast<std::uint8_t>(rankAt[i]);
        swept[c] = parentOfCommon[i] != 0 && sireAt[i] != kNoOne && damAt[i] != kNoOne;  // else F is 0
        kinshipTerm[c] = std::uint64_t{ofSire[i]} * ofDam[i];
    }

    // Ancestors first: D of each common ancestor, then F of those that are a
    // parent of one, by the sweep of its shares over its ancestors, walked by
    // rank from its own down, so that each is met once with its whole share.
    // A bit per number marks the shares waiting; each share is put back to 0
    // as it is taken.
    std::vector<std::uint64_t> inbreeding(size, 0);
    std::vector<std::uint32_t> share(size, 0);
    std::vector<std::uint64_t> waiting(size / 64 + 1, 0);
    u128 kinship = 0;
    for (const std::uint32_t i : order) {
        const std::uint32_t s = horses[i].sire;
        const std::uint32_t d = horses[i].dam;
        std::uint64_t& sampling = horses[i].sampling;
        if (s == none && d == none)
            sampling = one;
        else if (s == none || d == none)
            sampling = one / 4 * 3 - inbreeding[s == none ? d : s] / 4;
        else
            sampling = one / 2 - (inbreeding[s] + inbreeding[d]) / 4;
        kinship += static_cast<u128>(kinshipTerm[i]) * sampling;
        if (swept[i] == 0)
            continue;

        share[i] = std::uint32_t{1} << shareBits;
        waiting[i / 64] |= std::uint64_t{1} << (i % 64);
        u128 sum = 0;
        for (std::size_t r = rank[i] + std::size_t{1}; r-- > 0;) {
            for (std::uint32_t word = rankStart[r] / 64; word < rankStart[r + 1] / 64; ++word) {
                std::uint64_t bits = waiting[word];
                if (bits == 0)
                    continue;
                waiting[word] = 0;
                for (; bits != 0; bits &= bits - 1) {
                    const std::uint32_t at = word * 64 + static_cast<std::uint32_t>(std::countr_zero(bits));
                    const std::uint64_t l = share[at];
                    share[at] = 0;
                    const Common& horse = horses[at];
                    sum += static_cast<u128>(l * l) * horse.sampling;
                    const auto half = static_cast<std::uint32_t>(l / 2);
                    share[horse.sire] += half;
                    share[horse.dam] += half;
                    waiting[horse.sire / 64] |= std::uint64_t{1} << (horse.sire % 64);
                    waiting[horse.dam / 64] |= std::uint64_t{1} << (horse.dam % 64);
                }
            }
        }
        inbreeding[i] = static_cast<std::uint64_t>(sum >> (2 * shareBits)) - one;
    }
    return CBinaryFraction({static_cast<std::uint64_t>(kinship >> (2 * shareBits + 1)), 0}, fractionBits);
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
                         const ParentReader& readParents, Method method)
{
    generations = std::clamp(generations, 1, kMaxGenerations);

    // 1. The cut ancestry, breadth first so that each horse is met first in
    // the lowest generation it appears in; only horses of a generation below
    // the cut have their parents read.
    std::vector<Node> nodes;
    KeyTable indexOf;  // identity -> node
    nodes.push_back({self, 0, kNoOne, kNoOne});
    if (self)
        indexOf.Insert(KeyOf(*self), 0);
    auto nodeOf = [&](int category, std::uint32_t offset, int generation) {
        if (offset == 0)
            return kNoOne;
        const HorseId id{category, offset};
        const std::uint32_t known = indexOf.Find(KeyOf(id));
        if (known != KeyTable::kAbsent)
            return static_cast<int>(known);
        indexOf.Insert(KeyOf(id), static_cast<std::uint32_t>(nodes.size()));
        nodes.push_back({id, generation, kNoOne, kNoOne});
        return static_cast<int>(nodes.size()) - 1;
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

    // Positions ordered by rank, then post-order: a parent's rank is below its
    // child's, so a horse stands after all its ancestors and the horse itself
    // last; horses of one depth stand together, which keeps the sweep's
    // shares close in memory.
    const std::size_t n = nodes.size();
    const int maxRank = *std::max_element(rank.begin(), rank.end());
    std::vector<int> inPostOrder(n);
    for (std::size_t i = 0; i < n; ++i)
        inPostOrder[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    std::vector<int> rankStart(static_cast<std::size_t>(maxRank) + 2, 0);
    for (const int r : rank)
        ++rankStart[static_cast<std::size_t>(r) + 1];
    for (std::size_t r = 1; r < rankStart.size(); ++r)
        rankStart[r] += rankStart[r - 1];
    std::vector<int> position(n);
    for (const int node : inPostOrder)
        position[static_cast<std::size_t>(node)] = rankStart[static_cast<std::size_t>(rank[node])]++;
    std::vector<int> sireAt(n, kNoOne), damAt(n, kNoOne);
    for (std::size_t i = 0; i < n; ++i) {
        const auto at = static_cast<std::size_t>(position[i]);
        sireAt[at] = nodes[i].sire == kNoOne ? kNoOne : position[nodes[i].sire];
        damAt[at] = nodes[i].dam == kNoOne ? kNoOne : position[nodes[i].dam];
    }
    const int root = position[0];

    if (method == Method::pairwise || maxRank > kSweepMaxRank)
        m_coefficient = PairwiseCoefficient(sireAt, damAt, root, maxRank);
    else if (method == Method::everyAncestor)
        m_coefficient = SweepCoefficient(sireAt, damAt, root, maxRank);
    else {
        std::vector<int> rankAt(n);
        for (std::size_t i = 0; i < n; ++i)
            rankAt[static_cast<std::size_t>(position[i])] = rank[i];
        m_coefficient = CommonAncestorCoefficient(sireAt, damAt, rankAt, root, maxRank);
    }
}
