// The cut ancestry in order of rank: each position's horse, its parents'
// positions within the cut and none beyond it.
#include "Ancestry.h"
#include "SmallStudBook.h"

TEST(AncestryTest, EachPositionHoldsItsHorseWithItsParentsWithinTheCut)
{
    // a and b are the parents of s and d; s's dam is by a, so a stands in
    // generations 2 and 3 of the foal and is met first in 2.
    const SmallStudBook book("0,a,,,\n1,b,,,\n1,e,a,b,\n0,s,a,e,\n1,d,a,b,\n");
    const CHorseDatabase& database = book.Database();
    const HorseRef s = book.Horse(Category::stallion, "s");
    const HorseRef d = book.Horse(Category::broodmare, "d");
    for (const int generations : {1, 2, 3}) {
        SCOPED_TRACE(generations);
        CAncestry ancestry(std::nullopt, s, d, generations,
                           [&database](const HorseRef& horse) { return database.Parents(horse); });
        ASSERT_FALSE(ancestry.FindOwnAncestor());
        const RankedAncestry ranked = ancestry.OrderByRank();
        const std::size_t horses = ranked.horseAt.size();
        ASSERT_EQ(horses, generations == 1 ? 3u : 6u);
        EXPECT_EQ(static_cast<std::size_t>(ranked.root), horses - 1);
        EXPECT_FALSE(ranked.horseAt.back());  // the foal has no record
        EXPECT_EQ(ranked.horseAt[static_cast<std::size_t>(ranked.sireAt.back())], s);
        EXPECT_EQ(ranked.horseAt[static_cast<std::size_t>(ranked.damAt.back())], d);
        for (std::size_t i = 0; i + 1 < horses; ++i) {
            const auto [sire, dam] = database.Parents(ranked.horseAt[i].value());
            // e is met in generation 2 and has its parents when the cut is below.
            const bool beyondCut = generations == 1 || (generations == 2 && !(ranked.horseAt[i] == s || ranked.horseAt[i] == d));
            for (const auto& [at, parent] : {std::pair{ranked.sireAt[i], sire}, std::pair{ranked.damAt[i], dam}}) {
                if (beyondCut || parent.IsUnknown()) {
                    EXPECT_EQ(at, kNoParent) << i;
                } else {
                    ASSERT_NE(at, kNoParent) << i;
                    EXPECT_LT(at, static_cast<int>(i));
                    EXPECT_EQ(ranked.horseAt[static_cast<std::size_t>(at)], parent);
                }
            }
        }
    }
}
