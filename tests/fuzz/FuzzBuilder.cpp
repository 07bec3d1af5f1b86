// The CSV database builder on any text: it never fails but with a list of
// errors, and every horse it builds is found again by name through the
// document, with the sire and the dam that the CSV gave it.
#include "DatabaseBuilder.h"
#include "TopicAt.h"
#include "DatabaseWriter.h"
#include "FuzzSupport.h"
#include "HorseCsv.h"
#include "PedigreeDoc.h"
#include "Profile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CHorseCsv::Result csv = CHorseCsv::Parse(text);
    const CDatabaseBuilder::Result built = CDatabaseBuilder::Build(csv.horses);
    FUZZ_CHECK(built.image.has_value() == built.errors.empty());
    if (!built.image || !csv.errors.empty())
        return 0;

    const fs::path& dir = FuzzFolder::Path();
    CDatabaseWriter::Write(dir / "dat", *built.image);
    PutFile(dir / "builder.ini", "[Environ.]\nDir=" + (dir / "dat").string() + "\nTxtDir=" + dir.string() + "\n");
    CIniProfile profile(dir / "builder.ini");
    SilentMessageBox messages;
    CPedigreeDoc doc(profile, messages);

    // The offset each horse is found at, for the parents' check below.
    std::map<std::pair<int, std::string>, long> found;
    auto lookUp = [&](int category, const std::string& name) -> long {
        if (CDatabaseBuilder::SlotOfInitial(static_cast<unsigned char>(name[0])) < 0)
            return -1;  // the builder warned that no slot reaches it
        auto [it, added] = found.try_emplace({category, name}, 0);
        if (added) {
            const auto file = static_cast<Category>(category);
            it->second = static_cast<long>(HorseRef{file, doc.FindHorse(file, name).match}.Offset());
            FUZZ_CHECK(it->second > 0);
        }
        return it->second;
    };
    for (const CsvHorse& horse : csv.horses) {
        const long offset = lookUp(horse.category, horse.name);
        if (offset < 0)
            continue;
        doc.BuildPedigree(HorseAt(horse.category, offset), 2);
        FUZZ_CHECK(doc.SlotNumbers()[0] == static_cast<std::uint16_t>(horse.number));
        for (int side : {0, 1}) {
            const std::string& parent = side == 0 ? horse.sire : horse.dam;
            const std::uint32_t slotOffset = doc.SlotOffsets()[static_cast<std::size_t>(side + 1)];
            if (parent.empty()) {
                FUZZ_CHECK(slotOffset == 0);
                continue;
            }
            const long parentOffset = lookUp(side, parent);
            FUZZ_CHECK(parentOffset < 0 ? slotOffset != 0 : slotOffset == static_cast<std::uint32_t>(parentOffset));
        }
    }
    return 0;
}
