// Databases for the stud book's tests as the builder makes them: the six
// files' bytes from CSV text, written into a folder and read back, so that a
// test can damage a byte or compare files byte for byte.
#pragma once

#include "DatabaseBuilder.h"
#include "HorseCsv.h"
#include "RecordLayout.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

inline DatabaseImage ImageOfHorses(const std::vector<CsvHorse>& horses)
{
    CDatabaseBuilder::Result built = CDatabaseBuilder::Build(horses);
    for (const BuildIssue& error : built.errors)
        ADD_FAILURE() << error.line << ": " << error.reason;
    return built.image.value_or(DatabaseImage{});
}

inline DatabaseImage ImageOfCsv(std::string_view csv)
{
    const CHorseCsv::Result parsed = CHorseCsv::Parse(csv);
    for (const BuildIssue& error : parsed.errors)
        ADD_FAILURE() << error.line << ": " << error.reason;
    return ImageOfHorses(parsed.horses);
}

inline void WriteImage(const DatabaseImage& image, const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    for (int i = 0; i < 3; ++i) {
        WriteBytes(dir / record_layout::kRecordFileNames[i], image.recordFiles[i]);
        WriteBytes(dir / record_layout::kIndexFileNames[i], image.indexFiles[i]);
    }
}

inline DatabaseImage ReadImage(const std::filesystem::path& dir)
{
    DatabaseImage image;
    for (int i = 0; i < 3; ++i) {
        image.recordFiles[i] = ReadBytes(dir / record_layout::kRecordFileNames[i]);
        image.indexFiles[i] = ReadBytes(dir / record_layout::kIndexFileNames[i]);
    }
    return image;
}
