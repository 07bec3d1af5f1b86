// The chart of a pedigree whose names are any bytes, as damaged records hold
// them, saved as SVG through the real export (Qt's generator, the escaping,
// the atomic write), then read back by an XML parser: the file is always
// well-formed, with the topic's title, and its texts are there.
//
// Input: up to seven names (topic, sire, dam, the sire's parents, the dam's
// parents), each ended by a 0xFF byte and cut to the record's 25 bytes, then
// the face name for Latin text.
#include "ChartExport.h"
#include "TopicAt.h"
#include "ChartPainter.h"
#include "FuzzSupport.h"
#include "PedigreeDoc.h"
#include "Profile.h"
#include "RecordLayout.h"
#include "ShiftJis.h"

#include <QGuiApplication>
#include <QXmlStreamReader>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace record_layout;

namespace {

// One record: number, name (cut to the field), sire and dam numbers.
std::string Record(std::int16_t number, std::string_view name, std::int16_t sire = 0, std::int16_t dam = 0)
{
    std::string bytes(kRecordSize, '\0');
    auto put16 = [&bytes](std::uint32_t at, std::int16_t value) {
        bytes[at] = static_cast<char>(value & 0xFF);
        bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
    };
    name = name.substr(0, kNameFieldSize);
    put16(kNumberField, number);
    bytes[kNameLengthField] = static_cast<char>(name.size());
    bytes.replace(kNameField, name.size(), name);
    put16(kSireField, sire);
    put16(kDamField, dam);
    return bytes;
}

// The program's pieces that live for the whole run: the GUI application the
// fonts need, a profile and the document over the scratch folder.
struct Session {
    Session()
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = std::make_unique<QGuiApplication>(argc, argv);
        profile.WritePath("Environ.", "Dir", FuzzFolder::Path().string());
        profile.WritePath("Environ.", "TxtDir", FuzzFolder::Path().string());
        WriteRecords({});
        doc = std::make_unique<CPedigreeDoc>(profile, messages);
    }

    // Names by slot: 0 the topic, 1 sire, 2 dam, 3 and 4 the sire's parents,
    // 5 and 6 the dam's.
    static void WriteRecords(const std::array<std::string, 7>& names)
    {
        const std::string unknown = Record(1, kUnknownHorse);
        const fs::path dir = FuzzFolder::Path();
        PutFile(dir / "b0.pro", unknown + Record(2, names[1], 3, 3) + Record(3, names[3]) + Record(4, names[5]));
        PutFile(dir / "b1.pro", unknown + Record(2, names[2], 4, 4) + Record(3, names[4]) + Record(4, names[6]));
        PutFile(dir / "b2.pro", unknown + Record(2, names[0], 2, 2));
    }

    int argc = 1;
    char name[9] = "fuzz_svg";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    CIniProfile profile = CIniProfile::InMemory();
    SilentMessageBox messages;
    std::unique_ptr<CPedigreeDoc> doc;
};

Session& TheSession()
{
    static Session session;
    return session;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    TheSession();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::array<std::string, 7> names;
    for (std::string& name : names) {
        const std::size_t end = rest.find('\xff');
        name = std::string(rest.substr(0, std::min<std::size_t>(end, kNameFieldSize)));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    const std::string face(rest.substr(0, 64));

    Session& session = TheSession();
    Session::WriteRecords(names);
    const fs::path dir = FuzzFolder::Path();
    session.doc->ReopenHorseFiles(dir.string(), dir.string());
    session.doc->BuildPedigree(HorseAt(2, kRecordSize), CPedigreeDoc::kChartGenerations);
    const CChartPainter painter(*session.doc, {0, false, face.empty() ? std::string("Arial") : face, "IPAGothic"});
    const fs::path file = dir / "chart.svg";
    SaveChart(painter, ChartFormat::svg, file, QSize(320, 240), QString::fromStdString(SjisToUtf8(painter.SlotName(0))));

    std::ifstream in(file, std::ios::binary);
    const std::string svg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    int titles = 0;
    int texts = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"title")
            ++titles;
        if (xml.isStartElement() && xml.name() == u"text")
            ++texts;
    }
    if (xml.hasError())
        std::fprintf(stderr, "%s at line %lld, column %lld\n", xml.errorString().toUtf8().constData(),
                     static_cast<long long>(xml.lineNumber()), static_cast<long long>(xml.columnNumber()));
    FUZZ_CHECK(!xml.hasError());
    // Qt's generator leaves an empty title out.
    FUZZ_CHECK(titles == (painter.SlotName(0).empty() ? 0 : 1));
    FUZZ_CHECK(texts > 0);
    return 0;
}
