// The deep chart's pedigree: its slots at 8 and 9 generations by the chart's
// slot rules, its depth limits beside the reports', and the repeated
// ancestors it colours, told apart by record.
#include "DocumentFixture.h"
#include "HorseName.h"
#include "Pedigree.h"
#include "RepeatedAncestors.h"

#include <algorithm>

namespace {

// Writes small stud books into DataDir(), opens them with CHorseDatabase and checks the charts
// built from them. Each test takes the topic's file offset from the writing step, turns it into a
// HorseRef and passes that to BuildDeepPedigree; two tests pass the result on to
// FindRepeatedAncestors. The pedigree's vectors run in parallel, indexed by slot with the topic at
// slot 0, and so does indexOfSlot of the repeats. The files have to be written before the database
// is opened on their folder.
class DeepPedigreeTest : public DocumentTest {};

TEST_F(DeepPedigreeTest, SlotsAtEightAndNineGenerationsFollowTheChartsRules)
{
    for (int generations : {8, 9}) {
        const std::vector<SlotHorse> slots = NumberedSlots(generations);
        // The offset counts within the topic's own file, so the 2 here and Category::active in the
        // reference below must name the same file.
        const long topic = WriteSlotPedigree(DataDir(), 2, slots);
        const CHorseDatabase database(DataDir().string());
        const CPedigree pedigree =
            BuildDeepPedigree(database, HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(topic)), generations);
        ASSERT_EQ(pedigree.generations, generations);
        // The loops below index these vectors by slot, so a wrong size has to end the test here.
        ASSERT_EQ(pedigree.names.size(), static_cast<std::size_t>(SlotCountFor(generations)));
        ASSERT_EQ(pedigree.offsets.size(), pedigree.names.size());
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            EXPECT_EQ(pedigree.names[slot], PedigreeName(slots[slot].name)) << slot;
            EXPECT_EQ(pedigree.numbers[slot], 1000 + slot) << slot;
        }
        // The sire of slot k stands at 2k + 1 and is read from the stallion
        // file, the dam at 2k + 2 from the broodmare file.
        for (std::size_t slot = 1; slot < slots.size(); ++slot) {
            // An offset alone does not say which file it belongs to; the slot's category supplies
            // that, and the name read back shows that the two fit together.
            const HorseRecord record =
                database.Record(HorseRef::AtOffset(CPedigree::SlotCategory(static_cast<int>(slot)), pedigree.offsets[slot]));
            EXPECT_EQ(PedigreeName(record.name), pedigree.names[slot]) << slot;
            // Slots of the last generation have no parents in the chart. With 511 slots at 8
            // generations, slot 254 is the last one checked (its dam is slot 510), while slot 255
            // would need 511 and 512.
            if (2 * slot + 2 < slots.size()) {
                EXPECT_EQ(record.sire.Offset(), pedigree.offsets[2 * slot + 1]) << slot;
                EXPECT_EQ(record.dam.Offset(), pedigree.offsets[2 * slot + 2]) << slot;
            }
        }
        // The two ends of the last generation: at 8 generations its slots run from 255, the slot
        // count for 7, to 510.
        EXPECT_EQ(GenerationOfSlot(SlotCountFor(generations) - 1), generations);
        EXPECT_EQ(GenerationOfSlot(SlotCountFor(generations - 1)), generations);
        EXPECT_TRUE(std::none_of(pedigree.repeated.begin(), pedigree.repeated.end(), [](auto r) { return r != 0; }));
    }
}

TEST_F(DeepPedigreeTest, DeepBuildsStopAtNineWhileReportBuildsStopAtSeven)
{
    const long topic = WriteSlotPedigree(DataDir(), 0, NumberedSlots(3));
    const CHorseDatabase database(DataDir().string());
    const HorseRef horse = HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(topic));
    // Depths out of range are clamped, not refused: 12 becomes 9 and 1 becomes 2.
    EXPECT_EQ(BuildDeepPedigree(database, horse, 12).generations, 9);
    // 1023 is 2^10 - 1, the topic and nine generations. Only three generations were written, so
    // the size follows the depth and not the ancestors known.
    EXPECT_EQ(BuildDeepPedigree(database, horse, 12).names.size(), 1023u);
    EXPECT_EQ(BuildDeepPedigree(database, horse, 1).generations, 2);
    EXPECT_EQ(BuildPedigree(database, horse, 9).generations, 7);
    const CPedigree foal = BuildDeepFoalPedigree(database, 1, 1, 9);
    EXPECT_EQ(foal.names.size(), 1023u);
    EXPECT_TRUE(foal.foal);
}

