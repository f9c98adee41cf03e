/*
 * Sets home counts by hand and checks what follows: the bar's fill, the celebration and its sound,
 * the delayed report to the publisher and the vibration. A last case checks the swirl's force on a
 * single bead. The fixture's publisher records each completed level but holds the callback until
 * Acknowledge, so a test decides when the game gets its answer. Reports go out only as frames run,
 * so the win tests advance time before they look at the publisher.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardTestContext.h"
#include "board/HoldingPublisher.h"
#include "platform/components/Physics.h"

// The home total, the progress bar, the win and the swirl (GameManagerBoardProgress.cpp).
namespace magbeads::test {
namespace {

using engine::Vec3;

class GameManagerBoardProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.scene.SetService<engine::Publisher>(&publisher);
        ctx.StartPlay();
    }
    // `count` beads of the level, none of them placed in a compartment.
    void AddBeads(int count) {
        // Sixteen beads a row, half a unit apart. Their number is the level size that home counts
        // are measured against.
        for (int i = 0; i < count; ++i)
            ctx.AddBead(BallColor::Red, {-4 + 0.5f * static_cast<float>(i % 16), 0.2f,
                                         -8 + 0.5f * static_cast<float>(i / 16)});
    }
    int WinSounds() {
        int n = 0;
        for (const auto& p : ctx.Plays())
            n += p.clip == "win" ? 1 : 0;
        return n;
    }

    BoardTestContext ctx;
    HoldingPublisher publisher;
};

TEST_F(GameManagerBoardProgressTest, TheBarFillsFromTheCountAtPlayStartToTheWholeLevel) {
    AddBeads(30);
    struct Case {
        int start, home;
        float fill;
    };
    // The fill is the gain since the start over what was left to gain: 18 home from 6 of 30 gives
    // 12 / 24 = 0.5. A count below the start stays at 0, and a start at 30 leaves nothing to gain,
    // which must also read 0.
    const Case cases[] = {
        {.start = 6, .home = 6, .fill = 0},   {.start = 6, .home = 18, .fill = 0.5f},
        {.start = 6, .home = 30, .fill = 1},  {.start = 6, .home = 3, .fill = 0},
        {.start = 30, .home = 30, .fill = 0},
    };
    for (const Case& c : cases) {
        ctx.gm->startingProgressRange = c.start;
        ctx.Home(0).ballsHomeCount = c.home;
        ctx.gm->UpdateBallTotals();
        EXPECT_FLOAT_EQ(ctx.progressFill->fillAmount, c.fill) << c.home << " from " << c.start;
        EXPECT_EQ(ctx.gm->totalBallsHome, c.home);
    }
}

TEST_F(GameManagerBoardProgressTest, TheLastBeadHomeWinsAndTheLevelIsReportedCompleteOnce) {
    AddBeads(3);
    // The index counts from zero while the report counts from one, so 11 is reported as level 12.
    ctx.gm->currentLevelIndex = 11;
    HomeCompartmentController& home = ctx.Home(0);
    home.SetBallsHomeCount(2);
    EXPECT_FALSE(ctx.celebration->ActiveSelf());
    home.SetBallsHomeCount(3);
    EXPECT_TRUE(ctx.celebration->ActiveSelf());
    EXPECT_EQ(WinSounds(), 1);
    // The last bead bounces out and back in before the report goes.
    ctx.RunFor(0.3f);
    home.SetBallsHomeCount(2);
    home.SetBallsHomeCount(3);
    EXPECT_EQ(WinSounds(), 2) << "the celebration repeats";
    // Now 1.05 s after the first win but only 0.75 s after the second, so the single report can
    // only come from the first.
    ctx.RunFor(0.75f);
    ASSERT_EQ(publisher.levelsCompleted.size(), 1u) << "one second after the win";
    EXPECT_EQ(publisher.levelsCompleted[0], 12);
    // The level end begins when the publisher answers; the second win then reports nothing.
    publisher.Acknowledge();
    EXPECT_EQ(publisher.callbackNames.back(), "PublisherGameComplete");
    ctx.gm->levelComplete = true;  // what the level end records
    // Brings the second win to 1.25 s, past its own delay, so a second report would have shown up
    // by now.
    ctx.RunFor(0.5f);
    EXPECT_EQ(publisher.levelsCompleted.size(), 1u);
}

TEST_F(GameManagerBoardProgressTest, AWinWaitingWhenItsLevelIsReplacedIsNotReported) {
    AddBeads(1);
    ctx.Home(0).SetBallsHomeCount(1);
    ++ctx.gm->levelLoadCount;  // the next level was loaded within the second
    // Runs past the one-second delay, so an empty list means the report was dropped and not merely
    // still waiting.
    ctx.RunFor(1.2f);
    EXPECT_TRUE(publisher.levelsCompleted.empty());
}

TEST_F(GameManagerBoardProgressTest, TheWinVibratesOnlyWithVibrationOn) {
    AddBeads(1);
    ctx.gm->enableHaptic = false;
    ctx.Home(0).SetBallsHomeCount(1);
    for (const auto& e : ctx.Logged("Haptic"))
        EXPECT_NE(e.value("preset", ""), "Failure");
    ctx.gm->enableHaptic = true;
    // The count has to fall below the level's single bead first, so that the next call brings the
    // last bead home anew.
    ctx.Home(0).SetBallsHomeCount(0);
    ctx.Home(0).SetBallsHomeCount(1);
    EXPECT_EQ(ctx.Logged("Haptic").back().value("preset", ""), "Failure");
}

TEST_F(GameManagerBoardProgressTest, TheSwirlLiftsBeadsInAnAnticlockwiseVortex) {
    BallController* bead = ctx.AddBead(BallColor::Red, {3, 1, 0});
    ctx.gm->StartSwirlForces();
    EXPECT_FALSE(ctx.gm->swirlForcesEnabled) << "not without permission";
    ctx.gm->enableSwirlOnComplete = true;
    // With no drag and gravity off, the speed gained in the measured frame comes from the swirl
    // force alone.
    ctx.gm->swirlDrag = 0;
    ctx.gm->StartSwirlForces();
    EXPECT_TRUE(ctx.gm->swirlForcesEnabled);
    EXPECT_EQ(engine::Physics::Gravity(ctx.scene), Vec3{});
    EXPECT_EQ(bead->GetObject().Parent(), &ctx.scene.Root());
    EXPECT_EQ(bead->GetObject().layer, 9);
    // Clears any earlier motion, because the check below takes the whole velocity as the gain of
    // one step: force times fixed step over mass.
    bead->Body()->SetVelocity({});
    ctx.gm->ApplySwirlForces();
    ctx.Frames(1);
    // Toward (0, 4, 0) along (-3, 3, 0) normalised, and around along (0, 0, 1), 10 each.
    const Vec3 expected = (Vec3{-1, 1, 0} * (10 / std::sqrt(2.0f)) + Vec3{0, 0, 10}) *
                          (ctx.scene.time.fixedDeltaTime / layout::kBeadMass);
    const Vec3 v = bead->Body()->Velocity();
    EXPECT_NEAR(v.x, expected.x, 0.02f * expected.Length());
    EXPECT_NEAR(v.y, expected.y, 0.02f * expected.Length());
    EXPECT_NEAR(v.z, expected.z, 0.02f * expected.Length());
}

}  // namespace
}  // namespace magbeads::test
