// Turns the horses read from the CSV into the bytes of the six data files:
// numbers in file order after the unknown horse, parents resolved by name,
// the two name chains and the 72 index slots. It writes no file itself.
#pragma once

#include "BuildIssue.h"
#include "HorseCsv.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct DatabaseImage {
    std::array<std::string, 3> recordFiles;  // b0.pro, b1.pro, b2.pro
    std::array<std::string, 3> indexFiles;   // a3.dat, a4.dat, a5.dat
};

class CDatabaseBuilder {
public:
    struct Result {
        std::optional<DatabaseImage> image;  // absent when there are errors
        std::vector<BuildIssue> errors;
        std::vector<BuildIssue> warnings;
    };

    static Result Build(const std::vector<CsvHorse>& horses);

    // The index slot of a name's first byte: 0-25 for a-z, 26-70 for the
    // half-width kana ｱ-ﾝ, 71 for every byte that is neither a letter nor a
    // kana; -1 for the other letters and kana, whose names the lookup cannot reach.
    static int SlotOfInitial(unsigned char byte);
};
