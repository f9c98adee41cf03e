/*
 * Tests how the GameManager derives its colour and skin lists and finds templates and skin data,
 * by setting fields directly and calling one method at a time, without loading a level. Colours
 * are excluded by their position in the list but skin ids by their value, so the two must not be
 * handled alike. Lookups that find nothing give an empty handle or null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GameTestContext.h"

namespace magbeads::test {
namespace {

TEST(GameManagerColors, LeavesOutColoursByPosition) {
    GameTestContext ctx;
    GameManager& gm = *ctx.gm;
    gm.ballColorsInLevel = {BallColor::Red, BallColor::Blue, BallColor::Green};
    gm.ColorIndexesToExclude = {1};
    gm.InitFinalColorsInLevel();
    EXPECT_EQ(gm.finalColorsInLevel, (std::vector<BallColor>{BallColor::Red, BallColor::Green}));
    EXPECT_TRUE(gm.isColorIndexExcludedFromLevel(1));
    EXPECT_FALSE(gm.isColorIndexExcludedFromLevel(2));

    // Position 5 does not exist in a list of three, so nothing is left out.
    gm.ColorIndexesToExclude = {5};
    gm.InitFinalColorsInLevel();
    EXPECT_EQ(gm.finalColorsInLevel, gm.ballColorsInLevel);
}

TEST(GameManagerColors, LeavesOutSkinIdsByValue) {
    GameTestContext ctx;
    GameManager& gm = *ctx.gm;
    // The id 2 appears twice, and one exclusion removes both.
    gm.skinIdsInLevel = {0, 2, 4, 2};
    gm.skinIdsToExclude = {2};
    gm.InitFinalSkinsInLevel();
    EXPECT_EQ(gm.finalSkinIdsInLevel, (std::vector<int>{0, 4}));
    EXPECT_TRUE(gm.isSkinIdExcludedFromLevel(2));
    EXPECT_FALSE(gm.isSkinIdExcludedFromLevel(1)) << "position 1 holds 2, but ids go by value";
}

TEST(GameManagerColors, ShiftsColoursByTwelvePerPassWrappingAtTheSchemeCount) {
    struct Case {
        int schemes;
        int passes;
        BallColor in;
        BallColor out;
    };
    // The shift is 12 per pass, taken modulo the number of schemes: three passes move by 36, which
    // among 37 schemes is one step back. With 10 schemes the wrap applies even at pass 0, and with
    // none there is no number to wrap at, yet a colour still comes back.
    const Case cases[] = {
        {37, 0, BallColor::Teal, BallColor::Teal},
        {37, 3, BallColor::Teal, BallColor::Red},
        {37, 2, BallColor::Blue, BallColor::MetallicBlack},
        {37, 2, BallColor::LightBlue, BallColor::Blue},
        {10, 0, BallColor::Tan, BallColor::Green},
        {0, 1, BallColor::Blue, BallColor::Brown},
    };
    for (const Case& c : cases) {
        GameTestContext ctx;
        ctx.gm->ballColorSchemes.resize(c.schemes);
        ctx.gm->completeGameIterationCount = c.passes;
        EXPECT_EQ(ctx.gm->GetLevelColorWithIterationOffset(c.in), c.out)
            << c.schemes << " schemes, pass " << c.passes << ", colour " << EnumName(c.in);
    }
}

TEST(GameManagerColors, FindsBeadTemplatesByShapeInTheirOwnOrder) {
    GameTestContext ctx;
    GameManager& gm = *ctx.gm;
    // The slots are fixed by the list itself: Sphere 0, Capsule 1, Coin 2, Cube 3 and Pyramid 9.
    // Reordering the templates would swap shapes.
    EXPECT_EQ(gm.GetBallPrefabFromShape(BallShape::Sphere), gm.ballPrefabs[0]);
    EXPECT_EQ(gm.GetBallPrefabFromShape(BallShape::Cube), gm.ballPrefabs[3]);
    EXPECT_EQ(gm.GetBallPrefabFromShape(BallShape::Capsule), gm.ballPrefabs[1]);
    EXPECT_EQ(gm.GetBallPrefabFromShape(BallShape::Coin), gm.ballPrefabs[2]);
    EXPECT_EQ(gm.GetBallPrefabFromShape(BallShape::Pyramid), gm.ballPrefabs[9]);
    // There are ten templates, so 10 is the first value without one.
    EXPECT_FALSE(gm.GetBallPrefabFromShape(static_cast<BallShape>(10)));
    gm.ballPrefabs.resize(2);
    EXPECT_FALSE(gm.GetBallPrefabFromShape(BallShape::Cube));
}

TEST(GameManagerColors, FindsTheFirstSkinObjectDataOfAKind) {
    GameTestContext ctx;
    GameManager& gm = *ctx.gm;
    // Lime in front shows that the search goes by kind, and the second Apple shows that it stops
    // at the first match.
    gm.skinObjects.resize(3);
    gm.skinObjects[0].skinObject = SkinObject::Lime;
    gm.skinObjects[1].skinObject = SkinObject::Apple;
    gm.skinObjects[1].UIColor = {1, 0, 0, 1};
    gm.skinObjects[2].skinObject = SkinObject::Apple;
    EXPECT_EQ(gm.GetSkinObjectData(SkinObject::Apple), &gm.skinObjects[1]);
    EXPECT_EQ(gm.GetSkinObjectData(SkinObject::Pear), nullptr);
}

}  // namespace
}  // namespace magbeads::test
