/*
 * Runs reading, parsing, building and writing in that order, and gathers what each stage reports
 * into one result. The writer is reached only when the error list is empty, so an error in the
 * input leaves the output folder untouched.
 */
#include "MakeDatabase.h"

#include "DatabaseBuilder.h"
#include "DatabaseWriter.h"
#include "HorseCsv.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

MakeDatabaseReport MakeDatabase(const std::filesystem::path& csvFile, const std::filesystem::path& outDir)
{
    MakeDatabaseReport report;
    std::ifstream in(csvFile, std::ios::binary);
    // Opening a folder as a stream can succeed on Linux, with only the reading failing later,
    // hence the separate test. errno holds no cause in that case, so EISDIR is given.
    if (!in || std::filesystem::is_directory(csvFile)) {
        report.errors.push_back({0, "cannot read " + csvFile.string() + ": " +
                                        std::strerror(in ? EISDIR : errno)});
        return report;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        report.errors.push_back({0, "cannot read " + csvFile.string() + ": " + std::strerror(errno)});
        return report;
    }

    CHorseCsv::Result csv = CHorseCsv::Parse(text);
    // The builder runs even if some lines failed to parse, so that one run shows the errors of
    // both stages.
    CDatabaseBuilder::Result built = CDatabaseBuilder::Build(csv.horses);
    report.errors = std::move(csv.errors);
    report.errors.insert(report.errors.end(), built.errors.begin(), built.errors.end());
    report.warnings = std::move(built.warnings);
    if (!report.errors.empty()) {
        // Puts both stages' errors in line order. Being stable, the sort keeps parse errors ahead
        // of build errors for the same line.
        std::stable_sort(report.errors.begin(), report.errors.end(),
                         [](const BuildIssue& a, const BuildIssue& b) { return a.line < b.line; });
        return report;
    }

    try {
        // The image may be dereferenced because the builder leaves it out only when it reports
        // errors, and those have returned above.
        CDatabaseWriter::Write(outDir, *built.image);
    } catch (const std::exception& e) {
        report.errors.push_back({0, e.what()});
    }
    return report;
}
