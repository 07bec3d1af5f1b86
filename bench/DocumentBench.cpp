// The document's operations on the full-size database, each as the user
// starts it: lookups at the end of the longest name chains, pedigree builds,
// the cross list, a whole report written to disk, the offspring scan of all
// three files, the coefficient of inbreeding and its shares, the largest
// female family and sire line, and the carriers of an ancestor, beside a
// plain sequential read of the same files' bytes, and the mating planner's
// rankings beside one trial mating per candidate.
#include "Carriers.h"
#include "CoiShares.h"
#include "FullSizeDatabase.h"
#include "MessageBox.h"
#include "Crosses.h"
#include "DatabaseCheck.h"
#include "DatabaseDump.h"
#include "Lines.h"
#include "KinshipEngine.h"
#include "MatingGrid.h"
#include "MatingPlan.h"
#include "Population.h"
#include "PedigreeDoc.h"
#include "Relation.h"
#include "RepeatedAncestors.h"
#include "Profile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace fs = std::filesystem;

namespace {

class SilentMessageBox : public IMessageBox {
public:
    int MessageBox(std::string_view, std::string_view, UINT) override
    {
        throw std::runtime_error("the full-size database is missing from " ZENKORA_FULL_DAT);
    }
    void MessageBeep(UINT) override {}
};

// The document over the full-size database (or the one of overlapping
// generations), its profile and reports in a folder of their own, and the
// offsets of the horses the benchmarks use.
class Bench {
public:
    static Bench& Get()
    {
        static Bench bench(Generations::layered, ZENKORA_FULL_DAT);
        return bench;
    }
    static Bench& Overlapping()
    {
        static Bench bench(Generations::overlapping, ZENKORA_FULL_DAT "-overlapping");
        return bench;
    }

