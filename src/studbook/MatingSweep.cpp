#include "MatingSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

constexpr std::int32_t kNone = SweepPedigree::kNone;
constexpr double kNotComputed = std::numeric_limits<double>::quiet_NaN();

// A row of A for up to kLanes parents at once, one lane each: the walks over
// the pedigree are shared, and the lanes' sums vectorize. Over the whole
// book a batch's walks cost about the same however many lanes are used, so
// wide batches pay.
constexpr std::size_t kLanes = 32;
using Lanes = double __attribute__((vector_size(kLanes * sizeof(double))));

// Rows of lanes on 64-byte boundaries, as the widest vectors below take them
// (the type's own alignment is that of the width the file is built for).
template <class T>
struct CacheLineAllocator {
    using value_type = T;
    CacheLineAllocator() = default;
    template <class U>
    CacheLineAllocator(const CacheLineAllocator<U>&)
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{64})); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, std::align_val_t{64}); }
    friend bool operator==(const CacheLineAllocator&, const CacheLineAllocator&) { return true; }
};

// The walks' lane sums in the widest vectors the processor has, chosen when
// the program starts; plain additions and multiplications in any width, so
// every width gives the same bits. Not under ThreadSanitizer: the chooser
// runs while the program is loaded, before the sanitizer's runtime is up,
// and its instrumented code crashes there.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define ZENKORA_WIDE_LANES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ZENKORA_WIDE_LANES
#endif

// One foal whose F comes from the row of pivot, one of its parents, at mate,
// the other.
struct Target {
    std::int32_t pivot, foal, mate;
};

// The matings covered by few parents: greedily, the parent with the most
// matings not yet covered first. Sorted by pivot.
std::vector<Target> CoverMatings(const SweepPedigree& pedigree, const std::vector<std::int32_t>& foals)
{
    const std::size_t n = pedigree.sire.size();
    std::vector<std::int32_t> uncovered(n, 0);
    for (const std::int32_t j : foals) {
        ++uncovered[static_cast<std::size_t>(pedigree.sire[static_cast<std::size_t>(j)])];
        ++uncovered[static_cast<std::size_t>(pedigree.dam[static_cast<std::size_t>(j)])];
    }
    std::vector<std::int32_t> foalStart(n + 1, 0);
    for (std::size_t v = 0; v < n; ++v)
        foalStart[v + 1] = foalStart[v] + uncovered[v];
    std::vector<std::int32_t> foalsOf(static_cast<std::size_t>(foalStart[n]));
    {
        std::vector<std::int32_t> next(foalStart.begin(), foalStart.end() - 1);
        for (const std::int32_t j : foals)
            for (const std::int32_t parent :
                 {pedigree.sire[static_cast<std::size_t>(j)], pedigree.dam[static_cast<std::size_t>(j)]})
                foalsOf[static_cast<std::size_t>(next[static_cast<std::size_t>(parent)]++)] = j;
    }
    std::int32_t most = 0;
    for (const std::int32_t count : uncovered)
        most = std::max(most, count);
    // Parents by their count of matings not covered, each entry checked
    // against the count when taken.
    std::vector<std::vector<std::int32_t>> byCount(static_cast<std::size_t>(most) + 1);
    for (std::size_t v = 0; v < n; ++v)
        if (uncovered[v] > 0)
            byCount[static_cast<std::size_t>(uncovered[v])].push_back(static_cast<std::int32_t>(v));
    std::vector<std::uint8_t> covered(n, 0);  // by foal
    std::vector<Target> targets;
    targets.reserve(foals.size());
    for (std::int32_t count = most; count > 0;) {
        std::vector<std::int32_t>& bucket = byCount[static_cast<std::size_t>(count)];
        if (bucket.empty()) {
            --count;
            continue;
        }
        const std::int32_t pivot = bucket.back();
        bucket.pop_back();
        if (uncovered[static_cast<std::size_t>(pivot)] != count)
            continue;
        uncovered[static_cast<std::size_t>(pivot)] = 0;
        for (std::int32_t f = foalStart[static_cast<std::size_t>(pivot)];
             f < foalStart[static_cast<std::size_t>(pivot) + 1]; ++f) {
            const std::int32_t foal = foalsOf[static_cast<std::size_t>(f)];
            if (covered[static_cast<std::size_t>(foal)] != 0)
                continue;
            covered[static_cast<std::size_t>(foal)] = 1;
            const std::int32_t s = pedigree.sire[static_cast<std::size_t>(foal)];
            const std::int32_t mate = s == pivot ? pedigree.dam[static_cast<std::size_t>(foal)] : s;
            targets.push_back({pivot, foal, mate});
            std::int32_t& left = uncovered[static_cast<std::size_t>(mate)];
            if (left > 0 && --left > 0)
                byCount[static_cast<std::size_t>(left)].push_back(mate);
        }
    }
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) { return a.pivot < b.pivot; });
    return targets;
}

