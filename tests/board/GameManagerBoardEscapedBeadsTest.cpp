#include <gtest/gtest.h>

#include <cmath>

#include "board/BoardTestContext.h"

namespace magbeads::test {
namespace {

using engine::Vec3;

TEST(GameManagerBoardEscapedBeadsTest, ABeadLyingOffTheBoardIsCarriedBackToTheBoard) {
    BoardTestContext ctx;
    ctx.StartPlay();
    // A ledge beside the board, past the tube's bounds (5), which frame the board.
    engine::Object* ledge = ctx.scene.CreateObject("Ledge");
    ledge->GetTransform().SetPosition({6.5f, 0.4f, 0});
    ledge->GetTransform().SetLocalScale({3, 0.8f, 1});
    ledge->AddComponent<engine::BoxCollider>();
    BallController* perched = ctx.AddBead(BallColor::Red, {6.5f, 1.1f, 0});
    // Within the tube's suction radius (0.7) of its bounds, yet off the board all the same.
    BallController* nearTheRim = ctx.AddBead(BallColor::Red, {5.5f, 1.1f, 0});
    BallController* byTheWall = ctx.AddBead(BallColor::Red, {4.6f, 0.2f, 0});
    ctx.RunFor(1);
    ASSERT_NEAR(perched->GetTransform().Position().y, 1, 0.05f) << "resting on the ledge";

    ctx.gm->ReturnBeadsOutOfReach();
    EXPECT_TRUE(perched->ballIsReturningToBoard);
    EXPECT_TRUE(nearTheRim->ballIsReturningToBoard);
    EXPECT_FALSE(byTheWall->ballIsReturningToBoard) << "on the board";
    ctx.RunFor(3);
    const Vec3 p = perched->GetTransform().Position();
    EXPECT_LT(std::abs(p.x), ctx.tube->xBoundaryDistance);
    EXPECT_NEAR(p.y, 0.2f, 0.05f) << "back on the board";
}

}  // namespace
}  // namespace magbeads::test
