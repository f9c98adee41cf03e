#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

constexpr float kRadius = 0.1f;

// A square tray turning about the world's y axis, as the game's turning board does: its floor
// and walls are static colliders, and the beads on it are moved with it by hand, the way a
// parent's turn moves its children.
struct TurningTray {
    PhysicsTestContext& t;
    std::vector<ColliderId> parts;
    std::vector<BodyId> beads;

    explicit TurningTray(PhysicsTestContext& context) : t(context) {
        parts.push_back(t.Floor(0, {1, 0.25f, 1}));
        for (ColliderId wall : t.Walls(0.95f, 1, 0.3f, 0.05f)) {
            parts.push_back(wall);
        }
    }

    // A 3 x 3 patch of beads at `height`, around (0.5, 0.5) on the tray.
    void AddBeads(float height) {
        for (int i = 0; i < 9; ++i) {
            const Vec3 p{0.3f + 0.21f * static_cast<float>(i % 3), height,
                         0.3f + 0.21f * static_cast<float>(i / 3)};
            beads.push_back(t.Ball(p, kRadius));
        }
    }

    // Turns the tray, and the beads with it unless told otherwise, by `degrees` about y.
    void Turn(float degrees, bool beadsToo = true) {
        const Quat turn = Quat::AngleAxis(degrees, {0, 1, 0});
        for (ColliderId part : parts) {
            const PhysicsPose pose = t.world.GetColliderPose(part);
            t.world.SetColliderPose(part, {turn * pose.position, turn * pose.rotation});
        }
        if (beadsToo) {
            for (BodyId bead : beads) {
                TurnBead(bead, turn);
            }
        }
    }

    void TurnBead(BodyId bead, Quat turn) {
        const PhysicsPose pose = t.world.GetPose(bead);
        t.world.SetPose(bead, {turn * pose.position, turn * pose.rotation});
    }

    [[nodiscard]] bool AllAsleep() const {
        for (BodyId bead : beads) {
            if (!t.world.IsSleeping(bead)) {
                return false;
            }
        }
        return true;
    }
};

TEST(PhysicsWorldCarry, BeadsOnATurningTraySleepOnAndStayWhereTheyLayOnIt) {
    PhysicsTestContext t;
    TurningTray tray(t);
    tray.AddBeads(kRadius);
    t.Step(180);
    ASSERT_TRUE(tray.AllAsleep());
    std::vector<Vec3> before;
    for (BodyId bead : tray.beads) {
        before.push_back(t.world.GetPose(bead).position);
    }
    constexpr int kSteps = 240;
    for (int step = 0; step < kSteps; ++step) {
        tray.Turn(0.5f);
        t.Step();
        ASSERT_TRUE(tray.AllAsleep()) << "step " << step;
    }
    // Where each lies on the tray: the world position turned back by the tray's turn.
    const Quat back = Quat::AngleAxis(-0.5f * kSteps, {0, 1, 0});
    for (std::size_t i = 0; i < tray.beads.size(); ++i) {
        const Vec3 onTray = back * t.world.GetPose(tray.beads[i]).position;
        EXPECT_LT((onTray - before[i]).Length(), 1e-3f) << "bead " << i;
    }
}

TEST(PhysicsWorldCarry, BeadsDroppedOnATurningTrayComeToRestAndSleep) {
    // Turned by hand every step, a bead once restarted its sleep time every step.
    PhysicsTestContext t;
    TurningTray tray(t);
    tray.AddBeads(0.3f);
    int step = 0;
    for (; step < 60 * 6 && !tray.AllAsleep(); ++step) {
        tray.Turn(0.5f);
        t.Step();
    }
    EXPECT_TRUE(tray.AllAsleep()) << "asleep after " << step << " steps";
    for (BodyId bead : tray.beads) {
        EXPECT_NEAR(t.world.GetPose(bead).position.y, kRadius, 0.01f) << "resting on the floor";
    }
}

TEST(PhysicsWorldCarry, ASleeperMovedUnlikeWhatItTouchesWakes) {
    struct Case {
        const char* name;
        std::function<void(TurningTray&)> move;
    };
    const Case cases[] = {
        {"the tray turns under the beads", [](TurningTray& tray) { tray.Turn(0.5f, false); }},
        {"a bead is moved on its own",
         [](TurningTray& tray) {
             tray.TurnBead(tray.beads.front(), Quat::AngleAxis(0.5f, {0, 1, 0}));
         }},
        {"a bead turns a little more than the tray",
         [](TurningTray& tray) {
             tray.Turn(0.5f);
             tray.TurnBead(tray.beads.front(), Quat::AngleAxis(0.1f, {0, 1, 0}));
         }},
        {"the tray and beads turn, and a bead touches a wall that stays",
         [](TurningTray& tray) {
             ColliderDesc post;
             post.shape = ShapeDesc::Box({0.05f, 0.3f, 0.05f});
             const Vec3 p = tray.t.world.GetPose(tray.beads.front()).position;
             post.pose.position = {p.x - kRadius - 0.05f, 0.3f, p.z};
             (void)tray.t.world.CreateCollider(post);
             tray.t.Step();  // the new post wakes the bead it touches: let it sleep again
             for (int i = 0; i < 180 && !tray.AllAsleep(); ++i) {
                 tray.t.Step();
             }
             ASSERT_TRUE(tray.AllAsleep());
             tray.Turn(0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestContext t;
        TurningTray tray(t);
        tray.AddBeads(kRadius);
        t.Step(180);
        ASSERT_TRUE(tray.AllAsleep());
        c.move(tray);
        t.Step();
        EXPECT_FALSE(t.world.IsSleeping(tray.beads.front()));
    }
}

TEST(PhysicsWorldCarry, AFloorLoweredALittleWakesTheBallOnItAtTheNextStep) {
    PhysicsTestContext t;
    const ColliderId floor = t.Floor(0, {1, 0.5f, 1});
    const BodyId ball = t.Ball({0, kRadius, 0});
    t.Step(180);
    ASSERT_TRUE(t.world.IsSleeping(ball));
    t.world.SetColliderPose(floor, {{0, -0.55f, 0}, {}});
    t.Step(30);
    EXPECT_NEAR(t.world.GetPose(ball).position.y, kRadius - 0.05f, 0.005f)
        << "fell onto the lowered floor";
}

}  // namespace
}  // namespace engine::test
