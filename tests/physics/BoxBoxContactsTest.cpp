#include "platform/physics/BoxBoxContacts.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct DetectorPoint {
    btVector3 normalOnB;
    btVector3 pointOnB;
    btScalar depth;
};

// Keeps the points Bullet's box-box detector finds.
struct PointList final : btDiscreteCollisionDetectorInterface::Result {
    std::vector<DetectorPoint> points;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB,
                         btScalar depth) override {
        points.push_back({normalOnB, pointOnB, depth});
    }
};

std::vector<DetectorPoint> DetectorPoints(const btBoxShape& box0, const btTransform& pose0,
                                          const btBoxShape& box1, const btTransform& pose1) {
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = pose0;
    input.m_transformB = pose1;
    btBoxBoxDetector detector(&box0, &box1);
    PointList list;
    detector.getClosestPoints(input, list, nullptr);
    return list.points;
}

void ExpectSameVector(const btVector3& a, const btVector3& b, const char* field) {
    EXPECT_EQ(a.x(), b.x()) << field;
    EXPECT_EQ(a.y(), b.y()) << field;
    EXPECT_EQ(a.z(), b.z()) << field;
}

// The points found for the pose, compared bit for bit with the detector's, in its order; a
// parting axis is named exactly when there is no point. Returns how many points there were.
int ExpectSameAsDetector(const btVector3& size0, const btTransform& pose0, const btVector3& size1,
                         const btTransform& pose1) {
    btBoxShape box0(size0);
    btBoxShape box1(size1);
    box0.setMargin(0.004f);
    box1.setMargin(0.004f);
    const std::vector<DetectorPoint> expected = DetectorPoints(box0, pose0, box1, pose1);
    const BoxBoxContacts found = BoxBoxContacts::Find(box0.getHalfExtentsWithMargin(), pose0,
                                                      box1.getHalfExtentsWithMargin(), pose1);
    EXPECT_EQ(found.count, static_cast<int>(expected.size()));
    if (found.count != static_cast<int>(expected.size())) {
        return found.count;
    }
    EXPECT_EQ(found.partingAxis >= 0, expected.empty()) << found.partingAxis;
    EXPECT_LT(found.partingAxis, 15);
    for (int k = 0; k < found.count; ++k) {
        SCOPED_TRACE(k);
        ExpectSameVector(found.normalOnB, expected[static_cast<std::size_t>(k)].normalOnB,
                         "normal");
        ExpectSameVector(found.pointsOnB[k], expected[static_cast<std::size_t>(k)].pointOnB,
                         "point");
        EXPECT_EQ(found.depths[k], expected[static_cast<std::size_t>(k)].depth);
    }
    return found.count;
}

btTransform Pose(const btVector3& axis, btScalar angle, const btVector3& origin) {
    return btTransform(btQuaternion(axis.normalized(), angle), origin);
}

