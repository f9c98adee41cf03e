#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "physics/PhysicsTestContext.h"
#include "platform/physics/bullet/BulletContext.h"

namespace engine::test {
namespace {

constexpr float kRadius = 0.1f;

// The game's numbers: beads 0.2 across, gravity -100, fresh sphere contacts.
PhysicsSettings GameSettings() {
    PhysicsSettings settings = BeadSettings();
    settings.freshSphereContacts = true;
    return settings;
}

// A bead with the game's body and surface.
BodyId Bead(PhysicsTestContext& t, Vec3 position, Vec3 velocity = {}, float drag = 0.5f,
            float angularDrag = 2, float rollingFriction = 0.002f, float radius = kRadius) {
    BodyDesc desc;
    desc.pose.position = position;
    desc.velocity = velocity;
    // Rolling without slipping along x.
    desc.angularVelocity = {0, 0, -velocity.x / radius};
    desc.mass = 0.01f;
    desc.drag = drag;
    desc.angularDrag = angularDrag;
    const BodyId body = t.world.CreateBody(desc);
    ColliderDesc sphere;
    sphere.shape = ShapeDesc::Sphere(radius);
    sphere.body = body;
    sphere.material = {0.4f, 0.1f, rollingFriction, 0};
    (void)t.world.CreateCollider(sphere);
    return body;
}

// A walled square box, inside 2 across, and `layers` layers of 5 x 5 beads dropped into it
// 0.22 apart, the way the game spawns them.
std::vector<BodyId> DeepPile(PhysicsTestContext& t, int layers) {
    t.Floor(0, {1.5f, 0.25f, 1.5f});
    (void)t.Walls(1.1f, 1.1f, 2, 0.1f);
    std::vector<BodyId> beads;
    for (int layer = 0; layer < layers; ++layer) {
        // A small offset per layer so that the stack does not balance on itself.
        const float shift = 0.03f * static_cast<float>(layer % 2);
        for (int i = 0; i < 25; ++i) {
            const Vec3 p{-0.5f + 0.25f * static_cast<float>(i % 5) + shift,
                         0.3f + 0.22f * static_cast<float>(layer),
                         -0.5f + 0.25f * static_cast<float>(i / 5) + shift};
            beads.push_back(Bead(t, p));
        }
    }
    return beads;
}

// Steps until nothing is awake, at most `limit` steps; returns the steps taken.
int StepUntilAsleep(PhysicsTestContext& t, int limit) {
    int steps = 0;
    while (t.world.AwakeBodyCount() > 0 && steps < limit) {
        t.Step();
        ++steps;
    }
    return steps;
}

TEST(SleepAwareDynamicsWorld, ADeepPileOfBeadsFallsAsleepInBoundedTime) {
    // Five layers deep the beads at the bottom still move by a step of gravity and back each
    // step; judged by their speed they never slept.
    PhysicsTestContext t(GameSettings());
    const std::vector<BodyId> beads = DeepPile(t, 5);
    const int steps = StepUntilAsleep(t, 60 * 25);
    EXPECT_EQ(t.world.AwakeBodyCount(), 0u) << "asleep after " << steps << " steps";
    // How long it takes is chaotic: with the layers shifted by 0.02 to 0.05 instead of 0.03
    // this pile takes 4 to 15 seconds.
    EXPECT_LT(steps, 60 * 16) << "asleep within sixteen seconds";
    for (BodyId bead : beads) {
        const Vec3 p = t.world.GetPose(bead).position;
        ASSERT_GT(p.y, kRadius - 0.03f) << "on the floor or above it";
        ASSERT_LT(std::abs(p.x), 1.0f);
        ASSERT_LT(std::abs(p.z), 1.0f);
    }
}

TEST(SleepAwareDynamicsWorld, APileOfHalfSizeBeadsSevenLayersDeepFallsAsleep) {
    // Half-size beads fall by half their radius in a step of gravity. Their pile sank into
    // itself and jittered for as long as it was watched while its contacts did not last from one
    // step to the next.
    constexpr float kSmall = 0.05f;
    PhysicsTestContext t(GameSettings());
    t.Floor(0, {1, 0.25f, 1});
    (void)t.Walls(0.35f, 0.35f, 1, 0.1f);
    std::vector<BodyId> beads;
    for (int layer = 0; layer < 12; ++layer) {
        const float shift = 0.01f * static_cast<float>(layer % 2);
        for (int i = 0; i < 16; ++i) {
            const Vec3 p{-0.165f + 0.11f * static_cast<float>(i % 4) + shift,
                         0.06f + 0.11f * static_cast<float>(layer),
                         -0.165f + 0.11f * static_cast<float>(i / 4) + shift};
            beads.push_back(Bead(t, p, {}, 0.5f, 2, 0.002f, kSmall));
        }
    }
    const int steps = StepUntilAsleep(t, 60 * 30);
    EXPECT_EQ(t.world.AwakeBodyCount(), 0u) << "asleep after " << steps << " steps";
    float lowest = 1;
    for (BodyId bead : beads) {
        lowest = std::min(lowest, t.world.GetPose(bead).position.y);
    }
    EXPECT_GT(lowest, kSmall - 0.005f) << "no bead sunk into the floor";
}

TEST(SleepAwareDynamicsWorld, BodiesThatStillMoveOrArePushedStayAwake) {
    struct Case {
        const char* name;
        std::function<BodyId(PhysicsTestContext&)> make;
        // Called before each step.
        std::function<void(PhysicsTestContext&, BodyId, int)> each;
    };
    const Case cases[] = {
        // Slower than the old speed threshold all the way, on a floor without drag.
        {"rolling at 0.1 units a second",
         [](PhysicsTestContext& t) {
             return Bead(t, {0, kRadius, 0}, {0.1f, 0, 0}, 0, 0, 0);
         },
         nullptr},
        {"rolling at 0.04 units a second",
         [](PhysicsTestContext& t) {
             return Bead(t, {0, kRadius, 0}, {0.04f, 0, 0}, 0, 0, 0);
         },
         nullptr},
        // Held against a wall by a pull as small as the tube's: it does not move at all.
        {"pulled against a wall",
         [](PhysicsTestContext& t) {
             ColliderDesc wall;
             wall.shape = ShapeDesc::Box({0.1f, 0.5f, 1});
             wall.pose.position = {0.2f, 0.5f, 0};
             (void)t.world.CreateCollider(wall);
             return Bead(t, {0, kRadius, 0});
         },
         [](PhysicsTestContext& t, BodyId body, int) {
             t.world.AddForce(body, {0.05f, 0, 0});
         }},
        // Put back in place now and then, as the game returns beads.
        {"moved by hand every half second",
         [](PhysicsTestContext& t) {
             return Bead(t, {0, kRadius, 0});
         },
         [](PhysicsTestContext& t, BodyId body, int step) {
             if (step % 30 == 0) {
                 t.world.SetPose(body, {{0.001f * static_cast<float>(step), kRadius, 0}, {}});
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestContext t(GameSettings());
        t.Floor(0);
        const BodyId body = c.make(t);
        const Vec3 start = t.world.GetPose(body).position;
        for (int step = 0; step < 60 * 4; ++step) {
            if (c.each) {
                c.each(t, body, step);
            }
            t.Step();
            ASSERT_FALSE(t.world.IsSleeping(body)) << "step " << step;
        }
        if (!c.each) {
            EXPECT_GT(t.world.GetPose(body).position.x - start.x, 0.1f) << "still rolling";
        }
    }
}

TEST(SleepAwareDynamicsWorld, BeadsOnATurningKinematicPlatformStayAwake) {
    PhysicsTestContext t(GameSettings());
    BodyDesc desc;
    desc.isKinematic = true;
    desc.pose.position = {0, -0.1f, 0};
    const BodyId platform = t.world.CreateBody(desc);
    ColliderDesc deck;
    deck.shape = ShapeDesc::Box({1, 0.1f, 1});
    deck.body = platform;
    (void)t.world.CreateCollider(deck);
    const BodyId bead = Bead(t, {0.5f, kRadius, 0});
    for (int step = 0; step < 60 * 4; ++step) {
        const float angle = 0.2f * static_cast<float>(step);  // degrees
        t.world.MoveKinematic(platform, {{0, -0.1f, 0}, Quat::Euler({0, angle, 0})});
        t.Step();
        ASSERT_FALSE(t.world.IsSleeping(bead)) << "step " << step;
    }
}

TEST(SleepAwareDynamicsWorld, ASleepingRowWakesAsFarAsAPushReachesAndTheRestSleepsOn) {
    // Twelve beads in a touching row on a wall: one island, which Bullet alone would wake
    // whole for any touch.
    PhysicsTestContext t(GameSettings());
    t.Floor(0);
    std::vector<BodyId> row;
    for (int i = 0; i < 12; ++i) {
        row.push_back(Bead(t, {0.2f * static_cast<float>(i), kRadius, 0}));
    }
    ASSERT_LT(StepUntilAsleep(t, 60 * 5), 60 * 5);
    // A bead rolled into one end.
    const BodyId pusher = Bead(t, {-0.6f, kRadius, 0}, {3, 0, 0}, 0.5f, 2);
    bool firstWoke = false;
    for (int step = 0; step < 30; ++step) {
        t.Step();
        firstWoke = firstWoke || !t.world.IsSleeping(row.front());
        ASSERT_TRUE(t.world.IsSleeping(row.back())) << "step " << step;
    }
    EXPECT_TRUE(firstWoke) << "the bead hit woke";
    EXPECT_GT(t.world.GetPose(row.front()).position.x, 0.0f) << "and was pushed along";
    // Nothing sank into or passed through the sleepers meanwhile.
    EXPECT_LT(t.world.GetPose(pusher).position.x, t.world.GetPose(row.front()).position.x);
    EXPECT_NEAR(t.world.GetPose(pusher).position.y, kRadius, 0.02f);
    EXPECT_LT(StepUntilAsleep(t, 60 * 5), 60 * 5) << "and all sleep again";
}

TEST(SleepAwareDynamicsWorld, ASleepingPileWakesWhereItIsPulledAndHoldsWhatRestsOnIt) {
    PhysicsTestContext t(GameSettings());
    const std::vector<BodyId> beads = DeepPile(t, 3);
    ASSERT_LT(StepUntilAsleep(t, 60 * 10), 60 * 10);
    std::vector<Vec3> before;
    for (BodyId bead : beads) {
        before.push_back(t.world.GetPose(bead).position);
    }
    // A top bead pulled up and out, as the tube does.
    const BodyId pulled = beads.back();
    for (int step = 0; step < 20; ++step) {
        t.world.AddForce(pulled, {0, 2, 0});
        t.Step();
    }
    EXPECT_FALSE(t.world.IsSleeping(pulled));
    EXPECT_GT(t.world.GetPose(pulled).position.y, before.back().y + 0.2f);
    // A bead set on top of the sleeping pile comes to rest on it instead of sinking in.
    const BodyId placed = Bead(t, {before.front().x, before.front().y + 0.5f, before.front().z});
    t.Step(90);
    EXPECT_GT(t.world.GetPose(placed).position.y, before.front().y + 0.1f);
    std::size_t moved = 0;
    for (std::size_t i = 0; i + 1 < beads.size(); ++i) {
        const Vec3 d = t.world.GetPose(beads[i]).position - before[i];
        moved += d.Length() > 0.05f ? 1 : 0;
    }
    EXPECT_LT(moved, beads.size() / 4) << "the pile stayed where it was";
}

// Bullet gives a body that sweeps its motion a contact with what lies ahead before it gets
// there (a predictive contact); the world skips that work only while no body sweeps.
TEST(SleepAwareDynamicsWorld, ABodyThatSweepsItsMotionGetsAContactAheadOfItOnlyWhenAsked) {
    for (const bool sweeps : {false, true}) {
        SCOPED_TRACE(sweeps);
        PhysicsSettings settings;
        settings.gravity = {};
        BulletContext context(settings);
        btBoxShape floorShape({4, 0.1f, 4});
        btRigidBody floor(0, nullptr, &floorShape);
        context.World().addRigidBody(&floor);
        btSphereShape ballShape(0.1f);
        btRigidBody::btRigidBodyConstructionInfo info(0.01f, nullptr, &ballShape);
        info.m_startWorldTransform.setOrigin({0, 1, 0});
        btRigidBody ball(info);
        ball.setLinearVelocity({0, -90, 0});  // 1.5 units in a step: through the floor
        if (sweeps) {
            ball.setCcdMotionThreshold(0.05f);
            ball.setCcdSweptSphereRadius(0.09f);
        }
        context.World().addRigidBody(&ball);
        context.World().stepSimulation(1.0f / 60.0f, 0);
        int points = 0;
        btDispatcher& dispatcher = *context.World().getDispatcher();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        }
        EXPECT_EQ(points > 0, sweeps);
        EXPECT_EQ(ball.getWorldTransform().getOrigin().y() > 0, sweeps);
        context.World().removeRigidBody(&ball);
        context.World().removeRigidBody(&floor);
    }
}

}  // namespace
}  // namespace engine::test
