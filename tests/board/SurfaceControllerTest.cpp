#include "board/SurfaceController.h"

#include <gtest/gtest.h>

#include "board/BoardTestContext.h"

namespace magbeads::test {
namespace {

using engine::Vec3;

// Over the surface, outside the board's walls.
constexpr Vec3 kOffTheBoard{7, 0, -2};

class SurfaceControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ctx.StartPlay(); }

    // A bead created now high over the surface beside the board: it lands after the 0.5 s in
    // which a new bead ignores the surface.
    BallController* Escapee() { return ctx.AddBead(BallColor::Red, kOffTheBoard + Vec3{0, 17, 0}); }
    // Seconds until `bead` lands on the surface, or -1.
    float UntilOnSurface(BallController& bead) {
        const double t0 = ctx.scene.time.time;
        bool landed = ctx.RunUntil(
            [&] { return bead.GetTransform().Position().y < layout::kSurfaceHeight + 0.3f; }, 3);
        return landed ? static_cast<float>(ctx.scene.time.time - t0) : -1;
    }

    BoardTestContext ctx;
};

TEST_F(SurfaceControllerTest, AnEscapedBeadIsCarriedThroughTheAirToTheNextDropPointAndFallsBack) {
    BallController* bead = Escapee();
    ASSERT_GE(UntilOnSurface(*bead), 0.5f);
    ctx.RunFor(0.2f);
    EXPECT_TRUE(bead->ballIsReturningToBoard);
    EXPECT_LT(bead->GetTransform().Position().y, layout::kSurfaceHeight + 0.3f)
        << "waits a second on the surface";
    ctx.RunFor(1);  // the carry has begun
    EXPECT_TRUE(bead->Body()->isKinematic);
    EXPECT_FALSE(bead->collider->Enabled());
    EXPECT_GT(bead->GetTransform().Position().y, layout::kSurfaceHeight + 0.5f);

    ctx.RunFor(0.85f);  // at the top of its carry, let go
    const Vec3 target = ctx.board->DropPoints[0]->GetTransform().Position();
    EXPECT_FALSE(bead->ballIsReturningToBoard);
    EXPECT_FALSE(bead->Body()->isKinematic);
    EXPECT_TRUE(bead->collider->Enabled());
    EXPECT_NEAR(bead->GetTransform().Position().x, target.x, 0.05f);
    EXPECT_NEAR(bead->GetTransform().Position().z, target.z, 0.05f);
    ctx.RunFor(1);
    EXPECT_NEAR(bead->GetTransform().Position().y, 0.2f, 0.05f) << "back on the board";

    BallController* second = Escapee();
    ASSERT_GE(UntilOnSurface(*second), 0.5f);
    ctx.RunFor(2.05f);
    const Vec3 next = ctx.board->DropPoints[1]->GetTransform().Position();
    EXPECT_NEAR(second->GetTransform().Position().x, next.x, 0.3f) << "the next drop point";
    EXPECT_NEAR(second->GetTransform().Position().z, next.z, 0.3f);
}

TEST_F(SurfaceControllerTest, AFingerLiftedDuringTheCarryLeavesTheBeadKinematicUntilItLands) {
    BallController* bead = Escapee();
    ASSERT_GE(UntilOnSurface(*bead), 0.5f);
    ctx.RunFor(1.5f);  // half way through the carry, its collider off
    ASSERT_TRUE(bead->ballIsReturningToBoard);
    ASSERT_FALSE(bead->collider->Enabled());
    ctx.Press({621, 600});
    ctx.Release();  // every bead of the level is let go
    EXPECT_TRUE(bead->Body()->isKinematic) << "a free body without a collider falls through";
    EXPECT_FALSE(bead->isKinematic);

    ASSERT_TRUE(ctx.RunUntil([&] { return !bead->ballIsReturningToBoard; }, 1));
    const Vec3 target = ctx.board->DropPoints[0]->GetTransform().Position();
    EXPECT_NEAR(bead->GetTransform().Position().x, target.x, 0.05f);
    EXPECT_NEAR(bead->GetTransform().Position().y, 4, 0.3f) << "let go at the top of the carry";
    ctx.RunFor(1.5f);
    EXPECT_NEAR(bead->GetTransform().Position().y, 0.2f, 0.05f) << "back on the board";
}

TEST_F(SurfaceControllerTest, ABeadLandingWithinItsCreationWindowGoesBackOnceTheWindowCloses) {
    BallController* bead = ctx.AddBead(BallColor::Red, kOffTheBoard + Vec3{0, -2.6f, 0});
    ASSERT_GE(UntilOnSurface(*bead), 0);
    ASSERT_LT(ctx.scene.time.time, bead->preventSurfaceCollisionUntil);
    ctx.Frames(1);
    EXPECT_FALSE(bead->ballIsReturningToBoard) << "not by that contact";
    // Lying still, it touches the surface no second time; it is asked again all the same.
    ASSERT_TRUE(ctx.RunUntil([&] { return bead->ballIsReturningToBoard; }, 1));
    EXPECT_GT(ctx.scene.time.time, bead->preventSurfaceCollisionUntil);
}

TEST_F(SurfaceControllerTest, ABeadThatFellBeforePlayIsEnabledGoesBackOncePlayIs) {
    ctx.gm->gameInProgress = false;
    BallController* bead = Escapee();
    ASSERT_GE(UntilOnSurface(*bead), 0.5f);
    ctx.RunFor(2.5f);
    EXPECT_FALSE(bead->ballIsReturningToBoard) << "no return while play is off";
    EXPECT_LT(bead->GetTransform().Position().y, layout::kSurfaceHeight + 0.3f);

    ctx.gm->gameInProgress = true;
    ctx.Frames(1);
    EXPECT_TRUE(bead->ballIsReturningToBoard);
    ctx.RunFor(3);
    EXPECT_NEAR(bead->GetTransform().Position().y, 0.2f, 0.05f) << "back on the board";
}

}  // namespace
}  // namespace magbeads::test
