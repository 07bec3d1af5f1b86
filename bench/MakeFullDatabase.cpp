// make_full_database [--overlapping] OUTDIR: writes the benchmarks' full-size
// database, or the one of overlapping generations.
// make_full_database [--overlapping] --topic: prints the name (UTF-8) of the active horse
// whose pedigree the benchmarks build.
#include "DatabaseWriter.h"
#include "FullSizeDatabase.h"
#include "ShiftJis.h"

#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

namespace {

// Turns the command line into one of two results from the same generated data: a database image
// written to a folder, or one name on standard output. Both start from kFullSizeSeed, so a --topic
// run needs the same --overlapping choice as the run that wrote the folder. Exit status 2 means a
// bad command line, 1 a failure during the work.
constexpr std::string_view kUsage =
    "usage: make_full_database [--overlapping] OUTDIR\n"
    "       make_full_database [--overlapping] --topic\n"
    "Writes the benchmarks' full-size database (with --overlapping the one of\n"
    "overlapping generations) into OUTDIR, or prints the name of the active horse\n"
    "whose pedigree the benchmarks build.\n";

}  // namespace

int main(int argc, char** argv)
{
    bool overlapping = false;
    bool topic = false;
    std::vector<std::string_view> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Acts as soon as it is reached: an unknown option earlier on the line ends with 2 first.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--overlapping")
            overlapping = true;
        else if (arg == "--topic")
            topic = true;
        else if (arg.starts_with("-") && arg != "-") {
            std::cerr << "make_full_database: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else
            folders.push_back(arg);
    }
    // Exactly one folder without --topic and none with it, so folders.front() below has an
    // element.
    if (folders.size() != (topic ? 0u : 1u)) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        const FullSizeDatabase database =
            GenerateFullSizeDatabase(kFullSizeSeed, overlapping ? Generations::overlapping : Generations::layered);
        if (topic)
            std::cout << SjisToUtf8(database.deepestActiveHorse) << '\n';
        else
            CDatabaseWriter::Write(std::string(folders.front()), BuildFullSizeImage(database));
    } catch (const std::exception& e) {
        std::cerr << "make_full_database: " << e.what() << '\n';
        return 1;
    }
    // Buffered output may fail only when flushed; without this, a full disk could still end in
    // status 0.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "make_full_database: cannot write standard output\n";
        return 1;
    }
    return 0;
}
