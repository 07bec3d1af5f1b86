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

int main(int argc, char** argv)
{
    const bool overlapping = argc == 3 && std::string_view(argv[1]) == "--overlapping";
    if (argc != 2 && !overlapping) {
        std::cerr << "usage: make_full_database [--overlapping] OUTDIR | --topic\n";
        return 2;
    }
    const std::string_view target = argv[argc - 1];
    try {
        const FullSizeDatabase database =
            GenerateFullSizeDatabase(kFullSizeSeed, overlapping ? Generations::overlapping : Generations::layered);
        if (target == "--topic")
            std::cout << SjisToUtf8(database.deepestActiveHorse) << '\n';
        else
            CDatabaseWriter::Write(std::string(target), BuildFullSizeImage(database));
    } catch (const std::exception& e) {
        std::cerr << "make_full_database: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
