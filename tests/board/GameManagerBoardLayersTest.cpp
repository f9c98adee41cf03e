#include <gtest/gtest.h>

#include "board/BoardTestContext.h"
#include "platform/components/PhysicsSystem.h"

namespace magbeads::test {
namespace {

using engine::Vec3;

TEST(GameManagerBoardLayersTest, HeldAndSwirlingBeadsPassTheWallsAndNothingElse) {
    BoardTestContext ctx;
    ctx.tube->noCollideWithBoundary = 12;
    ctx.StartPlay();
    const engine::PhysicsWorld& world = ctx.scene.GetService<engine::PhysicsSystem>()->World();
    const int wall = ctx.gm->boundaryLayer, free = ctx.tube->defaultLayer;
    EXPECT_FALSE(world.LayersCollide(wall, 12)) << "the tube's own held layer";
    EXPECT_FALSE(world.LayersCollide(wall, GameManager::kSwirlLayer));
    EXPECT_TRUE(world.LayersCollide(wall, free));
    EXPECT_TRUE(world.LayersCollide(12, free)) << "held beads still lie on the floor";
}

TEST(GameManagerBoardLayersTest, ABeadPulledAcrossABoundaryGoesThroughItIntoTheTube) {
    BoardTestContext ctx;
    ctx.StartPlay();  // the tube is red
    // A red bead on the open floor behind a boundary fence higher than the tube; the tube hangs
    // on the other side, close enough for its volume to reach across.
    const Vec3 tube = ctx.tube->GetTransform().Position();
    engine::Object* fence = ctx.scene.CreateObject("Fence", &ctx.board->GetObject());
    fence->layer = ctx.gm->boundaryLayer;
    fence->GetTransform().SetPosition({tube.x + 0.35f, 2, tube.z});
    fence->GetTransform().SetLocalScale({0.1f, 4, 2});
    fence->AddComponent<engine::BoxCollider>();
    BallController* bead = ctx.AddBead(BallColor::Red, {tube.x + 0.65f, 0.2f, tube.z});
    ctx.RunFor(0.5f);
    ASSERT_TRUE(bead->captured);
    ctx.Press({621, 600});
    EXPECT_TRUE(ctx.RunUntil([&] { return bead->isKinematic; }, 2)) << "lifted and locked";
    EXPECT_LT(bead->GetTransform().Position().x, tube.x + 0.3f) << "through the fence";

    // Let go, it is a free bead again, which the fence stops.
    ctx.Release();
    ctx.RunFor(0.5f);
    bead->Body()->SetVelocity({3, 0, 0});
    ctx.RunFor(1);
    EXPECT_LT(bead->GetTransform().Position().x, tube.x + 0.3f);
}

}  // namespace
}  // namespace magbeads::test
