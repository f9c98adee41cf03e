#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/BallColor.h"
#include "data/BallShape.h"
#include "data/DropMode.h"
#include "data/MultiScaleBallMode.h"
#include "data/SkinMode.h"
#include "platform/assets/Material.h"
#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

/// One level's definition, held as a template and copied at every load: bead count, shape and
/// scales, colours or skin ids, drop mode, board, tube, surface and colours.
class LevelController : public engine::DescribedComponent<LevelController> {
public:
    static constexpr std::string_view kClassName = "LevelController";
    static void Describe(engine::FieldList<LevelController>& f);

    /// Kept with the level; whether skins are used follows the player's choice.
    SkinMode skinMode = SkinMode::Standard;
    /// How bead creation chooses drop positions and colours.
    DropMode ballDropMode = DropMode::Random;
    /// How beads take their scales from `BallScales`.
    MultiScaleBallMode multiScalleBallMode = MultiScaleBallMode::Random;
    /// Shape of the plain beads.
    BallShape ballShape = BallShape::Sphere;
    /// Bead count; bead creation makes one more than this.
    int BallCount = 100;
    /// Kept with the level; nothing reads it.
    int ReducedBeadCount = 0;
    /// Uniform scale of every bead when `BallScales` is empty.
    float BallScale = 2;
    /// Scales used in turn or at random; when set, `BallScale` is not applied to beads.
    std::vector<float> BallScales;
    /// Colour of home compartment i at position i.
    std::vector<BallColor> colorsInLevel;
    /// Positions in the selected pack's `skinsInPack`, one per home compartment.
    std::vector<int> skinIdsInLevel;
    /// Compartment indexes used in turn by `DropMode::RandomFromList`.
    std::vector<int> randomDropPointIndexes;
    /// Compartment indexes used in turn by `DropMode::SwapFromList`.
    std::vector<int> swapDropPointIndexes;
    /// Positions in `colorsInLevel` that are not played.
    std::vector<int> colorIndexesToExclude;
    /// Skin id values (not positions) that are not played.
    std::vector<int> skinIdsToExclude;
    /// Index in `GameManager::boards` of the board used.
    int boardIndex = 0;
    /// Index in `GameManager::magTubes` of the tube used.
    int magTubeIndex = 0;
    /// Whether the surface under the board is active.
    bool enableSurface = false;
    /// When set, given to the surface's renderer.
    std::shared_ptr<const engine::Material> surfaceMaterial;
    /// Kept with the level; nothing reads it.
    engine::Color surfaceColor = engine::Color::White();
    /// Background colour of the main camera.
    engine::Color backgroundColor{0.4791296f, 0.714321f, 0.9150943f, 1};
    /// Colour of the board's meshes.
    engine::Color boardColor = engine::Color::White();
    /// Turning speed of a rotating board, degrees per second.
    float boardRotationSpeed = 20;
    /// Kept with the level; nothing reads it.
    std::string AlternateBoardABTestName;
    /// Kept with the level; nothing reads it.
    int AlternateBoardIndex = 0;
    /// Largest bead scale, cached by `GetBallSpacingForLevel`.
    float maxBallScale = 0;
    /// Layer spacing, cached by `GetBallSpacingForLevel`.
    float ballSpacing = 0;
    /// Scale above which the tube shrinks captured beads.
    float downScaleThreshold = 2.5f;
    /// As a bonus or test level: play with a skin pack chosen at random.
    bool bonusLevelUseSkins = false;

    /// The largest of `BallScale` and the entries of `BallScales`.
    [[nodiscard]] float GetMaxBallScale() const;
    /// Height of one layer of stacked drop positions for beads of scale `scale`, world units.
    [[nodiscard]] static float GetBallSpacingFromScale(float scale);
    /// The layer spacing for this level's largest bead; caches it in `maxBallScale` and
    /// `ballSpacing`.
    float GetBallSpacingForLevel();

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace magbeads
