/*
 * Exercises the ray casts and sphere overlaps of a physics world through small scenes built in a
 * fresh PhysicsTestContext per test. Expected values follow from the placed shapes, and the same
 * scene is queried again with a different range, layer mask or trigger flag to show what each one
 * changes. The last test steps the world first, then moves objects and queries without another
 * step.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

TEST(PhysicsWorldQueries, ARayHitsTheNearestMatchingCollider) {
    PhysicsTestContext t;
    const ColliderId floor = t.Floor(0);
    const ColliderId trigger = t.BoxTrigger({0, 1, 0}, {0.5f, 0.2f, 0.5f});
    const BodyId ball = t.Ball({0, 0.5f, 0}, 0.1f, {}, 6);

    // The direction has length 2, yet distance is expected in world units: the ball's top is at
    // 0.5 + 0.1 = 0.6, and 3 - 0.6 = 2.4.
    const std::optional<RaycastHit> hit = t.world.Raycast({0, 3, 0}, {0, -2, 0}, 10);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, t.ColliderOf(ball)) << "triggers are skipped unless asked for";
    EXPECT_EQ(hit->body, ball);
    EXPECT_NEAR(hit->distance, 2.4f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.6f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1, 1e-4f);

    EXPECT_EQ(t.world.Raycast({0, 3, 0}, {0, -1, 0}, 10, kAllLayers, true)->collider, trigger);
    // Masking out bit 6, the ball's layer, lets the ray carry on to the floor.
    EXPECT_EQ(t.world.Raycast({0, 3, 0}, {0, -1, 0}, 10, ~(1u << 6))->collider, floor);
    EXPECT_FALSE(t.world.Raycast({0, 3, 0}, {0, -1, 0}, 2).has_value()) << "too short";
    EXPECT_FALSE(t.world.Raycast({0, 3, 0}, {0, 1, 0}, 10).has_value()) << "pointing away";
}

TEST(PhysicsWorldQueries, AnOverlapSphereFindsShapesItTouchesNotMerelyTheirBounds) {
    PhysicsTestContext t;
    const ColliderId floor = t.Floor(0);
    const BodyId near = t.Ball({0, 0.1f, 0});
    // The centre is about 0.636 from the origin, so this holds only for a ball radius between
    // roughly 0.238 (bounds reach in) and 0.336 (ball touches).
    const BodyId far = t.Ball({0.45f, 0.45f, 0});
    t.BoxTrigger({0, 0.1f, 0}, {0.3f, 0.3f, 0.3f});
    // Starts with a bogus entry, so the exact comparison below fails unless the query discards old
    // contents.
    std::vector<ColliderId> hits{ColliderId{9, 9}};
    // Centre at the origin, radius 0.3: reaches the floor and the near ball; the far ball's
    // bounds reach into the sphere but the ball itself does not.
    EXPECT_EQ(t.world.OverlapSphere({0, 0, 0}, 0.3f, hits), 2u);
    const std::vector<ColliderId> expected{floor, t.ColliderOf(near)};
    EXPECT_EQ(hits, expected);
    EXPECT_EQ(t.world.OverlapSphere({0, 0, 0}, 0.3f, hits, kAllLayers, true), 3u);
    EXPECT_EQ(t.world.OverlapSphere({0.45f, 0.45f, 0}, 0.05f, hits), 1u);
    EXPECT_EQ(hits.front(), t.ColliderOf(far));
}

TEST(PhysicsWorldQueries, QueriesFindWhatWasMovedSinceTheLastStepWhereItIsNow) {
    PhysicsTestContext t;
    const BodyId ball = t.Ball({0, 5, 0});
    const ColliderId trigger = t.BoxTrigger({0, 8, 0}, {0.2f, 0.2f, 0.2f});
    t.Step();
    // Moved between steps, before Bullet's next step has bounded them again.
    t.world.SetPose(ball, {{3, 5, 0}, {}});
    t.world.SetColliderPose(trigger, {{-3, 8, 0}, {}});
    struct Case {
        Vec3 origin;
        ColliderId expected;  // empty: nothing there
        const char* what;
    };
    const Case cases[] = {
        {{3, 7, 0}, t.ColliderOf(ball), "the ball where it went"},
        {{0, 7, 0}, {}, "nothing where the ball was"},
        {{-3, 10, 0}, trigger, "the trigger where it went"},
        {{0, 10, 0}, {}, "nothing where the trigger was"},
    };
    for (const Case& c : cases) {
        const std::optional<RaycastHit> hit =
            t.world.Raycast(c.origin, {0, -1, 0}, 3, kAllLayers, true);
        // A miss becomes a default ColliderId, matching the empty expected value.
        EXPECT_EQ(hit ? hit->collider : ColliderId{}, c.expected) << c.what;
    }
    std::vector<ColliderId> hits;
    EXPECT_EQ(t.world.OverlapSphere({3, 5, 0}, 0.05f, hits), 1u);
    EXPECT_EQ(t.world.OverlapSphere({0, 5, 0}, 0.05f, hits), 0u);
}

}  // namespace
}  // namespace engine::test
