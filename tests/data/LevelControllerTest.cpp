/*
 * Checks how bead spacing follows from scale, and which scale a level uses for it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/LevelController.h"

namespace magbeads {
namespace {

TEST(LevelController, SpacingGrowsLinearlyFromScaleOneToSix) {
    struct Case {
        float scale;
        float spacing;
    };
    // The slope is (1.25 - 0.22) / 5 = 0.206 per unit of scale, so scale 3 gives 0.22 + 2 x 0.206
    // = 0.632. Below 1 and above 6 the end values hold.
    const Case cases[] = {{0.5f, 0.22f}, {1, 0.22f}, {2, 0.426f}, {3, 0.632f},
                          {4, 0.838f},   {6, 1.25f}, {8, 1.25f}};
    for (const Case& c : cases)
        EXPECT_NEAR(LevelController::GetBallSpacingFromScale(c.scale), c.spacing, 1e-6) << c.scale;
}

TEST(LevelController, SpacingForTheLevelUsesItsLargestScaleAndCachesIt) {
    LevelController level;
    level.BallScale = 2;
    level.BallScales = {1.5f, 3};
    EXPECT_FLOAT_EQ(level.GetMaxBallScale(), 3);
    EXPECT_NEAR(level.GetBallSpacingForLevel(), 0.632f, 1e-6);
    EXPECT_FLOAT_EQ(level.maxBallScale, 3);
    EXPECT_NEAR(level.ballSpacing, 0.632f, 1e-6);

    level.BallScales.clear();
    EXPECT_FLOAT_EQ(level.GetMaxBallScale(), 2);
    // Both entries are below BallScale, so its 2 wins.
    level.BallScales = {0.5f, 1};
    EXPECT_FLOAT_EQ(level.GetMaxBallScale(), 2) << "only larger list entries count";
}

}  // namespace
}  // namespace magbeads