    CPedigreeDoc& Doc() { return *m_doc; }
    const FullSizeDatabase& Database() const { return m_database; }
    long DeepestActiveHorse() const { return m_deepest; }
    long MostPopularSire() const { return m_popularSire; }
    // The stallion with the most descendants within seven generations in
    // all three files, found once.
    HorseRef MostDescendedSire()
    {
        if (m_mostDescended.IsUnknown()) {
            const CHorseDatabase& database = m_doc->Database();
            std::size_t most = 0;
            for (std::uint32_t record = 1; record < database.RecordCount(Category::stallion); ++record) {
                const HorseRef sire{Category::stallion, record};
                if (std::all_of(kCategories.begin(), kCategories.end(),
                                [&](Category file) { return database.ChildrenOf(sire, file).empty(); }))
                    continue;  // no descendants at all
                const std::size_t count = FindCarriers(database, {sire, 7}).size();
                if (count > most) {
                    most = count;
                    m_mostDescended = {Category::stallion, record};
                }
            }
        }
        return m_mostDescended;
    }
    // The root without a parent of its file whose whole tree is the largest.
    HorseRef LargestFemaleFamily() const { return m_largestFamily; }
    HorseRef LargestSireLine() const { return m_largestSireLine; }
    // The broodmare with the longest line of known parents above her.
    HorseRef DeepestBroodmare() const { return m_deepestBroodmare; }
    // The kinship engine kept with the database as the window keeps it, its
    // F computed at the first call.
    const CKinshipEngine& Engine()
    {
        if (!m_engine)
            m_engine = std::make_unique<CKinshipEngine>(m_doc->Database());
        m_engine->Inbreeding();
        return *m_engine;
    }

private:
    Bench(Generations generations, const char* dataDir)
        : m_database(GenerateFullSizeDatabase(kFullSizeSeed, generations))
    {
        WriteFullSizeDatabaseUnlessCurrent(m_database, dataDir);
        std::string pattern = (fs::temp_directory_path() / "zenkora-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        m_folder = pattern;
        fs::create_directories(m_folder / "text");
        m_profile = std::make_unique<CIniProfile>(m_folder / "ZENKORA.INI");
        m_profile->WriteString("Environ.", "Dir", dataDir);
        m_profile->WriteString("Environ.", "TxtDir", (m_folder / "text").string());
        m_profile->WriteInt("Environ.", "DataMode", 4);
        m_profile->WriteInt("Environ.", "JrMode", 7);
        m_doc = std::make_unique<CPedigreeDoc>(*m_profile, m_messages);
        m_deepest = Find(2, m_database.deepestActiveHorse);
        m_popularSire = Find(0, m_database.mostPopularSire);
        m_largestFamily = LargestTree(Category::broodmare, FemaleFamily);
        m_largestSireLine = LargestTree(Category::stallion, SireLineTree);
        m_deepestBroodmare = FindDeepestBroodmare();
    }

    HorseRef FindDeepestBroodmare() const
    {
        const CParentGraph graph(m_doc->Database());
        std::vector<int> rank(static_cast<std::size_t>(graph.Size()), 0);
        HorseRef deepest{Category::broodmare, 1};
        int deepestRank = -1;
        for (const std::int32_t horse : graph.AncestorsFirst()) {
            int r = 0;
            for (const std::int32_t parent : {graph.Sire(horse), graph.Dam(horse)})
                if (parent != CParentGraph::kNone)
                    r = std::max(r, rank[static_cast<std::size_t>(parent)] + 1);
            rank[static_cast<std::size_t>(horse)] = r;
            if (graph.Horse(horse).category == Category::broodmare && r > deepestRank) {
                deepestRank = r;
                deepest = graph.Horse(horse);
            }
        }
        return deepest;
    }
    ~Bench()
    {
        m_doc.reset();
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }

    long Find(int category, const std::string& name)
    {
        const std::uint32_t record = m_doc->FindHorse(static_cast<Category>(category), name).match;
        if (record == 0)
            throw std::runtime_error("a generated horse is not found by its name");
        return static_cast<long>(HorseRef{static_cast<Category>(category), record}.Offset());
    }

    template <class Build>
    HorseRef LargestTree(Category file, Build build) const
    {
        const CHorseDatabase& database = m_doc->Database();
        HorseRef largest;
        std::size_t size = 0;
        for (std::uint32_t record = 1; record < database.RecordCount(file); ++record) {
            const HorseRef root{file, record};
            const auto [sire, dam] = database.Parents(root);
            if (!(file == Category::stallion ? sire : dam).IsUnknown())
                continue;
            const std::size_t nodes = build(database, root, CFamilyTree::kWholeTree, {}).nodes.size();
            if (nodes > size) {
                size = nodes;
                largest = root;
            }
        }
        return largest;
    }

    FullSizeDatabase m_database;
    fs::path m_folder;
    std::unique_ptr<CIniProfile> m_profile;
    SilentMessageBox m_messages;
    std::unique_ptr<CPedigreeDoc> m_doc;
    long m_deepest = 0;
    long m_popularSire = 0;
    HorseRef m_mostDescended;
    HorseRef m_largestFamily;
    HorseRef m_largestSireLine;
    HorseRef m_deepestBroodmare;
    std::unique_ptr<CKinshipEngine> m_engine;
};

void FindHorse(benchmark::State& state, int category, const std::string& key, bool found)
{
    CPedigreeDoc& doc = Bench::Get().Doc();
    const auto file = static_cast<Category>(category);
    for (auto _ : state) {
        // The lookup and the texts of its near names, as a candidate list shows them.
        const NameLookupResult result = doc.FindHorse(file, key);
        if ((result.match != 0) != found) {
            state.SkipWithError("the lookup gave another answer than expected");
            break;
        }
        std::array<char, record_layout::kNameFieldSize> buffer;
        std::size_t bytes = 0;
        for (const NearName& near : result.nearNames)
            bytes += doc.Database().NearNameText(file, near, buffer).size();
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_BuildPedigree(benchmark::State& state)
{
    Bench& bench = Bench::Get();
    CPedigreeDoc& doc = bench.Doc();
    for (auto _ : state) {
        doc.ClearHistory();
        doc.BuildPedigree(HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(bench.DeepestActiveHorse())), static_cast<int>(state.range(0)));
    }
}

// The deep chart's pedigree of the deepest horse with its repeated ancestors
// by record, beside the naive marking by name that the reports' build does
// (BM_BuildPedigree at 7 runs it too).
void BM_BuildDeepChart(benchmark::State& state)
{
    Bench& bench = Bench::Get();
    const CHorseDatabase& database = bench.Doc().Database();
    const HorseRef topic = HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(bench.DeepestActiveHorse()));
    std::size_t repeats = 0;
    for (auto _ : state) {
        const CPedigree pedigree = BuildDeepPedigree(database, topic, static_cast<int>(state.range(0)));
        repeats = FindRepeatedAncestors(pedigree).ancestors.size();
        benchmark::DoNotOptimize(repeats);
    }
    state.counters["repeated"] = static_cast<double>(repeats);
}

void BM_ComputeCrosses(benchmark::State& state)
{
    Bench& bench = Bench::Get();
    CPedigreeDoc& doc = bench.Doc();
    doc.ClearHistory();
    doc.BuildPedigree(HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(bench.DeepestActiveHorse())), static_cast<int>(state.range(0)));
    std::size_t crosses = 0;
    for (auto _ : state) {
        crosses = ComputeCrosses(doc.Pedigree()).size();
        benchmark::DoNotOptimize(crosses);
    }
    state.counters["crosses"] = static_cast<double>(crosses);
}

// The text-output dialog's OK: the report at the depth of DataMode (4, seven
// generations) written to disk, then the chart's topic put back.
void BM_WriteReport(benchmark::State& state)
{
    Bench& bench = Bench::Get();
    CPedigreeDoc& doc = bench.Doc();
    doc.ClearHistory();
    doc.BuildPedigree(HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(bench.DeepestActiveHorse())), CPedigreeDoc::kChartGenerations);
    for (auto _ : state) {
        const std::string path = doc.WriteReportFor(HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(bench.DeepestActiveHorse())));
        benchmark::DoNotOptimize(path);
    }
}

