// A problem found while building the database from the CSV: the line it is
// about (from 1; 0 when it concerns no single line) and the reason in UTF-8.
#pragma once

#include <string>

struct BuildIssue {
    int line = 0;
    std::string reason;

    bool operator==(const BuildIssue&) const = default;
};
