// Reads back the first sheet of a workbook the program wrote: the parts of
// the zip file by its central directory (inflated with zlib), the shared
// strings, and each cell of sheet1.xml as text or number with its style.
// Enough for the workbooks of the report lists, no more.
#pragma once

#include "TestFiles.h"

#include <zlib.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

// How a cell was written decides its reading: an index into the shared strings gives text, and
// anything else counts as a number, even a cell with no value, whose text is then empty. The style
// is a position in the cellXfs list of styles.xml, not a number format id; NumberFormatOf makes
// that step.
struct XlsxCell {
    bool number = false;
    std::string text;  // the string, or the number as stored
    int style = 0;
};

struct XlsxSheet {
    std::map<std::string, XlsxCell> cells;  // by reference, "B3"
    std::string sheetXml;
    std::string stylesXml;
};

namespace xlsx_detail {

// Zip fields are little-endian, so the bytes are taken from the highest down: 34 12 gives 0x1234.
// The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the value, and
// at() throws when a field lies past the end.
inline std::uint32_t Le(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    return value;
}

// The named part of the zip, empty when absent.
inline std::string Part(const std::string& zip, const std::string& name)
{
    // The end record stands behind all the entries, so the search runs backwards; packed data
    // further up may hold the same four bytes by chance.
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos)
        return {};
    std::size_t entry = Le(zip, end + 16, 4);
    const std::uint32_t count = Le(zip, end + 10, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t method = Le(zip, entry + 10, 2);
        const std::uint32_t packed = Le(zip, entry + 20, 4);
        const std::uint32_t size = Le(zip, entry + 24, 4);
        const std::uint32_t nameLength = Le(zip, entry + 28, 2);
        const std::uint32_t extra = Le(zip, entry + 30, 2);
        const std::uint32_t comment = Le(zip, entry + 32, 2);
        const std::uint32_t local = Le(zip, entry + 42, 4);
        if (zip.compare(entry + 46, nameLength, name) == 0) {
            // The local header has name and extra lengths of its own, and its extra field may
            // differ from the one in the central directory, so the start of the data is worked out
            // from the local lengths.
            const std::size_t data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
            if (method == 0)
                return zip.substr(data, size);
            std::string out(size, '\0');
            z_stream stream{};
            // Negative window bits mean raw deflate: zip entries carry no zlib header or checksum.
            // The directory gives the full size beforehand, so one call with Z_FINISH can fill the
            // whole buffer.
            inflateInit2(&stream, -15);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
            stream.avail_in = packed;
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = size;
            inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
            return out;
        }
        entry += 46 + nameLength + extra + comment;
    }
    return {};
}

inline std::string Unescape(std::string text)
{
    // The ampersand comes last so that nothing is unescaped twice: "&amp;lt;" ends as "&lt;", not
    // "<". For the same reason each search goes on behind the character just put in.
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), c);
    return text;
}

}  // namespace xlsx_detail

inline XlsxSheet ReadXlsxSheet(const std::filesystem::path& file)
{
    const std::string zip = ReadBytes(file);
    XlsxSheet sheet;
    sheet.sheetXml = xlsx_detail::Part(zip, "xl/worksheets/sheet1.xml");
    sheet.stylesXml = xlsx_detail::Part(zip, "xl/styles.xml");
    std::vector<std::string> strings;
    const std::string shared = xlsx_detail::Part(zip, "xl/sharedStrings.xml");
    // A string's index is its place among these matches, which holds as long as each entry is a
    // single plain t element.
    const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto it = std::sregex_iterator(shared.begin(), shared.end(), si); it != std::sregex_iterator(); ++it)
        strings.push_back(xlsx_detail::Unescape((*it)[1]));
    // A self-closing cell does not match and so is missing from the map, while an empty one with a
    // closing tag is kept. In <c r="B3" s="2" t="s"><v>5</v></c> the groups are B3, the attributes
    // after it, and 5: style 2 and shared string 5.
    const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"((?: [a-z]+=\"[^\"]*\")*)>(?:<v>([^<]*)</v>)?</c>");
    const std::regex style(" s=\"([0-9]+)\"");
    for (auto it = std::sregex_iterator(sheet.sheetXml.begin(), sheet.sheetXml.end(), cell);
         it != std::sregex_iterator(); ++it) {
        XlsxCell read;
        const std::string attributes = (*it)[2];
        std::smatch s;
        if (std::regex_search(attributes, s, style))
            read.style = std::stoi(s[1]);
        read.number = attributes.find(" t=\"s\"") == std::string::npos;
        read.text = read.number ? std::string((*it)[3]) : strings.at(std::stoul((*it)[3]));
        sheet.cells[(*it)[1]] = read;
    }
    return sheet;
}

// The number format of a cell's style: its code ("0.0000"), "General" for none.
inline std::string NumberFormatOf(const XlsxSheet& sheet, int style)
{
    const std::size_t xfs = sheet.stylesXml.find("<cellXfs");
    const std::regex xf("<xf numFmtId=\"([0-9]+)\"");
    // Cut off at cellXfs because cellStyleXfs, which comes earlier, holds xf elements too and
    // would shift the count. The copy needs a name of its own, since the iterator keeps pointing
    // into it.
    std::string rest = sheet.stylesXml.substr(xfs == std::string::npos ? 0 : xfs);
    auto it = std::sregex_iterator(rest.begin(), rest.end(), xf);
    for (int i = 0; i < style && it != std::sregex_iterator(); ++i)
        ++it;
    // A style beyond the last xf gives an empty string.
    if (it == std::sregex_iterator())
        return {};
    const std::string id = (*it)[1];
    if (id == "0")
        return "General";
    const std::regex code("<numFmt numFmtId=\"" + id + "\" formatCode=\"([^\"]*)\"");
    std::smatch m;
    // Only formats declared in the workbook have a code there; another id comes back as, say,
    // "builtin 2".
    return std::regex_search(sheet.stylesXml, m, code) ? std::string(m[1]) : "builtin " + id;
}