void BM_FindOffspring(benchmark::State& state)
{
    Bench& bench = Bench::Get();
    CPedigreeDoc& doc = bench.Doc();
    doc.ClearHistory();
    doc.BuildPedigree(HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(bench.MostPopularSire())), CPedigreeDoc::kChartGenerations);
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<CPedigreeDoc::OffspringLine> offspring = doc.FindOffspring();
        found = offspring.size();
    }
    state.counters["offspring"] = static_cast<double>(found);
}

// The coefficient of inbreeding of the deepest active horse as the status
// bar asks for it after a topic change, its ancestry read through the
// document. The sweep over every ancestor of every horse of the ancestry, the
// method before the sum over the common ancestors, runs beside it as its
// baseline; both must give the same value.
void Coi(benchmark::State& state, Bench& bench, int generations, CInbreeding::Method method)
{
    CPedigreeDoc& doc = bench.Doc();
    const CInbreeding reference =
        doc.InbreedingOf(HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(bench.DeepestActiveHorse())), generations, CInbreeding::Method::everyAncestor);
    std::size_t ancestry = 0;
    for (auto _ : state) {
        const CInbreeding inbreeding = doc.InbreedingOf(HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(bench.DeepestActiveHorse())), generations, method);
        if (!inbreeding.Coefficient() || inbreeding.Coefficient()->Decimal(18) != reference.Coefficient()->Decimal(18)) {
            state.SkipWithError("the methods give different coefficients");
            break;
        }
        ancestry = inbreeding.AncestryCount();
    }
    state.counters["horses"] = static_cast<double>(ancestry);
    if (reference.Coefficient())
        state.counters["F_percent"] = reference.Coefficient()->ToDouble() * 100;
}

void BM_Coi(benchmark::State& state)
{
    Coi(state, Bench::Get(), static_cast<int>(state.range(0)), CInbreeding::Method::commonAncestors);
}

void BM_CoiEveryAncestor(benchmark::State& state)
{
    Coi(state, Bench::Get(), static_cast<int>(state.range(0)), CInbreeding::Method::everyAncestor);
}

// The deepest active horse of the stud book of overlapping generations, whose
// lines within 30 generations run far deeper than 30.
void BM_CoiOverlapping(benchmark::State& state, CInbreeding::Method method)
{
    Coi(state, Bench::Overlapping(), CInbreeding::kMaxGenerations, method);
}

// The whole tree of the largest female family or sire line, as the tree
// dialog builds it when it opens. Its baseline is the plain read below scaled
// to the tree's horses: "plain_read_share" is their part of the records read.
void FamilyTree(benchmark::State& state, HorseRef root,
                CFamilyTree (*build)(const CHorseDatabase&, HorseRef, std::uint32_t, const StopRequest&))
{
    const CHorseDatabase& database = Bench::Get().Doc().Database();
    std::size_t horses = 0;
    for (auto _ : state) {
        const CFamilyTree tree = build(database, root, CFamilyTree::kWholeTree, {});
        horses = tree.nodes.size();
        benchmark::DoNotOptimize(tree.nodes.data());
    }
    std::size_t records = 0;
    for (Category file : kCategories)
        records += database.RecordCount(file);
    state.counters["horses"] = static_cast<double>(horses);
    state.counters["plain_read_share"] = static_cast<double>(horses) / static_cast<double>(records);
}

void BM_FemaleFamily(benchmark::State& state)
{
    FamilyTree(state, Bench::Get().LargestFemaleFamily(), FemaleFamily);
}

void BM_SireLine(benchmark::State& state)
{
    FamilyTree(state, Bench::Get().LargestSireLine(), SireLineTree);
}

// The shares of the coefficient of the deepest active horse, as the dialog
// asks for them; they must add up to the coefficient.
void CoiSharesOf(benchmark::State& state, Bench& bench, int generations)
{
    CPedigreeDoc& doc = bench.Doc();
    const HorseRef horse = HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(bench.DeepestActiveHorse()));
    const CInbreeding reference = doc.InbreedingOf(HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(bench.DeepestActiveHorse())), generations);
    std::size_t ancestors = 0;
    for (auto _ : state) {
        const CoiShares shares = ComputeCoiSharesOf(doc.Database(), horse, generations);
        // Exact sums equal the coefficient; the fixed point of deep lines
        // agrees far beyond the ten decimals printed.
        if (!reference.Coefficient() || shares.coefficient.Decimal(18) != reference.Coefficient()->Decimal(18)) {
            state.SkipWithError("the shares do not add up to the coefficient");
            break;
        }
        ancestors = shares.ancestors.size();
    }
    state.counters["ancestors"] = static_cast<double>(ancestors);
}

void BM_CoiShares(benchmark::State& state)
{
    CoiSharesOf(state, Bench::Get(), static_cast<int>(state.range(0)));
}

