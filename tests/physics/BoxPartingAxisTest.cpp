#include "platform/physics/BoxPartingAxis.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <random>

#include <gtest/gtest.h>

#include "platform/physics/BoxSeparation.h"

namespace engine {
namespace {

// Counts the points Bullet's box-box detector finds.
struct PointCount final : btDiscreteCollisionDetectorInterface::Result {
    int points = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar) override { ++points; }
};

int DetectorPoints(btBoxShape& box0, const btTransform& pose0, btBoxShape& box1,
                   const btTransform& pose1) {
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = pose0;
    input.m_transformB = pose1;
    btBoxBoxDetector detector(&box0, &box1);
    PointCount count;
    detector.getClosestPoints(input, count, nullptr);
    return count.points;
}

// Boxes of all proportions, turned every way or with their axes side by side, from one inside
// the other to well apart and grazing: wherever an axis is said to part them, Bullet's detector
// finds no point, whether the axis is asked alone or with the others, and boxes clearly apart
// are always found parted.
TEST(BoxPartingAxisTest, AnAxisPartsBoxesOnlyWhereBulletsDetectorFindsNoPoint) {
    struct Case {
        const char* name;
        btVector3 half0;
        btVector3 half1;
    } cases[] = {
        {"two cubes", {0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}},
        {"a coin and a cube", {0.1f, 0.02f, 0.1f}, {0.1f, 0.1f, 0.1f}},
        {"a rod and a plank", {0.03f, 0.2f, 0.03f}, {0.5f, 0.05f, 0.3f}},
        {"a cube and a floor", {0.1f, 0.1f, 0.1f}, {5, 1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btBoxShape box0(c.half0);
        btBoxShape box1(c.half1);
        box0.setMargin(0.004f);
        box1.setMargin(0.004f);
        const btVector3 half0 = box0.getHalfExtentsWithMargin();
        const btVector3 half1 = box1.getHalfExtentsWithMargin();
        const btScalar span = (half0 + half1).length();
        std::mt19937 random(7);
        std::uniform_real_distribution<btScalar> unit(-1, 1);
        int parted = 0;
        int touching = 0;
        for (int i = 0; i < 4000; ++i) {
            const btTransform pose0(
                btQuaternion(btVector3(unit(random), unit(random), 1).normalized(),
                             3 * unit(random)),
                btVector3(unit(random), unit(random), unit(random)));
            const btVector3 direction =
                btVector3(unit(random), unit(random), unit(random)).normalized();
            // Half the poses end near where the boxes' surfaces meet.
            const btScalar reach = i % 2 == 0 ? 1.3f * span * static_cast<btScalar>(i % 100) / 100
                                              : span * (0.5f + 0.5f * btFabs(unit(random)));
            // A quarter keep the axes side by side, edges parallel, as resting beads do.
            const btQuaternion turn =
                i % 4 == 1 ? pose0.getRotation()
                           : btQuaternion(btVector3(unit(random), 1, unit(random)).normalized(),
                                          3 * unit(random));
            const btTransform pose1(turn, pose0.getOrigin() + direction * reach);
            const BoxPartingAxis axes(half0, pose0, half1, pose1);
            const int found = axes.Find();
            const int points = DetectorPoints(box0, pose0, box1, pose1);
            if (found >= 0) {
                ASSERT_EQ(points, 0) << "pose " << i << ", axis " << found;
                ++parted;
            } else if (points > 0) {
                ++touching;
            }
            if (BoxSeparation(half0, pose0, half1, pose1) > 1e-3f * span) {
                EXPECT_GE(found, 0) << "pose " << i;
            }
            for (int axis = 0; axis < BoxPartingAxis::kAxes; ++axis) {
                const bool alone = BoxPartingAxis::PartsAlone(axis, half0, pose0, half1, pose1);
                if (axes.Parts(axis) || alone) {
                    ASSERT_EQ(points, 0) << "pose " << i << ", axis " << axis;
                    EXPECT_GE(found, 0) << "pose " << i << ", axis " << axis;
                }
            }
        }
        EXPECT_GT(parted, 500);
        EXPECT_GT(touching, 500);
    }
}

}  // namespace
}  // namespace engine
