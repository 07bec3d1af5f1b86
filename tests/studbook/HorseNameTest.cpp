// The display form of a stored name: capitals, small words and Roman numerals.
#include "HorseName.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(HorseNameTest, FormatHorseName)
{
    const std::pair<std::string, std::string> cases[] = {
        {"silver arrow", "Silver Arrow"},
        {"rock o' hope", "Rock O' Hope"},
        {"star of night", "Star of Night"},
        {"the wanderer", "The Wanderer"},
        {"grand prix ii", "Grand Prix II"},
        {"king iii", "King Iii"},
        {"st. helen", "St. Helen"},
        {"a.b. blue", "A.B. Blue"},
        {"for the win", "For the Win"},
        {" the wanderer", " the Wanderer"},  // as the offspring list passes it
        {"sea of", "Sea Of"},                // a small word needs its blank
        {"ii", "Ii"},                        // " II" needs its blank
        {"\xb1\xb2\xb3 \xb4", "\xb1\xb2\xb3 \xb4"},          // half-width katakana
        {"\x8a\xbf\x8e\x9a\x87\x55", "\x8a\xbf\x8e\x9a\x87\x55"},  // kanji and Ⅱ
        {"", ""},
    };
    for (const auto& [name, display] : cases)
        EXPECT_EQ(FormatHorseName(name), display) << name;
}