// The shares of the same horse as BM_Coi/overlapping_30, and over every
// generation as 近交分析's 全代 asks for them (no coefficient to check against).
void BM_CoiSharesOverlapping(benchmark::State& state)
{
    CoiSharesOf(state, Bench::Overlapping(), CInbreeding::kMaxGenerations);
}

void BM_CoiSharesOverlappingAll(benchmark::State& state)
{
    Bench& bench = Bench::Overlapping();
    const HorseRef horse = HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(bench.DeepestActiveHorse()));
    std::size_t ancestors = 0;
    for (auto _ : state)
        ancestors = ComputeCoiSharesOf(bench.Doc().Database(), horse, CoiShares::kAllGenerations).ancestors.size();
    state.counters["ancestors"] = static_cast<double>(ancestors);
}

// The carriers of the stallion with the most descendants within seven
// generations, in all files: one pass down the children table, and as its
// baseline one pedigree built for every horse, which must give the same.
void Carriers(benchmark::State& state, bool perHorse)
{
    Bench& bench = Bench::Get();
    const CHorseDatabase& database = bench.Doc().Database();
    const CarrierQuery query{bench.MostDescendedSire(), 7};
    const std::vector<CarrierHorse> reference = FindCarriers(database, query);
    std::vector<CarrierHorse> carriers;
    for (auto _ : state)
        carriers = perHorse ? FindCarriersByPedigrees(database, query) : FindCarriers(database, query);
    if (carriers != reference)
        state.SkipWithError("the two ways give different carriers");
    state.counters["carriers"] = static_cast<double>(reference.size());
}

void BM_Carriers(benchmark::State& state)
{
    Carriers(state, false);
}

void BM_CarriersPerHorse(benchmark::State& state)
{
    Carriers(state, true);
}

// The planner's fixed horses: the deepest broodmare, every stallion her
// candidate, and the stallion with the most offspring, every broodmare his.
HorseRef PlannedHorse(bool broodmare)
{
    Bench& bench = Bench::Get();
    return broodmare ? bench.DeepestBroodmare()
                     : HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(bench.MostPopularSire()));
}

// A whole ranking as the planner's dialog asks for it, with the parents'
// arrays and F of the book kept with the database: all three columns of
// every candidate, the default order.
void BM_PlanMating(benchmark::State& state, bool broodmare)
{
    const CKinshipEngine& engine = Bench::Get().Engine();
    const HorseRef fixed = PlannedHorse(broodmare);
    std::size_t candidates = 0;
    for (auto _ : state) {
        const CMatingPlan plan(engine.Graph(), fixed, {}, engine.IfReady());
        const std::vector<std::size_t> ranking = plan.Ranking(CMatingPlan::Order::allGenerations);
        candidates = ranking.size();
        benchmark::DoNotOptimize(ranking.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}

// The baseline: the same columns through one trial mating per candidate, as
// a user would try them one by one (the foal's pedigree and crosses, its
// coefficient over five generations and over thirty, which is every
// generation here), on every 163rd candidate, the time scaled to all of
// them. Each sampled candidate must agree with the planner's row.
void BM_PlanMatingPerPair(benchmark::State& state, bool broodmare)
{
    CPedigreeDoc& doc = Bench::Get().Doc();
    const HorseRef fixed = PlannedHorse(broodmare);
    const CKinshipEngine& engine = Bench::Get().Engine();
    const CMatingPlan plan(engine.Graph(), fixed, {}, engine.IfReady());
    constexpr std::size_t kSample = 200;
    const std::size_t total = plan.Candidates().size();
    const std::size_t step = total / kSample;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < kSample; ++i) {
            const MatingCandidate& candidate = plan.Candidates()[i * step];
            const HorseRef sire = broodmare ? candidate.horse : fixed;
            const HorseRef dam = broodmare ? fixed : candidate.horse;
            doc.ClearHistory();
            doc.OpenTrialMating(TrialMating{HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(sire.Offset())), HorseRef::AtOffset(Category::broodmare, static_cast<std::uint32_t>(dam.Offset()))});
            // Each value read before the next is asked for: the document keeps a few.
            const std::optional<CBinaryFraction> five = doc.TopicInbreeding(5).Coefficient();
            const std::optional<CBinaryFraction> all = doc.TopicInbreeding(CInbreeding::kMaxGenerations).Coefficient();
            const std::size_t crosses = doc.Crosses().size();
            if (!five || !all || five->Decimal(18) != candidate.fiveGenerations->Decimal(18) ||
                std::abs(all->ToDouble() - *candidate.allGenerations) > 1e-12 ||
                crosses != static_cast<std::size_t>(candidate.crossCount)) {
                state.SkipWithError("a trial mating disagrees with the planner");
                return;
            }
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() * static_cast<double>(total) / kSample);
    }
    state.counters["candidates"] = static_cast<double>(total);
}

