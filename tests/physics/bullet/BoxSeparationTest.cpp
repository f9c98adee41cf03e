#include "platform/physics/bullet/BoxSeparation.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <random>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Boxes of all proportions, turned every way at distances from one inside the other to well
// apart: the separation is positive exactly when GJK finds them apart, and never more than the
// distance GJK finds.
TEST(BoxSeparationTest, BoxesAreApartExactlyWhenGjkFindsThemApart) {
    struct Case {
        const char* name;
        btVector3 half0;
        btVector3 half1;
    } cases[] = {
        {"two cubes", {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}},
        {"a coin and a cube", {0.1f, 0.02f, 0.1f}, {0.1f, 0.1f, 0.1f}},
        {"a rod and a plank", {0.03f, 0.2f, 0.03f}, {0.5f, 0.05f, 0.3f}},
        {"a cube and a compartment", {0.1f, 0.1f, 0.1f}, {2.3f, 0.65f, 2.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btBoxShape box0(c.half0);
        btBoxShape box1(c.half1);
        box0.setMargin(0);
        box1.setMargin(0);
        const btScalar span = (c.half0 + c.half1).length();
        std::mt19937 random(5);
        std::uniform_real_distribution<btScalar> unit(-1, 1);
        int apart = 0;
        int overlapping = 0;
        for (int i = 0; i < 2000; ++i) {
            const btTransform pose0(
                btQuaternion(btVector3(unit(random), unit(random), 1).normalized(),
                             3 * unit(random)),
                btVector3(unit(random), unit(random), unit(random)));
            const btVector3 direction =
                btVector3(unit(random), unit(random), unit(random)).normalized();
            const btScalar reach = 1.3f * span * static_cast<btScalar>(i % 100) / 100;
            // A quarter of the poses keep the boxes' axes side by side, edges parallel.
            const btQuaternion turn =
                i % 4 == 0 ? pose0.getRotation()
                           : btQuaternion(btVector3(unit(random), 1, unit(random)).normalized(),
                                          3 * unit(random));
            const btTransform pose1(turn, pose0.getOrigin() + direction * reach);
            const btScalar separation = BoxSeparation(c.half0, pose0, c.half1, pose1);
            btGjkEpaSolver2::sResults gjk;
            const bool gjkApart =
                btGjkEpaSolver2::Distance(&box0, pose0, &box1, pose1, direction, gjk) &&
                gjk.distance > 0;
            if (btFabs(separation) < 1e-4f) {
                continue;  // too close to the surface for GJK's own accuracy
            }
            ASSERT_EQ(separation > 0, gjkApart) << "pose " << i << ", separation " << separation;
            if (gjkApart) {
                EXPECT_LE(separation, gjk.distance + 1e-4f) << "pose " << i;
            }
            (gjkApart ? apart : overlapping) += 1;
        }
        EXPECT_GT(apart, 300);
        EXPECT_GT(overlapping, 300);
    }
}

}  // namespace
}  // namespace engine
