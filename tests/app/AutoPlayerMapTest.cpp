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

TEST_F(AutoPlayerMapTest, ATurnedWallIsOnAndNearItsCellsAllAlongIt) {
    // A wall 4 long and 0.2 thick, turned on the board; cells are looked at beside it near
    // its end, where a turned wall reaches farthest from where an unturned one would be.
    struct Case {
        float turn;   // degrees about the vertical
        float apart;  // from the wall's middle line, across it
        Cell cell;
    };
    const Case cases[] = {
        {0, 0.05f, Cell::Wall},      {0, 0.7f, Cell::NearWall},    {0, 1.5f, Cell::Open},
        {30, 0.05f, Cell::Wall},     {30, 0.7f, Cell::NearWall},   {30, 1.5f, Cell::Open},
        {90, 0.05f, Cell::Wall},     {90, 0.7f, Cell::NearWall},   {90, 1.5f, Cell::Open},
        {135, 0.7f, Cell::NearWall}, {135, -0.7f, Cell::NearWall}, {135, -1.5f, Cell::Open},
    };
    engine::Object* wall = Box("Turned", {0, 0.4f, -3}, {4, 0.8f, 0.2f});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.turn << " degrees, " << c.apart << " apart");
        wall->GetTransform().SetLocalEulerAngles({0, c.turn, 0});
        const engine::Quat turn = engine::Quat::Euler({0, c.turn, 0});
        const Vec3 along = turn * Vec3{1, 0, 0}, across = turn * Vec3{0, 0, 1};
        AutoPlayerMap map(*board, 1.0f);
        for (float end : {-1.8f, 1.8f})
            EXPECT_EQ(map.At(Vec3{0, 0, -3} + along * end + across * c.apart), c.cell) << end;
    }
}

TEST_F(AutoPlayerMapTest, BoxesThatMoveAreNotWalls) {
    engine::Object* bead = Box("Bead", {2, 0.2f, 2}, {0.4f, 0.4f, 0.4f});
    bead->AddComponent<engine::Rigidbody>();
    AutoPlayerMap map(*board, 1.0f);
    EXPECT_EQ(map.At({2, 0, 2}), Cell::Open);
}

TEST_F(AutoPlayerMapTest, CostsAndRoutesKeptFromEarlierSpreadsAreThoseOfAFreshMap) {
    // The map works its costs out only as far as it is asked and keeps them while spreads come
    // from the same cell: every answer must match a fresh map's, whatever came before it.
    Box("Front", {-1, 0.4f, 5}, {8, 0.8f, 0.2f});
    const Vec3 targets[] = {{3.5f, 0, 7.5f}, {-2.5f, 0, 7.5f}, {-4, 0, -9}, {1, 0, 1}, {4, 0, 9}};
    struct Case {
        const char* what;
        std::vector<Vec3> earlier;  // spreads before the last, each asked about the nearest target
        Vec3 from;
        float turn;  // the board's turn before the last spread, degrees
    };
    const Case cases[] = {
        {"a first spread", {}, {-2.1f, 0, 0.1f}, 0},
        {"again from the same cell", {{-2.1f, 0, 0.1f}}, {-2.05f, 0, 0.05f}, 0},
        {"from another cell", {{-2.1f, 0, 0.1f}, {3, 0, -6}}, {2, 0, 8}, 0},
        {"back to an earlier cell", {{-2.1f, 0, 0.1f}, {3, 0, -6}}, {-2.1f, 0, 0.1f}, 0},
        // A quarter turn takes the board's (-2.1, 0.1) to (0.1, 2.1) in the world.
        {"the same cell on a turned board", {{-2.1f, 0, 0.1f}}, {0.1f, 0, 2.1f}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->GetTransform().SetLocalEulerAngles({0, 0, 0});
        AutoPlayerMap kept(*board, 0.5f);
        for (Vec3 from : c.earlier) {
            kept.Spread(from);
            (void)kept.Cheapest(targets);
        }
        board->GetTransform().SetLocalEulerAngles({0, c.turn, 0});
        AutoPlayerMap fresh(*board, 0.5f);
        fresh.Spread(c.from);
        (void)fresh.CostTo({-4.9f, 0, 9.9f});  // the far corner: as good as all worked out
        kept.Spread(c.from);
        for (Vec3 t : targets) {
            EXPECT_EQ(kept.CostTo(t), fresh.CostTo(t));
            std::vector<Vec3> a = kept.RouteTo(t), b = fresh.RouteTo(t);
            ASSERT_EQ(a.size(), b.size());
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].x, b[i].x);
                EXPECT_EQ(a[i].z, b[i].z);
            }
        }
    }
}

TEST_F(AutoPlayerMapTest, TheCheapestPointIsTheFirstOfTheLeastCost) {
    Box("Front", {0, 0.4f, 5}, {10, 0.8f, 0.2f});
    const Vec3 from{-2.1f, 0, 0.1f};
    AutoPlayerMap map(*board, 1.0f);
    map.Spread(from);
    // Over the front wall costs more than twice the way along the open floor; the cells a metre
    // to the left and to the right cost the same.
    const Vec3 overTheWall{-2, 0, 6}, alongTheFloor{-2.1f, 0, -5.1f}, sameCell{-2.15f, 0, -5.15f};
    const Vec3 left{-3.1f, 0, 0.1f}, right{-1.1f, 0, 0.1f};
    struct Case {
        std::vector<Vec3> points;
        int cheapest;
    };
    const Case cases[] = {
        {{overTheWall, alongTheFloor}, 1},
        {{alongTheFloor, overTheWall}, 0},
        {{overTheWall, alongTheFloor, sameCell}, 1},
        {{overTheWall, sameCell, alongTheFloor}, 1},
        {{overTheWall}, 0},
        {{right, left}, 0},
        {{left, right}, 0},
        {{overTheWall, right, alongTheFloor, left}, 1},
        {{}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.Cheapest(c.points), c.cheapest) << c.points.size() << " points";
        AutoPlayerMap fresh(*board, 1.0f);
        fresh.Spread(from);
        EXPECT_EQ(fresh.Cheapest(c.points), c.cheapest) << c.points.size() << " points, fresh";
    }
}

TEST(AutoPlayerMapAloneTest, ABoardWithoutAFloorHasNoRoutes) {
    engine::Scene scene;
    engine::Object* board = scene.CreateObject("Board");
    AutoPlayerMap map(*board, 1.0f);
    map.Spread({0, 0, 0});
    EXPECT_EQ(map.At({0, 0, 0}), Cell::Off);
    EXPECT_TRUE(map.RouteTo({1, 0, 1}).empty());
    const Vec3 points[] = {{1, 0, 1}};
    EXPECT_EQ(map.Cheapest(points), -1);
}

}  // namespace
}  // namespace magbeads
