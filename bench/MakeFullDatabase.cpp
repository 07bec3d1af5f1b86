// make_full_database OUTDIR: writes the benchmarks' full-size database.
// make_full_database --topic: prints the name (UTF-8) of the active horse
// whose pedigree the benchmarks build.
#include "DatabaseWriter.h"
#include "FullSizeDatabase.h"
#include "ShiftJis.h"

#include <exception>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_full_database OUTDIR | --topic\n";
        return 2;
    }
    try {
        const FullSizeDatabase database = GenerateFullSizeDatabase(kFullSizeSeed);
        if (std::string_view(argv[1]) == "--topic")
            std::cout << SjisToUtf8(database.deepestActiveHorse) << '\n';
        else
            CDatabaseWriter::Write(argv[1], BuildFullSizeImage(database));
    } catch (const std::exception& e) {
        std::cerr << "make_full_database: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
