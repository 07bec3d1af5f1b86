// Pedigrees for other breeding and science tools: one line or object per
// horse, parents before offspring, horses named by ids that say the file and
// the record ("S123" a stallion, "M45" a broodmare, "A7" an active horse).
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

enum class ExportFormat { csv, json, ped };

std::optional<ExportFormat> ExportFormatNamed(std::string_view name);
std::string ExportId(HorseRef horse);

// Every horse of the three files without a horse; with one, the horse and its
// ancestors up to generations deep (0 for every generation), the parents of
// the deepest left unknown. A horse that is its own ancestor keeps its
// parents, and stands after as many of them as the loop allows.
std::string ExportPedigree(const CHorseDatabase& database, ExportFormat format,
                           std::optional<HorseRef> horse = std::nullopt, int generations = 0);