// F of every stallion and broodmare, the D that the engine keeps: the
// matings' rows over the whole book once.
void BM_InbreedingOfEveryHorse(benchmark::State& state)
{
    const CParentGraph& graph = Bench::Get().Engine().Graph();
    for (auto _ : state) {
        const std::optional<CBookInbreeding> book = CBookInbreeding::Compute(graph);
        benchmark::DoNotOptimize(book->Samplings().data());
    }
    state.counters["horses"] = static_cast<double>(graph.AncestorsFirst().size());
}

// Its baseline: F of each horse on its own, from the rows over its ancestry
// alone, on every 331st horse, the time scaled to all of them; each agrees
// with the kept value.
void BM_InbreedingPerHorse(benchmark::State& state)
{
    const CKinshipEngine& engine = Bench::Get().Engine();
    const CParentGraph& graph = engine.Graph();
    const std::vector<std::int32_t>& order = graph.AncestorsFirst();
    constexpr std::size_t kStep = 331;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t p = kStep / 2; p < order.size(); p += kStep) {
            const HorseRef horse = graph.Horse(order[p]);
            const CKinshipRow row(graph, horse);
            if (std::abs(*row.InbreedingOfAncestor(horse) - *engine.IfReady()->Of(horse)) > 1e-12) {
                state.SkipWithError("a horse's own F disagrees with the kept one");
                return;
            }
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() * static_cast<double>(kStep));
    }
}

// The planner's F 全代 row of the deepest broodmare: from the kept D (two
// passes), and beside it as before, over her ancestry with its own rows.
void BM_KinshipRow(benchmark::State& state, bool kept)
{
    const CKinshipEngine& engine = Bench::Get().Engine();
    const HorseRef fixed = Bench::Get().DeepestBroodmare();
    if (kept) {
        // The row from the kept D agrees with the row as it was at every candidate.
        const CKinshipRow before(engine.Graph(), fixed);
        const CKinshipRow after(engine.Graph(), *engine.IfReady(), fixed);
        const std::uint32_t stallions = Bench::Get().Doc().Database().RecordCount(Category::stallion);
        for (std::uint32_t record = 1; record + 2 <= stallions; ++record)
            if (std::abs(*after.With({Category::stallion, record}) - *before.With({Category::stallion, record})) > 1e-12) {
                state.SkipWithError("the row from the kept D disagrees");
                return;
            }
    }
    for (auto _ : state) {
        const CKinshipRow row = kept ? CKinshipRow(engine.Graph(), *engine.IfReady(), fixed) : CKinshipRow(engine.Graph(), fixed);
        benchmark::DoNotOptimize(&row);
    }
}

// MK of every stallion with the active horses: the group's pedigree and
// A times its vector.
void BM_MeanKinship(benchmark::State& state)
{
    const CKinshipEngine& engine = Bench::Get().Engine();
    double sum = 0;
    for (auto _ : state) {
        const CPopulationPedigree pedigree =
            CPopulationPedigree::Build(*engine.IfReady(), PopulationGroup::active);
        const CGroupKinship group(pedigree);
        sum = 0;
        for (const HorseRef stallion : engine.Graph().Candidates(Category::stallion))
            sum += group.MeanKinship(stallion).value_or(0);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["sum_mk"] = sum;
}

// Its baseline: one coefficient per pair, each the foal's of the stallion
// and the active horse over every generation, on 40 pairs, the time scaled
// to every stallion with every horse of the group.
void BM_MeanKinshipPerPair(benchmark::State& state)
{
    const CKinshipEngine& engine = Bench::Get().Engine();
    const CHorseDatabase& database = Bench::Get().Doc().Database();
    const CPopulationPedigree pedigree = CPopulationPedigree::Build(*engine.IfReady(), PopulationGroup::active);
    const std::vector<std::int32_t>& group = pedigree.Group();
    const auto stallions = static_cast<std::uint32_t>(engine.Graph().Candidates(Category::stallion).size());
    constexpr std::size_t kPairs = 40;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < kPairs; ++i) {
            const HorseRef stallion{Category::stallion, static_cast<std::uint32_t>(1 + i * 997 % stallions)};
            const HorseRef active = pedigree.Horse(static_cast<std::size_t>(group[i * 7919 % group.size()]));
            const CInbreeding pair(std::nullopt, stallion, active, CInbreeding::kMaxGenerations,
                                   [&database](const HorseRef& horse) { return database.Parents(horse); });
            benchmark::DoNotOptimize(pair.Coefficient());
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / kPairs * stallions * static_cast<double>(group.size()));
    }
}

// The population's summary of the active horses with 1,000 rounds of the
// marginal contributions, F kept.
void BM_Population(benchmark::State& state)
{
    const CKinshipEngine& engine = Bench::Get().Engine();
    std::optional<PopulationSummary> summary;
    for (auto _ : state) {
        summary = SummarizePopulation(*engine.IfReady(), {PopulationGroup::active, 1000});
        benchmark::DoNotOptimize(summary->chosen.data());
    }
    state.counters["fa"] = summary->fa;
    state.counters["chosen"] = static_cast<double>(summary->chosen.size());
}