TEST_F(DeepPedigreeTest, RepeatedAncestorsAreToldApartByRecordInTheOrderTheyFirstStand)
{
    // King stands twice; the mare Twin twice; the stallion Twin, of the
    // mare's name, once.
    HorseDatabase horses;
    horses.Add(0, "king");
    horses.Add(0, "twin");
    horses.Add(1, "twin");
    // The same name twice, but the sire is looked up among the stallions and the dam among the
    // broodmares, so these are two records.
    horses.Add(1, "queen", "twin", "twin");
    horses.Add(0, "prince", "king", "queen");
    horses.Add(1, "princess", "king", "twin");
    const long topic = horses.Add(2, "topic", "prince", "princess");
    horses.Write(DataDir());
    const CHorseDatabase database(DataDir().string());
    const CPedigree pedigree =
        BuildDeepPedigree(database, HorseRef::AtOffset(Category::active, static_cast<std::uint32_t>(topic)), 6);
    const RepeatedAncestors repeats = FindRepeatedAncestors(pedigree);

    // Slots 3 and 5 King, 6 and 10 the mare Twin, 9 the stallion Twin.
    ASSERT_EQ(repeats.ancestors.size(), 2u);
    EXPECT_EQ(repeats.ancestors[0].name, PedigreeName("king"));
    EXPECT_EQ(repeats.ancestors[0].horse.category, Category::stallion);
    EXPECT_EQ(repeats.ancestors[0].horse.Offset(), pedigree.offsets[3]);
    EXPECT_EQ(repeats.ancestors[0].slotsStanding, (std::vector<int>{3, 5}));
    EXPECT_EQ(repeats.ancestors[0].pattern, "2X2");
    EXPECT_EQ(repeats.ancestors[1].name, PedigreeName("twin"));
    EXPECT_EQ(repeats.ancestors[1].horse.category, Category::broodmare);
    EXPECT_EQ(repeats.ancestors[1].slotsStanding, (std::vector<int>{6, 10}));
    // Slot 10 is on the sire's side in generation 3 and slot 6 on the dam's side in generation 2,
    // so the pattern does not follow the slot order of slotsStanding.
    EXPECT_EQ(repeats.ancestors[1].pattern, "3X2");
    ASSERT_EQ(repeats.indexOfSlot.size(), pedigree.names.size());
    for (std::size_t slot = 0; slot < pedigree.names.size(); ++slot) {
        // Only slots 0 to 6, 9 and 10 hold horses. The empty ones must also give -1, or the
        // unknown ancestors would count as one horse standing many times.
        const int expected = slot == 3 || slot == 5 ? 0 : slot == 6 || slot == 10 ? 1 : -1;
        EXPECT_EQ(repeats.indexOfSlot[slot], expected) << slot;
    }
    EXPECT_EQ(pedigree.names[9], PedigreeName("twin"));
}

TEST_F(DeepPedigreeTest, TwoRecordsOfOneNameAreTwoHorses)
{
    // Each slot a record of its own: slots 3 and 5 share a name, not a record.
    std::vector<SlotHorse> slots = NumberedSlots(3);
    // Both slots are sires and so lie in the stallion file; unlike the two Twins above, the
    // category cannot tell them apart, only the record can.
    slots[3].name = slots[5].name = "same";
    const long topic = WriteSlotPedigree(DataDir(), 0, slots);
    const CHorseDatabase database(DataDir().string());
    const CPedigree pedigree =
        BuildDeepPedigree(database, HorseRef::AtOffset(Category::stallion, static_cast<std::uint32_t>(topic)), 6);
    EXPECT_EQ(pedigree.repeated[3], 1);  // the report's marking goes by name
    const RepeatedAncestors repeats = FindRepeatedAncestors(pedigree);
    EXPECT_TRUE(repeats.ancestors.empty());
    EXPECT_TRUE(std::all_of(repeats.indexOfSlot.begin(), repeats.indexOfSlot.end(), [](int i) { return i == -1; }));
}

}  // namespace
