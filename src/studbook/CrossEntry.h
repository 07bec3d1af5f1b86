// One inbreeding cross of a pedigree: the ancestor's display name, display
// number, blood share in hundredths of a percent and the cross pattern.
#pragma once

#include <cstdint>
#include <string>

class CCrossEntry {
public:
    CCrossEntry(std::string name, std::int16_t number, std::uint16_t percent, std::string pattern);
    virtual ~CCrossEntry() = default;

    std::string m_name;
    std::string m_pattern;
    std::uint16_t m_percent;
    std::int16_t m_number;
};
