// The sire and dam offsets of every record of the three files, copied once:
// a value that any thread may read while the files are opened again.
#pragma once

#include "Ancestry.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class CParentTable {
public:
    using Parents = std::pair<std::uint32_t, std::uint32_t>;

    // byRecord[category][i]: the parents of the i-th record of the file.
    explicit CParentTable(std::array<std::vector<Parents>, 3> byRecord) : m_byRecord(std::move(byRecord)) {}

    // {0, 0} for an offset that is no record of the file, as reading past the
    // end of it gives.
    Parents Of(const HorseId& horse) const;

private:
    std::array<std::vector<Parents>, 3> m_byRecord;
};
