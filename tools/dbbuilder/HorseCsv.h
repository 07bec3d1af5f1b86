// Reads the sample database's UTF-8 CSV into horses whose names are already in
// the stored form of the record files (Shift-JIS, Latin letters in lower case).
// It checks each line on its own; names are resolved by CDatabaseBuilder.
#pragma once

#include "BuildIssue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct CsvHorse {
    int line = 0;
    int category = 0;         // 0 stallion, 1 broodmare, 2 active horse
    std::string name;         // stored form, Shift-JIS
    std::string sire;         // stored form; empty = unknown
    std::string dam;          // stored form; empty = unknown
    std::int16_t number = 0;  // display number; 0 shows nothing
};

class CHorseCsv {
public:
    static constexpr std::string_view kHeader = "category,name,sire,dam,number";
    static constexpr std::size_t kMaxNameBytes = 25;

    struct Result {
        std::vector<CsvHorse> horses;
        std::vector<BuildIssue> errors;
    };

    // Parses the whole text. Lines that are empty or begin with "#" are skipped;
    // the first other line must be the header.
    static Result Parse(std::string_view text);

    // The stored form of a UTF-8 name: Shift-JIS with every single-byte
    // capital A-Z lowered. On failure, reason says why and nullopt is returned.
    static std::optional<std::string> ToStoredName(std::string_view utf8, std::string& reason);
};
