// The text conversions at the system's edges on any bytes: Shift-JIS to and
// from UTF-8, upper-casing, typed names in stored form, the display form of
// horse names, name comparison and the mapping of Windows paths. (The Roman numerals of a built pedigree's
// names are the database target's.)
#include "FuzzSupport.h"
#include "HorseName.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "ShiftJis.h"
#include "TypedName.h"
#include "WinPath.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = SjisToUtf8(bytes);
    FUZZ_CHECK(IsValidUtf8(utf8));
    if (const auto sjis = Utf8ToSjis(bytes)) {
        // What converts once converts back to the same bytes ever after.
        FUZZ_CHECK(Utf8ToSjis(SjisToUtf8(*sjis)) == *sjis);
    }
    FUZZ_CHECK(AnsiUpper(bytes).size() == bytes.size());
    // A typed name in stored form stays there.
    const std::string stored = ConvertTypedName(bytes);
    FUZZ_CHECK(ConvertTypedName(stored) == stored);

    const std::string shown = FormatHorseName(bytes);
    FUZZ_CHECK(shown.size() == bytes.size());

    const std::size_t half = size / 2;
    const std::string key = bytes.substr(0, half), candidate = bytes.substr(half);
    const int order = CHorseDatabase::CompareNames(key, candidate);
    FUZZ_CHECK(order >= 0 && order <= 3);
    FUZZ_CHECK((order == 0) == (key == candidate));
    for (unsigned char c : bytes)
        FUZZ_CHECK(record_layout::CharClass(c) >= 0 && record_layout::CharClass(c) <= 3);

    // Relative paths resolve in the scratch folder; absolute ones anywhere.
    static const bool inFolder = ::chdir(FuzzFolder::Path().c_str()) == 0;
    FUZZ_CHECK(inFolder);
    const fs::path mapped = MapWindowsPath(utf8);
    FUZZ_CHECK(mapped.is_absolute());
    return 0;
}
