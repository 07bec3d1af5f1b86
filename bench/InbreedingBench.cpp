// The coefficient of inbreeding of one horse over 5 and over 30 generations,
// the whole computation as the window asks for it after a topic change: the
// ancestry read from the record files, ordered, and summed exactly. The
// horse is the first active horse of the database: in the sample, Lantern of
// the Moor, whose ancestry is the sample's deepest; the folder that
// ZENKORA_BENCH_DATA names is used in place of the sample. The pairwise
// recursion runs beside it for comparison, and the sweep once more with the
// parents answered from memory: the computation alone, without the reads.
#include "MessageBox.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "RecordLayout.h"
#include "WinPath.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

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
    std::filesystem::path DataFile(int category) const
    {
        return MapWindowsPath(m_doc->m_dataDir + "\\" + std::string(record_layout::kRecordFileNames[category]));
    }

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

// The parents of every record of b0.pro to b2.pro, read once.
class ParentsInMemory {
public:
    explicit ParentsInMemory(const Database& db)
    {
        using namespace record_layout;
        for (int category = 0; category < 3; ++category) {
            std::ifstream in(db.DataFile(category), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            m_records[category] = bytes;
            for (std::uint32_t at = 0; at + kRecordSize <= bytes.size() && category < 2; at += kRecordSize) {
                const std::int16_t number = Int16At(reinterpret_cast<const unsigned char*>(bytes.data() + at));
                m_offsets[category].try_emplace(number, at);  // the first of a number, as the files are read
            }
        }
    }

    std::pair<std::uint32_t, std::uint32_t> operator()(const HorseId& horse) const
    {
        using namespace record_layout;
        const auto* record = reinterpret_cast<const unsigned char*>(m_records[horse.category].data() + horse.offset);
        return {Resolve(0, Int16At(record + kSireField)), Resolve(1, Int16At(record + kDamField))};
    }

private:
    std::uint32_t Resolve(int category, std::int16_t number) const
    {
        const auto it = m_offsets[category].find(number);
        return number > 0 && it != m_offsets[category].end() ? it->second : 0;
    }

    std::string m_records[3];
    std::map<std::int16_t, std::uint32_t> m_offsets[2];
};

void BM_CoiFromMemory(benchmark::State& state)
{
    Database db;
    const ParentsInMemory parents(db);
    const HorseId horse{2, static_cast<std::uint32_t>(db.Horse())};
    const auto [sire, dam] = parents(horse);
    const int generations = static_cast<int>(state.range(0));
    std::size_t ancestry = 0;
    for (auto _ : state) {
        const CInbreeding inbreeding(horse, sire, dam, generations, std::cref(parents));
        ancestry = inbreeding.AncestryCount();
        benchmark::DoNotOptimize(inbreeding.Coefficient());
    }
    state.counters["horses"] = static_cast<double>(ancestry);
}

void BM_Coi(benchmark::State& state)
{
    Run(state, CInbreeding::Method::commonAncestors);
}

void BM_CoiPairwise(benchmark::State& state)
{
    Run(state, CInbreeding::Method::pairwise);
}

}  // namespace

BENCHMARK(BM_Coi)->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoiPairwise)->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoiFromMemory)->Arg(5)->Arg(30)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
