#include "app/AutoPlayerMap.h"

#include <gtest/gtest.h>

#include "platform/components/Collider.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Scene.h"

namespace magbeads {
namespace {

using Cell = AutoPlayerMap::Cell;
using engine::Vec3;

// A tray like the shipped ones: a 10 x 20 floor, a front wall across it at z = 5 and a divider
// from there to the far end at x = 0, so two closed compartments lie beyond the front wall.
class AutoPlayerMapTest : public testing::Test {
protected:
    AutoPlayerMapTest() {
        board = scene.CreateObject("Board");
        Box("Floor", {0, -0.25f, 0}, {10, 2, 20}, {0, -0.75f, 0});
        Box("Divider", {0, 0.4f, 7.5f}, {0.16f, 0.8f, 5});
    }

    engine::Object* Box(const char* name, Vec3 at, Vec3 size, Vec3 center = {}) {
        engine::Object* o = scene.CreateObject(name, board);
        o->GetTransform().SetLocalPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->center = center;
        return o;
    }

    // The number of separate stretches of wall a route goes over.
    static int WallsCrossed(const AutoPlayerMap& map, const std::vector<Vec3>& route) {
        int walls = 0;
        bool onWall = false;
        for (Vec3 p : route) {
            bool now = map.At(map.ToWorld(p)) == Cell::Wall;
            walls += now && !onWall ? 1 : 0;
            onWall = now;
        }
        return walls;
    }

    engine::Scene scene;
    engine::Object* board = nullptr;
};

TEST_F(AutoPlayerMapTest, CellsAreOpenNearAWallOnAWallOrOffTheFloor) {
    Box("Front", {0, 0.4f, 5}, {10, 0.8f, 0.2f});
    AutoPlayerMap map(*board, 1.0f);
    EXPECT_EQ(map.At({2, 0, 0}), Cell::Open);
    EXPECT_EQ(map.At({2, 0, 4.3f}), Cell::NearWall);
    EXPECT_EQ(map.At({2, 0, 5.0f}), Cell::Wall);
    EXPECT_EQ(map.At({0, 0, 7.5f}), Cell::Wall);
    EXPECT_EQ(map.At({6, 0, 0}), Cell::Off);
    EXPECT_EQ(map.At({0, 0, -11}), Cell::Off);
    EXPECT_FLOAT_EQ(map.WallTop(), 0.8f);
}

TEST_F(AutoPlayerMapTest, ARouteIntoACompartmentCrossesOnlyItsFrontWall) {
    Box("Front", {0, 0.4f, 5}, {10, 0.8f, 0.2f});
    AutoPlayerMap map(*board, 1.0f);
    // From the open floor on the right to the left compartment: under the front wall, not over
    // the right compartment and its divider.
    map.Spread({4, 2, 3});
    std::vector<Vec3> route = map.RouteTo({-2.5f, 0, 7.5f});
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(WallsCrossed(map, route), 1);
    for (Vec3 p : route)
        EXPECT_FALSE(p.x > 0.2f && p.z > 5) << p.x << "," << p.z;
    EXPECT_NEAR(route.back().x, -2.5f, 1e-4f);
    EXPECT_NEAR(route.back().z, 7.5f, 1e-4f);
}

TEST_F(AutoPlayerMapTest, ARouteTakesAGapInAWallRatherThanGoOverIt) {
    // The front wall leaves a gap at the right edge.
    Box("Front", {-1, 0.4f, 5}, {8, 0.8f, 0.2f});
    AutoPlayerMap map(*board, 0.5f);
    map.Spread({-2, 0, 0});
    std::vector<Vec3> route = map.RouteTo({3.5f, 0, 7.5f});
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(WallsCrossed(map, route), 0);
    // A wall costs more than the detour round it.
    EXPECT_LT(map.CostTo({3.5f, 0, 7.5f}), 20.0f);
    EXPECT_GT(map.CostTo({-2.5f, 0, 7.5f}), map.CostTo({3.5f, 0, 7.5f}));
}

TEST_F(AutoPlayerMapTest, TheMapTurnsWithItsBoard) {
    Box("Front", {0, 0.4f, 5}, {10, 0.8f, 0.2f});
    AutoPlayerMap map(*board, 1.0f);
    // A quarter turn clockwise seen from above takes the front wall from +z to +x.
    board->GetTransform().SetLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(map.At({5, 0, 2}), Cell::Wall);
    EXPECT_EQ(map.At({2, 0, 5}), Cell::Open);
    Vec3 p = map.ToWorld(map.ToBoard({1, 0, -3}));
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.z, -3, 1e-4f);
}

TEST_F(AutoPlayerMapTest, BoxesThatMoveAreNotWalls) {
    engine::Object* bead = Box("Bead", {2, 0.2f, 2}, {0.4f, 0.4f, 0.4f});
    bead->AddComponent<engine::Rigidbody>();
    AutoPlayerMap map(*board, 1.0f);
    EXPECT_EQ(map.At({2, 0, 2}), Cell::Open);
}

TEST(AutoPlayerMapAloneTest, ABoardWithoutAFloorHasNoRoutes) {
    engine::Scene scene;
    engine::Object* board = scene.CreateObject("Board");
    AutoPlayerMap map(*board, 1.0f);
    map.Spread({0, 0, 0});
    EXPECT_EQ(map.At({0, 0, 0}), Cell::Off);
    EXPECT_TRUE(map.RouteTo({1, 0, 1}).empty());
}

}  // namespace
}  // namespace magbeads
