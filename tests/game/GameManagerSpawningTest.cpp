/*
 * Checks how GameManager creates a level's beads: how many, where they drop, their colour or skin,
 * scale, spin and grouping, and when play becomes possible. SpawnScene prepares the manager's
 * fields directly in place of loading a level; a test then adjusts the mode or lists it cares
 * about and calls InstantiateBeads once. The adjustments must come before that call, because the
 * beads exist as soon as it returns. Results are read from the manager's bead list, whose order is
 * the drop order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "GameTestContext.h"
#include "platform/core/Diagnostics.h"

namespace magbeads::test {
namespace {

constexpr BallColor A = BallColor::Blue;
constexpr BallColor B = BallColor::Green;
constexpr BallColor C = BallColor::Orange;
constexpr BallColor D = BallColor::Pink;

// A board of `compartments` (the first `enabled` in play) with the manager set up as level
// loading leaves it, so beads can be created directly.
struct SpawnScene {
    // Has to stay declared before gm: members are initialised in declaration order, and gm is
    // bound to the manager that ctx holds.
    GameTestContext ctx;
    GameManager& gm;
    BoardController* board;

    SpawnScene(int compartments, int enabled, std::vector<BallColor> colours, int count)
        : gm(*ctx.gm) {
        board = ctx.AddBoard(compartments, enabled);
        ctx.Begin();
        gm.board = board;
        gm.finalColorsInLevel = std::move(colours);
        gm.ballPrefab = gm.ballPrefabs[0];
        // One bead more than this count is created: 0 gives 1 bead and 7 gives 8. The expected
        // lists in the tests are therefore one entry longer than the count they pass.
        gm.numBalls = count;
        gm.ballScale = 1;
    }

    // The compartment each bead was dropped at, from its x (compartment i sits at x = 10 i).
    [[nodiscard]] std::vector<int> Compartments() const {
        std::vector<int> out;
        // Rounding to the nearest whole number absorbs float error: a bead at x = 19.999 still
        // counts as compartment 2, where plain truncation would give 1.
        for (const auto& ball : gm.balls)
            out.push_back(static_cast<int>(std::lround(ball->GetTransform().Position().x / 10)));
        return out;
    }
    [[nodiscard]] std::vector<BallColor> Colours() const {
        std::vector<BallColor> out;
        for (const auto& ball : gm.balls)
            out.push_back(ball->ballColor);
        return out;
    }
    [[nodiscard]] std::vector<float> Scales() const {
        std::vector<float> out;
        for (const auto& ball : gm.balls)
            out.push_back(ball->GetTransform().LocalScale().x);
        return out;
    }
};

TEST(GameManagerSpawning, ABallCountOfZeroCreatesOneBead) {
    SpawnScene s(2, 2, {A, B}, 0);
    s.gm.InstantiateBeads();
    EXPECT_EQ(s.gm.balls.size(), 1u);
    EXPECT_EQ(s.gm.droppedBallCounter, 1);
}

// Where and in which colour each drop mode drops its beads.
struct DropCase {
    // The cases use designated initialisers, which must follow the order of these declarations, so
    // moving a field means reordering the cases. The defaults let a case leave out the lists its
    // mode does not use.
    const char* name;
    DropMode mode;
    int compartments;
    int enabled;
    std::vector<BallColor> colours;
    int count;
    std::vector<int> randomDropPoints = {};
    std::vector<int> swapDropPoints = {};
    std::vector<int> droppedAt;
    /// The colours in drop order; empty where any of the level's colours will do.
    std::vector<BallColor> dropped = {};
    /// The drop-point sweep's count afterwards; -1 where it does not matter.
    int dropPointCounter = -1;
};

TEST(GameManagerSpawning, EachDropModePlacesAndColoursItsBeads) {
    // In Swap, compartment i takes colour i - 1, wrapping round, so compartment 0 gets D and
    // compartment 1 gets A. Random also drops on compartments 4 and 5, which are not enabled. The
    // list modes cycle through their drop points, so {2, 0, 3} continues with 2 again. In
    // SwapFromList the colour follows the drop step and not the compartment: steps 0, 1 and 2 give
    // A, B and A.
    const DropCase cases[] = {
        {.name = "Swap drops the previous compartment's colour",
         .mode = DropMode::Swap,
         .compartments = 4,
         .enabled = 4,
         .colours = {A, B, C, D},
         .count = 7,
         .droppedAt = {0, 1, 2, 3, 0, 1, 2, 3},
         .dropped = {D, A, B, C, D, A, B, C}},
        {.name = "Random walks every compartment while sweeping the enabled ones",
         .mode = DropMode::Random,
         .compartments = 6,
         .enabled = 4,
         .colours = {A, B, C, D},
         .count = 7,
         .droppedAt = {0, 1, 2, 3, 4, 5, 0, 1},
         .dropPointCounter = 2},
        {.name = "RandomFromList drops on the listed compartments in turn",
         .mode = DropMode::RandomFromList,
         .compartments = 4,
         .enabled = 4,
         .colours = {A, B},
         .count = 6,
         .randomDropPoints = {2, 0, 3},
         .droppedAt = {2, 0, 3, 2, 0, 3, 2}},
        {.name = "SwapFromList takes the colour of the drop step",
         .mode = DropMode::SwapFromList,
         .compartments = 3,
         .enabled = 3,
         .colours = {A, B},
         .count = 4,
         .swapDropPoints = {2, 0},
         .droppedAt = {2, 0, 2, 0, 2},
         .dropped = {A, B, A, B, A}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnScene s(c.compartments, c.enabled, c.colours, c.count);
        s.gm.ballDropMode = c.mode;
        s.gm.RandomDropPointIndexes = c.randomDropPoints;
        s.gm.SwapDropPointIndexes = c.swapDropPoints;
        s.gm.InstantiateBeads();
        EXPECT_EQ(s.Compartments(), c.droppedAt);
        if (!c.dropped.empty()) {
            EXPECT_EQ(s.Colours(), c.dropped);
        }
        // Applies to the modes with random colours as well, where no exact sequence can be listed.
        for (BallColor colour : s.Colours())
            EXPECT_NE(std::find(c.colours.begin(), c.colours.end(), colour), c.colours.end());
        if (c.dropPointCounter >= 0) {
            EXPECT_EQ(s.gm.dropPointCounter, c.dropPointCounter);
        }
    }
}

TEST(GameManagerSpawning, RandomColoursRepeatWithTheSameSeed) {
    auto run = [] {
        // A fresh scene for each run restarts the random sequence; a second batch in the same
        // scene would continue it instead.
        SpawnScene s(4, 4, {A, B, C, D}, 40);
        s.gm.InstantiateBeads();
        return s.Colours();
    };
    std::vector<BallColor> first = run();
    EXPECT_EQ(first, run());
    // Guards against a pass by sameness: 41 beads of one colour would also repeat from run to run.
    EXPECT_GT(std::set<BallColor>(first.begin(), first.end()).size(), 1u);
}

TEST(GameManagerSpawning, LaterPassesOverACompartmentStackByTheLevelsSpacing) {
    // With a single compartment each bead starts a new pass, so the second bead sits one step of
    // 0.426 up and the third sits two steps up, at 0.852.
    SpawnScene s(1, 1, {A}, 2);
    auto* level = s.ctx.AddLevelTemplate("spacing");
    level->BallScale = 2;
    s.gm.currentLevel = level;
    s.gm.InstantiateBeads();
    ASSERT_EQ(s.gm.balls.size(), 3u);
    EXPECT_NEAR(s.gm.balls[1]->GetTransform().Position().y, 0.426f, 1e-5);
    EXPECT_NEAR(s.gm.balls[2]->GetTransform().Position().y, 0.852f, 1e-5);
}

TEST(GameManagerSpawning, BeadScalesFollowTheScaleRule) {
    {
        // No list of scales is set, so the single ballScale applies to the 6 beads.
        SpawnScene s(2, 2, {A}, 5);
        s.gm.ballScale = 2.5f;
        s.gm.InstantiateBeads();
        EXPECT_EQ(s.Scales(), std::vector<float>(6, 2.5f));
    }
    {
        SpawnScene s(2, 2, {A}, 5);
        s.gm.ballScales = {1, 2, 3};
        s.gm.multiScaleBallMode = MultiScaleBallMode::Alternate;
        s.gm.InstantiateBeads();
        EXPECT_EQ(s.Scales(), (std::vector<float>{1, 2, 3, 1, 2, 3}));
        // Scales() reads x alone, so the other two axes are compared here to show that beads stay
        // evenly scaled.
        for (const auto& ball : s.gm.balls) {
            engine::Vec3 scale = ball->GetTransform().LocalScale();
            EXPECT_EQ(scale.x, scale.y);
            EXPECT_EQ(scale.x, scale.z);
        }
    }
    {
        // The mode is left at its default, which picks from the list at random. With 31 beads, the
        // three scales have ample chance to turn up.
        SpawnScene s(2, 2, {A}, 30);
        s.gm.ballScales = {1, 2, 3};
        s.gm.InstantiateBeads();
        std::set<float> seen;
        for (float v : s.Scales()) {
            EXPECT_TRUE(v == 1 || v == 2 || v == 3) << v;
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), 3u);
    }
}

TEST(GameManagerSpawning, BeadsGetARandomOrientationAndSpinAndJoinTheBoard) {
    SpawnScene s(2, 2, {A, B}, 9);
    // Moves the clock off zero first, so that a collision deadline set to a bare 0.5, without the
    // current time added, would be noticed.
    s.ctx.Frames(3);
    s.gm.InstantiateBeads();
    std::set<std::pair<float, float>> orientations;
    float now = static_cast<float>(s.ctx.scene.time.time);
    for (const auto& ball : s.gm.balls) {
        engine::Quat q = ball->GetTransform().Rotation();
        orientations.insert({q.x, q.w});
        engine::Vec3 spin = ball->GetObject().GetComponent<engine::Rigidbody>()->AngularVelocity();
        for (float w : {spin.x, spin.y, spin.z}) {
            EXPECT_GE(w, 0.1f);
            EXPECT_LE(w, 10.0f);
        }
        EXPECT_EQ(ball->GetObject().Parent(), &s.board->GetObject());
        EXPECT_FLOAT_EQ(ball->preventSurfaceCollisionUntil, now + 0.5f);
    }
    // The set drops duplicates, so equal sizes mean that no two of the 10 beads share an
    // orientation.
    EXPECT_EQ(orientations.size(), s.gm.balls.size());
}

TEST(GameManagerSpawning, GroupsBeadsByColourInTheOrderOfTheirFirstBead) {
    SpawnScene s(3, 3, {A, B, C}, 5);
    s.gm.ballDropMode = DropMode::Swap;
    s.gm.InstantiateBeads();  // colours C, A, B, C, A, B
    ASSERT_EQ(s.gm.ballColorLists.size(), 3u);
    EXPECT_EQ(s.gm.ballColorLists[0].ballColor, C);
    EXPECT_EQ(s.gm.ballColorLists[1].ballColor, A);
    EXPECT_EQ(s.gm.ballColorLists[2].ballColor, B);
    ASSERT_EQ(s.gm.ballColorLists[0].balls.size(), 2u);
    EXPECT_EQ(s.gm.ballColorLists[0].balls[0], s.gm.balls[0]);
    EXPECT_EQ(s.gm.ballColorLists[0].balls[1], s.gm.balls[3]);
    // Beads grouped by colour must not appear in the skin lists as well; the skin test checks the
    // reverse.
    EXPECT_TRUE(s.gm.skinObjectLists.empty());
}

TEST(GameManagerSpawning, SkinModeDropsThePacksSkinObjectsAndFallsBackToTheFirstEntry) {
    SpawnScene s(2, 2, {}, 3);
    GameManager& gm = s.gm;
    gm.skinMode = SkinMode::Skin;
    gm.skinPacks.resize(2);
    gm.skinPacks[1].skinsInPack = {SkinObject::Apple, SkinObject::Lemon, SkinObject::Pear};
    gm.currentSkinPackIndex = 1;
    // The ids index the current pack, so 1 is Lemon and 2 is Pear. Drop steps alternate between
    // them, and the Pear steps come out as Apple.
    gm.finalSkinIdsInLevel = {1, 2};  // Pear has no skin data: it is made from entry 0
    gm.ballDropMode = DropMode::SwapFromList;
    gm.SwapDropPointIndexes = {0, 1};
    SkinObjectData apple;
    apple.skinObject = SkinObject::Apple;
    apple.skinObjectPrefab = s.ctx.AddBeadTemplate("Apple", true, SkinObject::Apple);
    SkinObjectData lemon;
    lemon.skinObject = SkinObject::Lemon;
    lemon.skinObjectPrefab = s.ctx.AddBeadTemplate("Lemon", true, SkinObject::Lemon);
    // The order matters: Apple is entry 0 and so becomes the fallback for a skin without data.
    gm.skinObjects = {apple, lemon};
    gm.InstantiateBeads();

    std::vector<SkinObject> kinds;
    for (const auto& ball : gm.balls)
        kinds.push_back(ball->skinObject);
    EXPECT_EQ(kinds, (std::vector<SkinObject>{SkinObject::Lemon, SkinObject::Apple,
                                              SkinObject::Lemon, SkinObject::Apple}));
    ASSERT_EQ(gm.skinObjectLists.size(), 2u);
    EXPECT_EQ(gm.skinObjectLists[0].skinObject, SkinObject::Lemon);
    // The beads that fell back are grouped under the kind they were made as, so Apple holds 2 and
    // Pear has no list.
    EXPECT_EQ(gm.skinObjectLists[1].balls.size(), 2u);
    EXPECT_TRUE(gm.ballColorLists.empty());
}

TEST(GameManagerSpawning, EnablesPlayOneSecondAfterTheBeadsOnRealTime) {
    SpawnScene s(2, 2, {A, B}, 3);
    // Stopping game time shows that the one-second delay runs on real time; a delay in game time
    // would never finish here.
    s.ctx.scene.time.timeScale = 0;
    s.gm.InstantiateBeads();
    double start = s.ctx.scene.time.unscaledTime;
    double enabled = s.ctx.RunUntil([&] { return s.gm.gameInProgress; }, start + 2);
    EXPECT_NEAR(enabled - start, 1.0, 2 * GameTestContext::kFrame);
}

TEST(GameManagerSpawning, CreatesNoBeadsWithoutAnEnabledCompartment) {
    SpawnScene s(3, 0, {A, B}, 3);
    // The capture has to exist before the beads are requested in order to collect the warning. A
    // single line is expected even though four beads were asked for.
    engine::DiagnosticsCapture problems;
    s.gm.InstantiateBeads();
    EXPECT_TRUE(s.gm.balls.empty());
    ASSERT_EQ(problems.Lines().size(), 1u);
    EXPECT_EQ(problems.Lines()[0].severity, engine::Severity::Warning);
    EXPECT_NE(problems.Lines()[0].message.find("no beads"), std::string::npos);
}

}  // namespace
}  // namespace magbeads::test