// Poses the game meets: beads resting face on face (the upper one turned or not, so the
// clipped face has four to eight corners and is culled), a cube on a floor and a floor on a
// cube (the other box's face as reference), standing on an edge or a corner, edges crossing,
// deep and shallow, tiny and huge boxes, grazing and apart: the same points as Bullet's.
TEST(BoxBoxContactsTest, PointsAreBulletsDetectorsToTheBit) {
    const btVector3 cube(0.104f, 0.104f, 0.104f);
    const btVector3 coin(0.104f, 0.024f, 0.104f);
    const btVector3 floor(3, 0.2f, 2);
    const btVector3 up(0, 1, 0);
    struct Case {
        const char* name;
        btVector3 half0;
        btTransform pose0;
        btVector3 half1;
        btTransform pose1;
        int points;
    } cases[] = {
        {"a cube resting on a cube", cube, Pose(up, 0, {0, 0, 0}), cube,
         Pose(up, 0, {0.01f, 0.207f, -0.02f}), 4},
        {"a cube resting on a cube turned a little", cube, Pose(up, 0, {0, 0, 0}), cube,
         Pose(up, 0.1f, {0.01f, 0.206f, 0}), 4},
        {"a cube turned an eighth on a cube", cube, Pose(up, 0, {0, 0, 0}), cube,
         Pose(up, 0.7853982f, {0, 0.207f, 0}), 4},
        {"a cube on a floor", floor, Pose(up, 0, {0, -0.2f, 0}), cube,
         Pose(up, 0.3f, {0.5f, 0.1035f, 0.2f}), 4},
        {"a floor under a cube", cube, Pose(up, 0.3f, {0.5f, 0.1035f, 0.2f}), floor,
         Pose(up, 0, {0, -0.2f, 0}), 4},
        {"a tilted floor under a coin", coin, Pose({1, 0, 1}, 0.2f, {0.1f, 0.02f, 0}), floor,
         Pose({1, 0, 1}, 0.2f, {0, -0.2f, 0}), 4},
        {"a cube sinking deep into a cube", cube, Pose(up, 0, {0, 0, 0}), cube,
         Pose(up, 0.2f, {0.03f, 0.12f, 0}), 4},
        {"a cube on an edge on a floor", floor, Pose(up, 0, {0, -0.2f, 0}), cube,
         Pose({0, 0, 1}, 0.7853982f, {0, 0.1465f, 0}), 2},
        {"a cube on a corner on a floor", floor, Pose(up, 0, {0, -0.2f, 0}), cube,
         Pose({1, 0, 1}, 0.9553166f, {0, 0.179f, 0}), 1},
        {"a cube tilted into a cube's top", cube, Pose(up, 0, {0, 0, 0}), cube,
         Pose({0, 0, 1}, 0.4f, {0.15f, 0.2f, 0}), 4},
        {"edges crossing", cube, Pose({1, 0, 0}, 0.7853982f, {0, 0, 0}), cube,
         Pose({0, 0, 1}, 0.7853982f, {0, 0.29f, 0}), 1},
        {"a coin standing across a coin", coin, Pose(up, 0, {0, 0, 0}), coin,
         Pose({1, 0, 0}, 1.5707964f, {0, 0.12f, 0.03f}), 4},
        {"a tiny cube on a huge floor",
         {0.001f, 0.001f, 0.001f},
         Pose(up, 0.5f, {40, 0.0009f, 7}),
         {100, 0.001f, 100},
         Pose(up, 0, {0, -0.001f, 0}),
         4},
        {"a cube just grazing a cube", cube, Pose(up, 0, {0, 0, 0}), cube,
         Pose(up, 0, {0, 0.20799f, 0}), 4},
        {"a cube just apart from a cube", cube, Pose(up, 0, {0, 0, 0}), cube,
         Pose(up, 0, {0, 0.20801f, 0}), 0},
        {"cubes apart across a crossing", cube, Pose({1, 0, 0}, 0.7853982f, {0, 0, 0}), cube,
         Pose({0, 0, 1}, 0.7853982f, {0, 0.30f, 0}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExpectSameAsDetector(c.half0, c.pose0, c.half1, c.pose1), c.points);
    }
}

// Boxes of many proportions thrown together every way, half of them with their axes side by
// side as resting beads are: the same points as Bullet's detector, wherever they land.
TEST(BoxBoxContactsTest, PointsOfBoxesThrownTogetherAreBulletsDetectorsToTheBit) {
    std::mt19937 random(11);
    std::uniform_real_distribution<btScalar> unit(-1, 1);
    std::uniform_real_distribution<btScalar> size(0.02f, 0.6f);
    int touching = 0;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        const btVector3 half0(size(random), size(random), size(random));
        const btVector3 half1(size(random), size(random), size(random));
        const btTransform pose0(
            btQuaternion(btVector3(unit(random), unit(random), 1).normalized(), 3 * unit(random)),
            btVector3(unit(random), unit(random), unit(random)));
        const btQuaternion turn =
            i % 2 == 0 ? pose0.getRotation() * btQuaternion(btVector3(0, 1, 0), 0.2f * unit(random))
                       : btQuaternion(btVector3(unit(random), 1, unit(random)).normalized(),
                                      3 * unit(random));
        const btVector3 direction =
            btVector3(unit(random), unit(random), unit(random)).normalized();
        const btScalar reach = (half0 + half1).length() * (0.2f + 0.8f * btFabs(unit(random)));
        const btTransform pose1(turn, pose0.getOrigin() + direction * reach);
        touching += ExpectSameAsDetector(half0, pose0, half1, pose1) > 0 ? 1 : 0;
        if (HasFailure()) {
            return;
        }
    }
    // Most throws touch, so the sweep reaches the clipping and culling.
    EXPECT_GT(touching, 1500);
}

}  // namespace
}  // namespace engine
