// make_full_database OUTDIR: writes the benchmarks' full-size database.
#include "DatabaseWriter.h"
#include "FullSizeDatabase.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_full_database OUTDIR\n";
        return 2;
    }
    try {
        CDatabaseWriter::Write(argv[1], BuildFullSizeImage(GenerateFullSizeDatabase(kFullSizeSeed)));
    } catch (const std::exception& e) {
        std::cerr << "make_full_database: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
