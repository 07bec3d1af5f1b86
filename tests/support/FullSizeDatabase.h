// A deterministic database of the size the record files allow, for the
// benchmarks: made-up horses in all three name groups, pedigrees over twenty
// generations deep bred from a few popular sires, three missing record
// numbers in every file, and one initial (s, in the active horses' file)
// whose name chain holds most of its file. It writes no file itself.
#pragma once

#include "DatabaseBuilder.h"
#include "HorseCsv.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct FullSizeDatabase {
    std::vector<CsvHorse> horses;
    // Stored names (Shift-JIS) the benchmarks look for.
    std::string lastOfLongestChain;   // category 2: the last name of the s chain
    std::string afterLongestChain;    // category 2: a key that sorts after every s name
    std::string lastOfKanjiGroup;     // category 1: the last name of the other names' group
    std::string deepestActiveHorse;   // category 2: a Latin name, 24 generations deep
    std::string mostPopularSire;      // category 0: the sire of the most offspring
};

inline constexpr std::uint32_t kFullSizeSeed = 20261220;
inline constexpr int kGenerationLayers = 24;

// How the generations of the stud book lie.
enum class Generations {
    // 24 layers, each bred from the one before (sires now and then from two
    // before): the benchmarks' database.
    layered,
    // A real stud book's: 40 stallions and 40 broodmares a year for 800
    // years, parents from any of the 30 years before, so that lines of
    // ancestors within 30 generations run hundreds of horses deep; 400 active
    // horses of the year after.
    overlapping,
};

FullSizeDatabase GenerateFullSizeDatabase(std::uint32_t seed, Generations generations = Generations::layered);

// The six files' bytes: the builder's image with the record numbers shifted
// past three missing numbers per file. Throws std::runtime_error should the
// builder refuse the horses.
DatabaseImage BuildFullSizeImage(const FullSizeDatabase& database);

// Writes the database's files into folder unless they are there with these
// bytes already: on a benchmark's first run, and whenever the generator has
// changed.
void WriteFullSizeDatabaseUnlessCurrent(const FullSizeDatabase& database, const std::filesystem::path& folder);
