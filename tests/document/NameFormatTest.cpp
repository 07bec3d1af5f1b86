// The pedigree's names with their Roman suffix fixed as the build reads them.
#include "DocumentFixture.h"
#include "TopicAt.h"

class NameFormatTest : public DocumentTest {
protected:
    std::unique_ptr<CPedigreeDoc> m_doc = OpenDocument();
};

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
