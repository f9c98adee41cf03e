/*
 * Checks the sweep first as plain geometry and then in play. The first test takes one 10 by 20
 * floor with four hole positions and treats the returned points as a polyline, measuring both its
 * distance from a grid of floor points and where it enters the hole. The second runs the headless
 * game with the Sweep strategy, letting the player act before each frame, until the level is
 * complete or the time runs out.
 */
#include "app/AutoPlayerSweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/AutoPlayer.h"
#include "app/GameApp.h"
#include "e2e/E2eContext.h"
#include "game/GameManager.h"

namespace magbeads {
namespace {

using engine::Vec3;

// Works in the x-z plane only; y is ignored. The projection is clamped to the segment, so for a =
// (0,0,0), b = (4,0,0) and p = (6,0,0), t goes from 1.5 to 1 and the distance is 2. Two equal
// points would divide by zero, so t stays 0 and the distance is to a.
float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float len2 = ab.x * ab.x + ab.z * ab.z;
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float dx = a.x + ab.x * t - p.x, dz = a.z + ab.z * t - p.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The comparisons are strict, so with no margin a point on the edge is outside. A positive margin
// shrinks the rectangle; a negative one grows it, which lets edge points count as inside.
bool Inside(Vec3 p, SweepRect r, float margin = 0) {
    return p.x > r.minX + margin && p.x < r.maxX - margin && p.z > r.minZ + margin &&
           p.z < r.maxZ - margin;
}

struct SweepCase {
    const char* name;
    SweepRect hole;
};

TEST(AutoPlayerSweepTest, CoversTheFloorAndLeavesTheHoleForLastWithoutCrossingIt) {
    const SweepRect floor{0, 0, 10, 20};
    const float spacing = 1.2f;
    const SweepCase cases[] = {
        {.name = "at the far end, full width", .hole = {0, 15, 10, 20}},
        {.name = "in a far corner", .hole = {5, 15, 10, 20}},
        {.name = "in the middle", .hole = {3, 8, 7, 12}},
        {.name = "at the near end", .hole = {2, 0, 6, 5}},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec3> path = SweepPath(floor, c.hole, spacing, {5, 0, 1});
        ASSERT_GE(path.size(), 2u);
        // Every point of the floor is within half a row spacing of the tube's way.
        for (float x = 0; x <= 10; x += 0.25f) {
            for (float z = 0; z <= 20; z += 0.25f) {
                float nearest = std::numeric_limits<float>::infinity();
                for (size_t i = 1; i < path.size(); ++i)
                    nearest = std::min(nearest, DistanceToSegment({x, 0, z}, path[i - 1], path[i]));
                // With a spacing of 1.2 the limit is 0.61; the extra 0.01 absorbs float rounding.
                ASSERT_LE(nearest, spacing / 2 + 0.01f) << "at " << x << ", " << z;
            }
        }
        // The hole's own rows come last; no move before them passes through it.
        size_t first = path.size();
        // Walks back over the unbroken run of points in the hole at the path's end, leaving
        // `first` at the start of that run. The loop below stops before it, so the move that
        // finally enters the hole is not held against the path.
        while (first > 0 && Inside(path[first - 1], c.hole, -0.01f))
            --first;
        for (size_t i = 1; i < first; ++i) {
            for (float t = 0; t <= 1; t += 0.05f) {
                const Vec3 p = path[i - 1] + (path[i] - path[i - 1]) * t;
                // The 0.05 margin lets a move run along the hole's edge.
                ASSERT_FALSE(Inside(p, c.hole, 0.05f)) << "move " << i << " crosses the hole";
            }
        }
        EXPECT_TRUE(Inside(path.back(), c.hole, -0.01f)) << "the sweep ends in the hole";
    }
}

TEST(AutoPlayerSweepTest, WinsTheFirstLevelAtTwentyAndSixtyFramesASecond) {
    for (const int fps : {20, 60}) {
        SCOPED_TRACE(fps);
        e2e::TempDir dir;
        Options o;
        o.headless = true;
        o.autoplayLevels = 1;
        o.savePath = dir.File("save.db");
        std::ostringstream err;
        auto app = GameApp::Create(o, err);
        ASSERT_NE(app, nullptr) << err.str();
        AutoPlayer player(app->Scene(), OfferChoice::Decline, false, AutoplayStrategy::Sweep);
        const float frame = 1.0f / static_cast<float>(fps);
        bool won = false;
        // The limit is 300 s of game time at either rate: 6000 frames at 20 a second, 18000 at 60.
        for (int i = 0; i < fps * 300 && !won; ++i) {
            if (GameManager* gm = app->Manager())
                player.Act(*gm);
            app->Frame(frame);
            // The manager is asked for again after the frame instead of reusing the earlier
            // pointer, and null counts as not yet won.
            const GameManager* gm = app->Manager();
            won = gm != nullptr && gm->levelComplete;
        }
        EXPECT_TRUE(won) << "within five minutes of game time";
    }
}

}  // namespace
}  // namespace magbeads
