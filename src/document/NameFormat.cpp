/*
 * Prepares horse names for display: one method sets capitals in a copy of a name, the other
 * rewrites a double-byte Roman numeral at the end of a slot's name as plain letters. The two are
 * independent, and only the second changes the document's state.
 */
#include "PedigreeDoc.h"

#include "ShiftJis.h"

#include <array>

namespace {

// Words that stay in lower case after a blank, each with its blank.
constexpr std::array<std::string_view, 7> kSmallWords = {"a ", "to ", "de ", "for ", "and ", "the ", "of "};

bool SmallWordFollows(const std::string& name, size_t blank)
{
    // The blank in each word makes it match whole words only: "forest" is not taken for "for ",
    // and a small word at the very end of the name gets its capital.
    const std::string_view rest = std::string_view(name).substr(blank + 1);
    for (std::string_view word : kSmallWords)
        if (rest.starts_with(word))
            return true;
    return false;
}

// The double-byte Roman numerals I to X of code page 932 are 0x87 0x54 to 0x87 0x5D.
constexpr unsigned char kRomanLead = 0x87;
constexpr unsigned char kRomanFirst = 0x54;
constexpr std::array<std::string_view, 10> kRomanTexts = {" I", " II", " III", " IV", " V",
                                                          " VI", " VII", " VIII", " IX", " X"};

}  // namespace

std::string CPedigreeDoc::FormatHorseName(const std::string& name) const
{
    const std::string upper = AnsiUpper(name);
    std::string out;
    out.reserve(name.size());
    bool capitalNext = true;
    for (size_t i = 0; i < name.size(); ++i) {
        // Only raises letters, never lowers them: "lord of the rings" becomes "Lord of the Rings"
        // and "st.simon" becomes "St.Simon".
        out += capitalNext ? upper[i] : name[i];
        capitalNext = false;
        if (name[i] == '.')
            capitalNext = true;
        else if (name[i] == ' ')
            capitalNext = !SmallWordFollows(name, i);
    }
    // The loop turns a final " ii" into " Ii", which is put right here.
    if (upper.ends_with(" II"))
        out.replace(out.size() - 3, 3, " II");
    return out;
}

void CPedigreeDoc::FixRomanSuffix(int slot)
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_slotNames.size())
        return;
    std::string& name = m_slotNames[static_cast<size_t>(slot)];
    const size_t length = name.size();
    if (length < 2)
        return;
    const auto lead = static_cast<unsigned char>(name[length - 2]);
    const auto numeral = static_cast<unsigned char>(name[length - 1]);
    // The bytes 0x87 0x56 give index 2 and so " III", its blank included. The name changes in
    // place, and ComputeCrosses compares these same strings.
    if (lead == kRomanLead && numeral >= kRomanFirst && numeral < kRomanFirst + kRomanTexts.size())
        name.replace(length - 2, 2, kRomanTexts[numeral - kRomanFirst]);
}
