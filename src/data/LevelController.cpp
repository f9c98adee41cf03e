/*
 * Binds a level's fields to their data names and works out the height between layers of stacked
 * beads. GetBallSpacingForLevel takes the largest scale from GetMaxBallScale, turns it into a
 * spacing with GetBallSpacingFromScale and stores both results on the level. The stored pair does
 * not follow later changes to the scales, so the call has to be repeated after them.
 */
#include "data/LevelController.h"

#include <algorithm>

#include "data/EnumNames.h"

namespace magbeads {

namespace {
// Spacing grows linearly from the smallest to the largest bead scale.
constexpr float kSmallScale = 1;
constexpr float kLargeScale = 6;
constexpr float kSmallSpacing = 0.22f;
constexpr float kLargeSpacing = 1.25f;
constexpr engine::Range kScaleRange{0.01, 100};
constexpr engine::Range kIndexRange{0, 1e6};
// The most beads the game is measured to play at a sound frame rate (bench/).
constexpr engine::Range kBeadCountRange{0, 5000};
}  // namespace

void LevelController::Describe(engine::FieldList<LevelController>& f) {
    // The quoted names are the keys for the data, odd spellings included, so renaming one here
    // breaks the match with data that uses it.
    f.Field("skinMode", &LevelController::skinMode)
        .Field("ballDropMode", &LevelController::ballDropMode)
        .Field("multiScalleBallMode", &LevelController::multiScalleBallMode)
        .Field("ballShape", &LevelController::ballShape)
        .Field("BallCount", &LevelController::BallCount, kBeadCountRange)
        .Field("ReducedBeadCount", &LevelController::ReducedBeadCount)
        .Field("BallScale", &LevelController::BallScale, kScaleRange)
        .Field("BallScales", &LevelController::BallScales, kScaleRange)
        .Field("colorsInLevel", &LevelController::colorsInLevel)
        .Field("skinIdsInLevel", &LevelController::skinIdsInLevel, kIndexRange)
        .Field("randomDropPointIndexes", &LevelController::randomDropPointIndexes, kIndexRange)
        .Field("swapDropPointIndexes", &LevelController::swapDropPointIndexes, kIndexRange)
        .Field("colorIndexesToExclude", &LevelController::colorIndexesToExclude)
        .Field("skinIdsToExclude", &LevelController::skinIdsToExclude)
        .Field("boardIndex", &LevelController::boardIndex, kIndexRange)
        .Field("magTubeIndex", &LevelController::magTubeIndex, kIndexRange)
        .Field("enableSurface", &LevelController::enableSurface)
        .Field("surfaceMaterial", &LevelController::surfaceMaterial)
        .Field("surfaceColor", &LevelController::surfaceColor)
        .Field("backgroundColor", &LevelController::backgroundColor)
        .Field("boardColor", &LevelController::boardColor)
        .Field("boardRotationSpeed", &LevelController::boardRotationSpeed)
        .Field("AlternateBoardABTestName", &LevelController::AlternateBoardABTestName)
        .Field("AlternateBoardIndex", &LevelController::AlternateBoardIndex)
        .Field("maxBallScale", &LevelController::maxBallScale)
        .Field("ballSpacing", &LevelController::ballSpacing)
        .Field("downScaleThreshold", &LevelController::downScaleThreshold, engine::Range{0, 100})
        .Field("bonusLevelUseSkins", &LevelController::bonusLevelUseSkins);
}

float LevelController::GetMaxBallScale() const {
    // Starting from BallScale means a list of smaller scales cannot lower the result: BallScale 2
    // with BallScales 1 and 1.5 gives 2. An empty list gives BallScale itself.
    float largest = BallScale;
    for (float s : BallScales) {
        if (s > largest)
            largest = s;
    }
    return largest;
}

float LevelController::GetBallSpacingFromScale(float scale) {
    // Scale 2 gives t = 0.2 and a spacing of 0.22 + 1.03 * 0.2 = 0.426. The accepted scales run
    // from 0.01 to 100, so the clamp holds anything below 1 at 0.22 and anything above 6 at 1.25.
    float t = std::clamp((scale - kSmallScale) / (kLargeScale - kSmallScale), 0.0f, 1.0f);
    return kSmallSpacing + (kLargeSpacing - kSmallSpacing) * t;
}

float LevelController::GetBallSpacingForLevel() {
    maxBallScale = GetMaxBallScale();
    ballSpacing = GetBallSpacingFromScale(maxBallScale);
    return ballSpacing;
}

}  // namespace magbeads
