// The coefficient of inbreeding of one horse over 5 and over 30 generations,
// the whole computation as the window asks for it after a topic change: the
// ancestry read from the record files, ordered, and summed exactly. The
// horse is the first active horse of the database: in the sample, Lantern of
// the Moor, whose ancestry is the sample's deepest; the folder that
// ZENKORA_BENCH_DATA names is used in place of the sample. The pairwise
// recursion runs beside it for comparison.
#include "MessageBox.h"
#include "PedigreeDoc.h"
#include "Profile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

class Database {
public:
    Database() : m_folder(std::filesystem::temp_directory_path() / "zenkora-bench-inbreeding")
    {
        std::filesystem::create_directories(m_folder);
        const char* data = std::getenv("ZENKORA_BENCH_DATA");
        m_profile = std::make_unique<CIniProfile>(m_folder / "ZENKORA.INI");
        m_profile->WriteString("Environ.", "Dir", data != nullptr ? data : ZENKORA_SAMPLE_DAT);
        m_profile->WriteString("Environ.", "TxtDir", m_folder.string());
        m_doc = std::make_unique<CPedigreeDoc>(*m_profile, m_messages);
        if (m_doc->m_horseFiles[2].GetLength() < 2 * kRecordSize)
            throw std::runtime_error("no active horses in the database");
    }
    ~Database() { std::filesystem::remove_all(m_folder); }

    CPedigreeDoc& Doc() { return *m_doc; }
    long Horse() const { return m_horse; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<CIniProfile> m_profile;
    CConsoleMessageBox m_messages;
    std::unique_ptr<CPedigreeDoc> m_doc;
    static constexpr long kRecordSize = 40;
    long m_horse = kRecordSize;  // record 2, after the unknown horse
};

void Run(benchmark::State& state, CInbreeding::Method method)
{
    Database db;
    const int generations = static_cast<int>(state.range(0));
    std::size_t ancestry = 0;
    for (auto _ : state) {
        const CInbreeding inbreeding = db.Doc().InbreedingOf(2, db.Horse(), generations, method);
        ancestry = inbreeding.AncestryCount();
        benchmark::DoNotOptimize(inbreeding.Coefficient());
    }
    state.counters["horses"] = static_cast<double>(ancestry);
}

void BM_Coi(benchmark::State& state)
{
    Run(state, CInbreeding::Method::sweepWhereExact);
}

void BM_CoiPairwise(benchmark::State& state)
{
    Run(state, CInbreeding::Method::pairwise);
}

}  // namespace

BENCHMARK(BM_Coi)->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoiPairwise)->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
