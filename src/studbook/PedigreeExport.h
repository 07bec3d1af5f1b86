// Pedigrees for other breeding and science tools: one line or object per
// horse, parents before offspring, horses named by ids that say the file and
// the record number as the tool's --number takes it ("S123" a stallion, "M45"
// a broodmare, "A7" an active horse). Where a damaged file gives two records
// one number, the record that the number finds keeps the plain id and the
// others get "_2", "_3" after it, so that ids stay unique; a number of 0 or
// below, which finds no record, always gets such a suffix.
//   csv   id,sire,dam; 0 for an unknown parent
//   json  an array of {"id", "name" (UTF-8, as the chart shows it), "number"
//         (the display number), "category", "sire", "dam"}; null for unknown
//   ped   a PLINK .fam: family, id, father, mother, sex (1 stallion, 2
//         broodmare, 0 active horse), phenotype -9; 0 for unknown
#pragma once

#include "HorseDatabase.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ExportFormat { csv, json, ped };

std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

struct PedigreeExport {
    std::string text;
    // In UTF-8, one a line: a horse that is its own ancestor, whose parent
    // that closes the loop is written as unknown, as the dump writes it.
    std::vector<std::string> ownAncestors;
    // In UTF-8, one a line: a record whose id got a suffix, and why.
    std::vector<std::string> renamed;
};

// Every horse of the three files without a horse; with one, the horse and its
// ancestors up to generations deep (0 for every generation), the parents of
// the deepest left unknown.
PedigreeExport ExportPedigree(const CHorseDatabase& database, ExportFormat format,
                              std::optional<HorseRef> horse = std::nullopt, int generations = 0);