// Its baseline: the marginal contributions as defined, each ancestor's
// share of the group's genes from a walk down from it over its
// descendants and the unexplained part of its own from a walk up, every
// round anew: the first round on 60 ancestors, the time scaled to every
// ancestor and 1,000 rounds.
void BM_PopulationByDefinition(benchmark::State& state)
{
    const CKinshipEngine& engine = Bench::Get().Engine();
    const CPopulationPedigree pedigree = CPopulationPedigree::Build(*engine.IfReady(), PopulationGroup::active);
    const std::size_t n = pedigree.Size();
    std::vector<std::vector<std::int32_t>> children(n);
    for (std::size_t j = 0; j < n; ++j)
        for (const std::int32_t parent : {pedigree.Sire(j), pedigree.Dam(j)})
            if (parent != CPopulationPedigree::kNone)
                children[static_cast<std::size_t>(parent)].push_back(static_cast<std::int32_t>(j));
    std::vector<std::size_t> ancestors;
    for (std::size_t j = 0; j < n; ++j)
        if (!children[j].empty())
            ancestors.push_back(j);
    constexpr std::size_t kSample = 60;
    std::vector<double> share(n);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t s = 0; s < kSample; ++s) {
            const std::size_t k = ancestors[s * 7919 % ancestors.size()];
            // g(i, k) of every descendant i, ancestors first from k.
            std::fill(share.begin(), share.end(), 0.0);
            share[k] = 1;
            double down = 0;
            for (std::size_t i = k; i < n; ++i) {
                if (i != k)
                    for (const std::int32_t parent : {pedigree.Sire(i), pedigree.Dam(i)})
                        if (parent != CPopulationPedigree::kNone)
                            share[i] += share[static_cast<std::size_t>(parent)] / 2;
                if (pedigree.InGroup(i))
                    down += share[i];
            }
            benchmark::DoNotOptimize(down);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() / kSample * static_cast<double>(ancestors.size()) * 1000);
    }
}

// The grid's stallions: twenty spread evenly over the stallion file.
std::vector<HorseRef> GridStallions()
{
    const std::vector<HorseRef> all = PlannerCandidates(Bench::Get().Doc().Database(), Category::stallion);
    constexpr std::size_t kStallions = 20;
    std::vector<HorseRef> sires;
    for (std::size_t i = 0; i < kStallions; ++i)
        sires.push_back(all[i * all.size() / kStallions]);
    return sires;
}

// The grid of every broodmare the planner offers against twenty stallions:
// both coefficients and the crosses of each cell.
void BM_MatingGrid(benchmark::State& state)
{
    const CKinshipEngine& engine = Bench::Get().Engine();
    const CHorseDatabase& database = Bench::Get().Doc().Database();
    const std::vector<HorseRef> dams = PlannerCandidates(database, Category::broodmare);
    const std::vector<HorseRef> sires = GridStallions();
    for (auto _ : state) {
        const CMatingGrid grid(engine.Graph(), dams, sires, {}, engine.IfReady());
        benchmark::DoNotOptimize(&grid.Cell(dams.size() - 1, sires.size() - 1));
    }
    state.counters["cells"] = static_cast<double>(dams.size() * sires.size());
}

// The baseline: the same cells as trial matings one by one (the foal's
// pedigree and crosses, its coefficient over five and over thirty
// generations), 200 pairs spread over the grid, the time scaled to every
// cell. Each sampled pair must agree with the grid.
void BM_MatingGridPerPair(benchmark::State& state)
{
    CPedigreeDoc& doc = Bench::Get().Doc();
    const CHorseDatabase& database = doc.Database();
    const std::vector<HorseRef> dams = PlannerCandidates(database, Category::broodmare);
    const std::vector<HorseRef> sires = GridStallions();
    const CParentGraph graph(database);
    const CMatingGrid grid(graph, dams, {sires.begin(), sires.begin() + 1});
    constexpr std::size_t kSample = 200;
    const std::size_t cells = dams.size() * sires.size();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < kSample; ++i) {
            const std::size_t dam = i * (dams.size() / kSample);
            doc.ClearHistory();
            doc.OpenTrialMating({sires[i % sires.size()], dams[dam]});
            const std::optional<CBinaryFraction> five = doc.TopicInbreeding(5).Coefficient();
            const std::optional<CBinaryFraction> all = doc.TopicInbreeding(CInbreeding::kMaxGenerations).Coefficient();
            const std::size_t crosses = doc.Crosses().size();
            // The first stallion's column is checked against the grid's.
            if (i % sires.size() == 0) {
                const MatingCandidate& cell = grid.Cell(dam, 0);
                if (!five || !all || !cell.fiveGenerations || five->Decimal(18) != cell.fiveGenerations->Decimal(18) ||
                    std::abs(all->ToDouble() - *cell.allGenerations) > 1e-12 ||
                    crosses != static_cast<std::size_t>(cell.crossCount)) {
                    state.SkipWithError("a trial mating disagrees with the grid");
                    return;
                }
            }
            benchmark::DoNotOptimize(crosses);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count() * static_cast<double>(cells) / kSample);
    }
    state.counters["cells"] = static_cast<double>(cells);
}

