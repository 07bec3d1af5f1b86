// Display form of names: FormatHorseName and FixRomanSuffix.
#include "DocumentFixture.h"
#include "TopicAt.h"
#include "HorseName.h"

class NameFormatTest : public DocumentTest {
protected:
    std::unique_ptr<CPedigreeDoc> m_doc = OpenDocument();
};

TEST_F(NameFormatTest, FormatHorseName)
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

TEST_F(NameFormatTest, FixRomanSuffix)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Rock\x87\x54", "Rock I"},
        {"Rock\x87\x55", "Rock II"},
        {"Rock\x87\x5b", "Rock VIII"},
        {"Rock\x87\x5d", "Rock X"},
        {"Rock\x87\x5e", "Rock\x87\x5e"},  // past Ⅹ
        {"Rock\x86\x55", "Rock\x86\x55"},
        {"\x87", "\x87"},                  // shorter than two bytes
        {"", ""},
        {"\x8a\xbf\x87\x55", "\x8a\xbf II"},
    };
    // The build fixes the suffix of every slot it reads; here the sire's.
    const fs::path slotDir = DataDir() / "slots";
    for (const auto& [name, fixed] : cases) {
        std::vector<SlotHorse> slots = NumberedSlots(2);
        slots[1].name = name;
        const long topic = WriteSlotPedigree(slotDir, 0, slots);
        m_doc->ReopenHorseFiles(slotDir.string(), TextDir().string());
        m_doc->BuildPedigree(HorseAt(0, topic), 2);
        EXPECT_EQ(m_doc->SlotNames()[1], fixed) << name;
        EXPECT_EQ(m_doc->SlotNames()[0], "H0");
    }
}