// The rows of a batch of pivots, read at their targets' mates. One array
// serves the three steps of a batch, so that it stays in the cache: the
// shares of the lanes' parents in each ancestor, which the walk up turns
// into w = D T' e(p), which the walk down turns into the rows A(., p) = T w,
// a horse's parents' rows being done before its own.
class CBatchRows {
public:
    CBatchRows(const SweepPedigree& pedigree, const std::vector<Target>& targets, std::vector<double>& inbreeding)
        : m_pedigree(pedigree), m_targets(targets), m_inbreeding(inbreeding), m_sampling(pedigree.sire.size(), kNotComputed),
          m_lanes(pedigree.sire.size(), Lanes{}), m_reached(pedigree.sire.size(), 0), m_wanted(pedigree.sire.size(), 0)
    {
    }

    // batch holds the first target of each pivot; the batch's targets end at endOfTargets.
    void Run(const std::vector<std::size_t>& batch, std::size_t endOfTargets)
    {
        const std::size_t lowest = WalkUp(batch);
        const std::size_t highest = WalkDown(batch, endOfTargets, lowest);
        for (std::size_t lane = 0; lane < batch.size(); ++lane) {
            const std::size_t end = lane + 1 < batch.size() ? batch[lane + 1] : endOfTargets;
            for (std::size_t t = batch[lane]; t < end; ++t)
                m_inbreeding[static_cast<std::size_t>(m_targets[t].foal)] =
                    m_lanes[static_cast<std::size_t>(m_targets[t].mate)][lane] / 2;
        }
        std::fill(m_lanes.begin() + static_cast<long>(lowest), m_lanes.begin() + static_cast<long>(highest) + 1, Lanes{});
    }

private:
    double Sampling(std::size_t j)
    {
        double& d = m_sampling[j];
        if (std::isnan(d))
            d = SamplingVariance(m_pedigree, m_inbreeding, j);
        return d;
    }

    // w = D T' e(p) for each lane's pivot; returns the lowest node reached.
    ZENKORA_WIDE_LANES std::size_t WalkUp(const std::vector<std::size_t>& batch)
    {
        std::size_t top = 0;
        for (std::size_t lane = 0; lane < batch.size(); ++lane) {
            const auto pivot = static_cast<std::size_t>(m_targets[batch[lane]].pivot);
            m_lanes[pivot][lane] = 1.0;
            m_reached[pivot] = 1;
            top = std::max(top, pivot);
        }
        // The walk ends with the last horse reached: pending counts those
        // marked and not yet walked.
        std::size_t pending = 0;
        for (std::size_t lane = 0; lane < batch.size(); ++lane)
            pending += m_reached[static_cast<std::size_t>(m_targets[batch[lane]].pivot)] != 0 ? 1 : 0;
        std::size_t lowest = top;
        for (std::size_t j = top + 1; pending > 0 && j-- > 0;) {
            if (m_reached[j] == 0)
                continue;
            m_reached[j] = 0;
            --pending;
            lowest = j;
            const Lanes half = m_lanes[j] * 0.5;
            for (const std::int32_t parent : {m_pedigree.sire[j], m_pedigree.dam[j]})
                if (parent != kNone) {
                    m_lanes[static_cast<std::size_t>(parent)] += half;
                    std::uint8_t& reached = m_reached[static_cast<std::size_t>(parent)];
                    pending += reached == 0 ? 1 : 0;
                    reached = 1;
                }
            m_lanes[j] *= Sampling(j);
        }
        return lowest;
    }