// The floor of the offspring scan: the three record files read from the
// start to the end, as the system hands their bytes over.
// The database as the document opens it: the three record files read whole,
// the number and next-name tables and the children table built.
void BM_OpenDatabase(benchmark::State& state)
{
    Bench::Get();
    for (auto _ : state) {
        CHorseDatabase database(ZENKORA_FULL_DAT);
        benchmark::DoNotOptimize(database.RecordCount(Category::active));
    }
}

// The check of the open database: every record's numbers, names and
// parents, the ancestor loops, both name chains of each file walked once and
// the index slots read. Beside it, its naive baseline: every horse looked up
// by its own name as the lookup does, each lookup walking its chain from the
// head of its initial, which finds only the names a lookup cannot reach.
void BM_CheckDatabase(benchmark::State& state)
{
    const CHorseDatabase& database = Bench::Get().Doc().Database();
    std::size_t faults = 0;
    for (auto _ : state) {
        faults = CheckDatabase(database).faults.size();
        benchmark::DoNotOptimize(faults);
    }
    state.counters["faults"] = static_cast<double>(faults);
}

void BM_CheckByLookups(benchmark::State& state)
{
    const CHorseDatabase& database = Bench::Get().Doc().Database();
    std::size_t missed = 0;
    const ChainEnds ends(database);
    for (auto _ : state) {
        missed = 0;
        for (Category category : kCategories) {
            for (std::uint32_t record = 1; record < database.RecordCount(category); ++record) {
                const std::string_view name = database.StoredName({category, record});
                if (!ends.IsChainEnd({category, record}) && database.FindHorse(category, name).match != record)
                    ++missed;
            }
        }
        benchmark::DoNotOptimize(missed);
    }
    state.counters["missed"] = static_cast<double>(missed);
}

// The whole database as the builder's CSV.
void BM_DumpDatabase(benchmark::State& state)
{
    const CHorseDatabase& database = Bench::Get().Doc().Database();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = DumpDatabase(database).csv.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["csv_bytes"] = static_cast<double>(bytes);
}

