// The inbreeding crosses of a pedigree, as the cross panel and the report
// list them: every ancestor that stands more than once on one side's parity
// (a sire among sires, a dam among dams), by name, in slot order.
#pragma once

#include "CrossEntry.h"
#include "Pedigree.h"

#include <string>
#include <vector>

std::vector<CCrossEntry> ComputeCrosses(const CPedigree& pedigree);
// "3*4X5-5": the sire side's generations joined by "*", "X" when both sides
// have some, the dam side's joined by "-".
std::string MakeCrossPattern(const std::string& sireDigits, const std::string& damDigits);
// Blood share of one appearance in generation g, in hundredths of a per
// cent: 10000 / 2^g, the fraction dropped.
std::uint16_t BloodShareOf(int generation);