    // The rows T w at the mates' ancestors alone (marked by a walk up from
    // the mates); below the lowest weighted horse every row is 0. Returns
    // the highest node written.
    ZENKORA_WIDE_LANES std::size_t WalkDown(const std::vector<std::size_t>& batch, std::size_t endOfTargets, std::size_t lowest)
    {
        std::size_t highest = lowest;
        for (std::size_t t = batch.front(); t < endOfTargets; ++t)
            highest = std::max({highest, static_cast<std::size_t>(m_targets[t].mate),
                                static_cast<std::size_t>(m_targets[t].pivot)});
        // Rows below the lowest horse weighted are 0 and need no walk.
        for (std::size_t t = batch.front(); t < endOfTargets; ++t)
            if (static_cast<std::size_t>(m_targets[t].mate) >= lowest)
                m_wanted[static_cast<std::size_t>(m_targets[t].mate)] = 1;
        for (std::size_t j = highest + 1; j-- > lowest;)
            if (m_wanted[j] != 0)
                for (const std::int32_t parent : {m_pedigree.sire[j], m_pedigree.dam[j]})
                    if (parent != kNone && static_cast<std::size_t>(parent) >= lowest)
                        m_wanted[static_cast<std::size_t>(parent)] = 1;
        for (std::size_t j = lowest; j <= highest; ++j) {
            if (m_wanted[j] == 0)
                continue;
            m_wanted[j] = 0;
            Lanes value = m_lanes[j];
            for (const std::int32_t parent : {m_pedigree.sire[j], m_pedigree.dam[j]})
                if (parent != kNone && static_cast<std::size_t>(parent) >= lowest)
                    value += m_lanes[static_cast<std::size_t>(parent)] * 0.5;
            m_lanes[j] = value;
        }
        return highest;
    }

    const SweepPedigree& m_pedigree;
    const std::vector<Target>& m_targets;
    std::vector<double>& m_inbreeding;
    std::vector<double> m_sampling;
    std::vector<Lanes, CacheLineAllocator<Lanes>> m_lanes;  // all 0 between batches
    std::vector<std::uint8_t> m_reached;
    std::vector<std::uint8_t> m_wanted;
};

}  // namespace

double SamplingVariance(const SweepPedigree& pedigree, const std::vector<double>& inbreeding, std::size_t node)
{
    const std::int32_t s = pedigree.sire[node];
    const std::int32_t m = pedigree.dam[node];
    if (s == kNone && m == kNone)
        return 1.0;
    if (s == kNone || m == kNone)
        return 0.75 - inbreeding[static_cast<std::size_t>(s == kNone ? m : s)] / 4;
    return 0.5 - (inbreeding[static_cast<std::size_t>(s)] + inbreeding[static_cast<std::size_t>(m)]) / 4;
}

void SweepMatings(const SweepPedigree& pedigree, const std::vector<std::int32_t>& foals,
                  std::vector<double>& inbreeding, const StopRequest& stop)
{
    const std::vector<Target> targets = CoverMatings(pedigree, foals);
    CBatchRows rows(pedigree, targets, inbreeding);
    // A pivot joins a batch only while none of the batch's foals is its
    // ancestor (each of its ancestors' D must be known), which in
    // ancestors-first order is: its place comes before every foal of the batch.
    const std::size_t n = pedigree.sire.size();
    std::vector<std::size_t> batch;
    std::size_t firstFoal = n;
    for (std::size_t t = 0; t < targets.size();) {
        const auto pivot = static_cast<std::size_t>(targets[t].pivot);
        if (!batch.empty() && (batch.size() == kLanes || pivot >= firstFoal)) {
            ThrowIfStopped(stop);
            rows.Run(batch, t);
            batch.clear();
            firstFoal = n;
        }
        batch.push_back(t);
        for (; t < targets.size() && static_cast<std::size_t>(targets[t].pivot) == pivot; ++t)
            firstFoal = std::min(firstFoal, static_cast<std::size_t>(targets[t].foal));
    }
    if (!batch.empty()) {
        ThrowIfStopped(stop);
        rows.Run(batch, targets.size());
    }
}