void BM_PlainRead(benchmark::State& state)
{
    const fs::path folder = ZENKORA_FULL_DAT;
    std::int64_t bytes = 0;
    static char buffer[1 << 16];
    for (auto _ : state) {
        for (const char* name : {"b0.pro", "b1.pro", "b2.pro"}) {
            const int fd = ::open((folder / name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                state.SkipWithError("cannot open a record file");
                return;
            }
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                bytes += n;
            ::close(fd);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(bytes);
}

// Two sons of the most popular sire, the last two in record order: two
// stallions with many common ancestors.
std::pair<HorseRef, HorseRef> TwoSonsOfThePopularSire(Bench& bench)
{
    const CHorseDatabase& database = bench.Doc().Database();
    const HorseRef sire = HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(bench.MostPopularSire()));
    const std::span<const std::uint16_t> sons = database.ChildrenOf(sire, Category::stallion);
    if (sons.size() < 2)
        return {sire, sire};
    return {{Category::stallion, sons[sons.size() - 2]}, {Category::stallion, sons.back()}};
}

// The kinship of two sons of the most popular sire with the shares of their
// common ancestors and their own coefficients, as the relationship window
// asks for them.
void BM_Relation(benchmark::State& state)
{
    Bench& bench = Bench::Get();
    const CHorseDatabase& database = bench.Doc().Database();
    const auto [a, b] = TwoSonsOfThePopularSire(bench);
    const int generations = static_cast<int>(state.range(0));
    std::size_t ancestors = 0;
    double kinship = 0;
    for (auto _ : state) {
        const Relationship relation = ComputeRelationship(database, a, b, generations);
        if (relation.ownAncestor) {
            state.SkipWithError("a loop in the ancestry");
            break;
        }
        ancestors = relation.ancestors.size();
        kinship = relation.kinship.ToDouble();
    }
    state.counters["ancestors"] = static_cast<double>(ancestors);
    state.counters["kinship_percent"] = kinship * 100;
}

// Its baseline: the kinship alone, as the foal's coefficient one generation
// deeper by the sweep over every ancestor, which must agree with it.
void BM_RelationEveryAncestor(benchmark::State& state)
{
    Bench& bench = Bench::Get();
    const CHorseDatabase& database = bench.Doc().Database();
    const auto [a, b] = TwoSonsOfThePopularSire(bench);
    const int generations = static_cast<int>(state.range(0));
    const CInbreeding::ParentReader readParents = [&database](const HorseRef& horse) { return database.Parents(horse); };
    const CBinaryFraction kinship = ComputeRelationship(database, a, b, generations).kinship;
    for (auto _ : state) {
        const CInbreeding foal(std::nullopt, a, b, generations + 1, readParents, CInbreeding::Method::everyAncestor);
        if (!foal.Coefficient() || !(*foal.Coefficient() == kinship)) {
            state.SkipWithError("the foal's coefficient is not the kinship");
            break;
        }
    }
}

// How soon the relationship gives up once asked to, as when 血縁関係 is
// closed or asked again: the two sons of the most popular sire of the stud
// book of overlapping generations over every generation, asked to stop
// after delay_ms; the time measured is from the request to CStopped.
void BM_RelationStop(benchmark::State& state)
{
    Bench& bench = Bench::Overlapping();
    const CHorseDatabase& database = bench.Doc().Database();
    const auto [a, b] = TwoSonsOfThePopularSire(bench);
    const auto delay = std::chrono::milliseconds(state.range(0));
    int finished = 0;
    double longest = 0;
    for (auto _ : state) {
        std::atomic<bool> stop = false;
        std::chrono::steady_clock::time_point askedAt;
        std::thread asker([&] {
            std::this_thread::sleep_for(delay);
            askedAt = std::chrono::steady_clock::now();
            stop = true;
        });
        try {
            ComputeRelationship(database, a, b, std::nullopt, [&stop] { return stop.load(); });
            ++finished;
        } catch (const CStopped&) {
        }
        const auto end = std::chrono::steady_clock::now();
        asker.join();
        const double seconds = std::max(0.0, std::chrono::duration<double>(end - askedAt).count());
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
    }
    // Runs done before the request came: then there was nothing to stop.
    state.counters["finished_first"] = finished;
    state.counters["longest_ms"] = longest * 1000;
}

void Register()
{
    const FullSizeDatabase& database = Bench::Get().Database();
    benchmark::RegisterBenchmark("BM_FindHorse/exact_end_of_longest_chain", FindHorse, 2,
                                 database.lastOfLongestChain, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FindHorse/no_match_longest_chain", FindHorse, 2,
                                 database.afterLongestChain, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FindHorse/kanji_end_of_other_group", FindHorse, 1,
                                 database.lastOfKanjiGroup, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BuildPedigree", BM_BuildPedigree)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_BuildDeepChart", BM_BuildDeepChart)->Arg(7)->Arg(9)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ComputeCrosses", BM_ComputeCrosses)->Arg(7)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WriteReport", BM_WriteReport)->Arg(7)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_FindOffspring/all_files", BM_FindOffspring)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Coi", BM_Coi)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CoiEveryAncestor", BM_CoiEveryAncestor)->Arg(30)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_CoiShares", BM_CoiShares)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Relation", BM_Relation)->Arg(5)->Arg(30)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RelationEveryAncestor", BM_RelationEveryAncestor)
        ->Arg(30)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RelationStop/overlapping_all", BM_RelationStop)
        ->ArgName("delay_ms")
        ->Arg(20)
        ->Arg(200)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Carriers/popular_sire_7", BM_Carriers)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CarriersPerHorse/popular_sire_7", BM_CarriersPerHorse)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FemaleFamily/largest", BM_FemaleFamily)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SireLine/largest", BM_SireLine)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_Coi/overlapping_30", BM_CoiOverlapping, CInbreeding::Method::commonAncestors)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CoiEveryAncestor/overlapping_30", BM_CoiOverlapping,
                                 CInbreeding::Method::everyAncestor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CoiShares/overlapping_30", BM_CoiSharesOverlapping)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CoiShares/overlapping_all", BM_CoiSharesOverlappingAll)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenDatabase/full_size", BM_OpenDatabase)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PlainRead/all_files", BM_PlainRead)->Unit(benchmark::kMicrosecond);
    for (const bool broodmare : {true, false}) {
        const std::string what = broodmare ? "/broodmare_all_stallions" : "/stallion_all_broodmares";
        benchmark::RegisterBenchmark(("BM_PlanMating" + what).c_str(), BM_PlanMating, broodmare)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_PlanMatingPerPair" + what).c_str(), BM_PlanMatingPerPair, broodmare)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_InbreedingOfEveryHorse/full_size", BM_InbreedingOfEveryHorse)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_InbreedingPerHorse/full_size", BM_InbreedingPerHorse)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_KinshipRow/deepest_broodmare", BM_KinshipRow, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_KinshipRowOverAncestry/deepest_broodmare", BM_KinshipRow, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_MeanKinship/active_all_stallions", BM_MeanKinship)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MeanKinshipPerPair/active_all_stallions", BM_MeanKinshipPerPair)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Population/active", BM_Population)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PopulationByDefinition/active", BM_PopulationByDefinition)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MatingGrid/all_broodmares_20_stallions", BM_MatingGrid)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MatingGridPerPair/all_broodmares_20_stallions", BM_MatingGridPerPair)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CheckDatabase/full_size", BM_CheckDatabase)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CheckByLookups/full_size", BM_CheckByLookups)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DumpDatabase/full_size", BM_DumpDatabase)->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    try {
        Register();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_document: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
