// The coefficient of inbreeding of a small stud book against a second exact
// computation written here: the kinship recursion over the cut ancestry, in
// 128-bit numbers, which hold every value of a stud book of at most 48
// horses. All three methods must give its value, or find a horse that is its
// own ancestor exactly when it finds one.
//
// Input: the number of stallions and of broodmares (1 to 24 each), the
// generations (1 to 30), the horse (a byte each: its file and its record),
// then the sire and dam of every stallion and broodmare in turn (0 unknown,
// else the record of the parent; a record past the last is unknown).
#include "Inbreeding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

using u128 = unsigned __int128;
constexpr int kFractionBits = 120;
constexpr u128 kOne = u128{1} << kFractionBits;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Next() { return m_pos < m_size ? m_data[m_pos++] : 0; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A horse as (file, record), record 1 and up; parents 0 for unknown.
struct StudBook {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> parents[2];  // by record - 1

    std::pair<std::uint32_t, std::uint32_t> Of(int file, std::uint32_t record) const
    {
        const auto& horses = parents[file];
        return record >= 1 && record <= horses.size() ? horses[record - 1] : std::pair<std::uint32_t, std::uint32_t>{0, 0};
    }
};

// The oracle: the ancestry cut at generations by each horse's shortest line
// from the horse, then the kinship f(a, b) = (f(sire(a), b) + f(dam(a), b)) / 2
// with a the horse of the longer line of ancestors, f(a, a) = (1 + f(sire, dam)) / 2.
class Oracle {
public:
    // Nothing when a horse of the cut ancestry is its own ancestor.
    static std::optional<u128> Coefficient(const StudBook& book, int rootFile, std::uint32_t root, int generations)
    {
        Oracle oracle;
        // Node 0 is the horse; others are (file, record).
        std::map<std::pair<int, std::uint32_t>, int> nodeOf{{{rootFile, root}, 0}};
        oracle.m_nodes.push_back({rootFile, root, 0, -1, -1});
        for (std::size_t i = 0; i < oracle.m_nodes.size(); ++i) {
            if (oracle.m_nodes[i].distance >= generations)
                continue;
            const auto [sire, dam] = book.Of(oracle.m_nodes[i].file, oracle.m_nodes[i].record);
            int found[2] = {-1, -1};
            const std::uint32_t records[2] = {sire, dam};
            for (int file = 0; file < 2; ++file) {
                if (records[file] == 0)
                    continue;
                const auto key = std::pair{file, records[file]};
                auto known = nodeOf.find(key);
                if (known == nodeOf.end()) {
                    known = nodeOf.emplace(key, static_cast<int>(oracle.m_nodes.size())).first;
                    oracle.m_nodes.push_back({file, records[file], oracle.m_nodes[i].distance + 1, -1, -1});
                }
                found[file] = known->second;
            }
            oracle.m_nodes[i].sire = found[0];
            oracle.m_nodes[i].dam = found[1];
        }
        oracle.m_depth.assign(oracle.m_nodes.size(), -1);
        oracle.m_visiting.assign(oracle.m_nodes.size(), false);
        for (std::size_t i = 0; i < oracle.m_nodes.size(); ++i)
            if (!oracle.Depth(static_cast<int>(i)))
                return std::nullopt;
        return oracle.Kinship(oracle.m_nodes[0].sire, oracle.m_nodes[0].dam);
    }

private:
    struct Node {
        int file;
        std::uint32_t record;
        int distance;
        int sire, dam;
    };

    // The longest line of known parents above a node; false on a loop.
    bool Depth(int node)
    {
        if (m_depth[static_cast<std::size_t>(node)] >= 0)
            return true;
        if (m_visiting[static_cast<std::size_t>(node)])
            return false;
        m_visiting[static_cast<std::size_t>(node)] = true;
        int depth = 0;
        for (const int parent : {m_nodes[static_cast<std::size_t>(node)].sire, m_nodes[static_cast<std::size_t>(node)].dam}) {
            if (parent < 0)
                continue;
            if (!Depth(parent))
                return false;
            depth = std::max(depth, m_depth[static_cast<std::size_t>(parent)] + 1);
        }
        m_visiting[static_cast<std::size_t>(node)] = false;
        m_depth[static_cast<std::size_t>(node)] = depth;
        return true;
    }

    u128 Kinship(int a, int b)
    {
        if (a < 0 || b < 0)
            return 0;
        if (m_depth[static_cast<std::size_t>(a)] < m_depth[static_cast<std::size_t>(b)])
            std::swap(a, b);
        const auto key = std::pair{a, b};
        if (const auto known = m_memo.find(key); known != m_memo.end())
            return known->second;
        const Node& node = m_nodes[static_cast<std::size_t>(a)];
        const u128 value = a == b ? (kOne + Kinship(node.sire, node.dam)) / 2
                                  : (Kinship(node.sire, b) + Kinship(node.dam, b)) / 2;
        m_memo.emplace(key, value);
        return value;
    }

    std::vector<Node> m_nodes;
    std::vector<int> m_depth;
    std::vector<bool> m_visiting;
    std::map<std::pair<int, int>, u128> m_memo;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes in(data, size);
    StudBook book;
    const std::uint32_t counts[2] = {1u + in.Next() % 24u, 1u + in.Next() % 24u};
    const int generations = 1 + in.Next() % CInbreeding::kMaxGenerations;
    const int rootFile = in.Next() % 2;
    const std::uint32_t root = 1 + in.Next() % counts[rootFile];
    for (int file = 0; file < 2; ++file)
        for (std::uint32_t i = 0; i < counts[file]; ++i) {
            const std::uint32_t sire = in.Next();
            const std::uint32_t dam = in.Next();
            book.parents[file].emplace_back(sire <= counts[0] ? sire : 0, dam <= counts[1] ? dam : 0);
        }

    auto parentsOf = [](std::pair<std::uint32_t, std::uint32_t> records) {
        return std::pair<HorseRef, HorseRef>{{Category::stallion, records.first}, {Category::broodmare, records.second}};
    };
    const CInbreeding::ParentReader readParents = [&](const HorseRef& horse) {
        return parentsOf(book.Of(CategoryIndex(horse.category), horse.record));
    };
    const auto [sire, dam] = book.Of(rootFile, root);
    const std::optional<u128> expected = Oracle::Coefficient(book, rootFile, root, generations);
    for (const auto method :
         {CInbreeding::Method::commonAncestors, CInbreeding::Method::everyAncestor, CInbreeding::Method::pairwise}) {
        const CInbreeding inbreeding(HorseRef{static_cast<Category>(rootFile), root}, parentsOf({sire, dam}).first,
                                     parentsOf({sire, dam}).second, generations, readParents, method);
        if (inbreeding.Coefficient().has_value() != expected.has_value() ||
            inbreeding.OwnAncestor().has_value() == expected.has_value())
            std::abort();
        if (expected &&
            !(*inbreeding.Coefficient() ==
              CBinaryFraction({static_cast<std::uint64_t>(*expected), static_cast<std::uint64_t>(*expected >> 64)},
                              kFractionBits)))
            std::abort();
    }
    return 0;
}
