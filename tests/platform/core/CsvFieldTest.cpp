// The CSV field writer: quoting, formulas kept from running, and the reader's
// inverse of the apostrophe it adds.
#include "CsvField.h"

#include <gtest/gtest.h>

namespace {

// The reader's half for one written field: quotes and doubled quotes undone,
// then CsvFieldText for a field that was quoted.
std::string ReadBack(const std::string& field)
{
    if (field.empty() || field.front() != '"')
        return field;
    std::string text;
    for (std::size_t i = 1; i + 1 < field.size(); ++i) {
        text += field[i];
        if (field[i] == '"')
            ++i;
    }
    return std::string(CsvFieldText(text));
}

TEST(CsvFieldTest, QuotesWhereNeededAndKeepsFormulasFromRunning)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"velvet lily", "velvet lily"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {" blank first", "\" blank first\""},
        {"blank last\t", "\"blank last\t\""},
        {"=cmd|' /c calc'!a0", "\"'=cmd|' /c calc'!a0\""},
        {"+1+2", "\"'+1+2\""},
        {"-x", "\"'-x\""},
        {"@sum(a1)", "\"'@sum(a1)\""},
        {"=a,b", "\"'=a,b\""},
        // Figures and a lone dash are no formulas.
        {"-3", "-3"},
        {"+12.5%", "+12.5%"},
        {"-0.0625", "-0.0625"},
        {"-", "-"},
        {"-.", "\"'-.\""},
        // Apostrophes before a formula's first character: one more, which the reader takes away.
        {"'=x", "\"''=x\""},
        {"''-", "\"'''-\""},
        {"'abc", "'abc"},
        {"4-5", "4-5"},
    };
    for (const auto& c : cases) {
        std::string out;
        AppendCsvField(out, c.text);
        EXPECT_EQ(out, c.written) << c.text;
        EXPECT_EQ(ReadBack(out), c.text) << c.text;
    }
}

}  // namespace
