/*
 * Tests the physics world directly, without scene or components: how bodies gain and lose
 * velocity, sleep and wake, switch between dynamic, kinematic and disabled, and leave the world.
 * Each test builds its own world, sets up bodies and colliders by descriptor or through the shared
 * context, advances it in fixed steps and reads back poses, velocities, events or query hits.
 * Expected values are worked out from the fixed step of a sixtieth of a second, so the number of
 * steps is part of each result. Changes made between steps are often checked before the next step
 * as well, to tell immediate effects from delayed ones.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// With no gravity, a velocity changes only by what the test itself applies, and bodies need no
// floor.
PhysicsSettings Weightless() {
    PhysicsSettings settings = BeadSettings();
    settings.gravity = {};
    return settings;
}

// The velocity (2, 0, -1) and the spin of 3 about y are the starting values that the drag test's
// expected results are multiplied from, so the two must change together.
BodyId SpinningBall(PhysicsWorld& world, float drag, float angularDrag) {
    BodyDesc desc;
    desc.velocity = {2, 0, -1};
    desc.angularVelocity = {0, 3, 0};
    desc.drag = drag;
    desc.angularDrag = angularDrag;
    const BodyId body = world.CreateBody(desc);
    ColliderDesc sphere;
    sphere.shape = ShapeDesc::Sphere(0.1f);
    sphere.body = body;
    (void)world.CreateCollider(sphere);
    return body;
}

TEST(PhysicsWorldBodies, DragScalesVelocityByOneMinusDragTimesStepEachStep) {
    struct Case {
        float drag;
        float angularDrag;
        int steps;
    };
    // The last case's drag x step exceeds 1: the factor stops at 0 instead of reversing.
    const Case cases[] = {{0, 0, 5}, {0.5f, 0.05f, 5}, {5, 2, 12}, {90, 120, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag << ", angular " << c.angularDrag);
        PhysicsWorld world(Weightless());
        const BodyId ball = SpinningBall(world, c.drag, c.angularDrag);
        for (int i = 0; i < c.steps; ++i) {
            world.Step(nullptr);
        }
        const float step = world.Settings().fixedStep;
        // The factor is applied once per step, hence the power. Drag 5 gives 1 - 5/60 = 0.917 per
        // step and 0.352 after 12 steps, so the x velocity falls from 2 to about 0.70.
        const float linear = std::pow(std::max(0.0f, 1 - c.drag * step), float(c.steps));
        const float angular = std::pow(std::max(0.0f, 1 - c.angularDrag * step), float(c.steps));
        EXPECT_NEAR(world.GetVelocity(ball).x, 2 * linear, 1e-5f);
        EXPECT_NEAR(world.GetVelocity(ball).z, -1 * linear, 1e-5f);
        EXPECT_NEAR(world.GetAngularVelocity(ball).y, 3 * angular, 1e-5f);
    }
}

TEST(PhysicsWorldBodies, AForceActsForTheNextStepOnlyAndAnImpulseAtOnce) {
    PhysicsWorld world(Weightless());
    const BodyId ball = SpinningBall(world, 0, 0);
    // Clears the helper's starting velocity, so that what is read below comes from the forces
    // alone.
    world.SetVelocity(ball, {});
    world.SetMass(ball, 2);
    world.AddForce(ball, {6, 0, 0});
    world.AddForce(ball, {6, 0, 0});  // forces add up
    world.Step(nullptr);
    const float step = world.Settings().fixedStep;
    // Two forces of 6 on a mass of 2 accelerate by 6, which over one step of 1/60 s gives 0.1. The
    // second step must leave that value as it is.
    EXPECT_NEAR(world.GetVelocity(ball).x, 12 / 2.0f * step, 1e-5f);
    world.Step(nullptr);
    EXPECT_NEAR(world.GetVelocity(ball).x, 12 / 2.0f * step, 1e-5f) << "no force left over";
    world.AddImpulse(ball, {0, 4, 0});
    // Read without a step in between: an impulse of 4 on a mass of 2 changes the velocity by 2 at
    // once.
    EXPECT_NEAR(world.GetVelocity(ball).y, 2, 1e-5f);

    // A force dropped by a switch to kinematic is gone; the next one counts once.
    world.AddForce(ball, {0, 0, 100});
    // Switching there and back without a step must drop the force that is waiting. Were it kept,
    // the z velocity below would be 106 / 2 / 60, about 0.88, and not 0.05.
    world.SetKinematic(ball, true);
    world.SetKinematic(ball, false);
    world.AddForce(ball, {0, 0, 6});
    world.Step(nullptr);
    EXPECT_NEAR(world.GetVelocity(ball).z, 6 / 2.0f * step, 1e-5f);
}

TEST(PhysicsWorldBodies, GravityFollowsTheWorldAndTheBodysFlag) {
    PhysicsTestContext t;
    const BodyId falls = t.Ball({0, 5, 0});
    const BodyId floats = t.Ball({1, 5, 0});
    t.world.SetUseGravity(floats, false);
    t.Step(6);
    // Six steps at 100 units per second squared add up to 100 x 6 / 60 = 10 downwards.
    EXPECT_NEAR(t.world.GetVelocity(falls).y, -10, 1e-3f);
    EXPECT_EQ(t.world.GetVelocity(floats).y, 0);
    t.world.SetGravity({0, 50, 0});
    t.world.SetUseGravity(floats, true);
    t.Step(6);
    // The reversed gravity of 50 adds 5 upwards in six steps, to -10 for the ball that was falling
    // and to 0 for the one that floated.
    EXPECT_NEAR(t.world.GetVelocity(falls).y, -5, 1e-3f);
    EXPECT_NEAR(t.world.GetVelocity(floats).y, 5, 1e-3f);
}

TEST(PhysicsWorldBodies, ChangingGravityWakesSleepingBodies) {
    PhysicsTestContext t;
    t.Floor(0);
    const BodyId ball = t.Ball({0, 0.1f, 0});
    t.Step(180);
    ASSERT_TRUE(t.world.IsSleeping(ball));
    // Nothing else touches the ball after it falls asleep, so it can rise only if the change of
    // gravity wakes it. Ten steps upwards at 100 lift it by about 1.5.
    t.world.SetGravity({0, 100, 0});
    t.Step(10);
    EXPECT_GT(t.world.GetPose(ball).position.y, 1) << "it fell up";
}

TEST(PhysicsWorldBodies, TeleportingKeepsVelocityAndWakes) {
    PhysicsTestContext t;
    t.Floor(0);
    const BodyId ball = t.Ball({0, 0.1f, 0});
    t.Step(180);
    ASSERT_TRUE(t.world.IsSleeping(ball));
    t.world.SetPose(ball, {{1, 3, 0}, Quat::AngleAxis(30, {1, 0, 0})});
    // Checked before any step runs, so the teleport itself has to wake the body.
    EXPECT_FALSE(t.world.IsSleeping(ball));
    EXPECT_EQ(t.world.GetPose(ball).position, Vec3(1, 3, 0));
    t.world.SetVelocity(ball, {2, 0, 0});
    t.world.SetPose(ball, {{-1, 3, 0}, {}});
    // The second teleport, made while the body is moving, must change the pose and leave the
    // velocity exactly as it was set.
    EXPECT_EQ(t.world.GetVelocity(ball), Vec3(2, 0, 0));
}

TEST(PhysicsWorldBodies, AKinematicPlatformCarriesTheBodyRestingOnIt) {
    PhysicsTestContext t;
    BodyDesc platformDesc;
    platformDesc.isKinematic = true;
    const BodyId platform = t.world.CreateBody(platformDesc);
    ColliderDesc top;
    top.shape = ShapeDesc::Box({1, 0.1f, 1});
    top.body = platform;
    // Friction is the only thing that can drag the crate along, so both surfaces get a high value.
    top.material.friction = 1;
    (void)t.world.CreateCollider(top);
    BodyDesc crateDesc;
    crateDesc.pose.position = {0, 0.2f, 0};
    crateDesc.mass = 0.05f;
    const BodyId crate = t.world.CreateBody(crateDesc);
    ColliderDesc box;
    box.shape = ShapeDesc::Box({0.1f, 0.1f, 0.1f});
    box.body = crate;
    box.material.friction = 1;
    (void)t.world.CreateCollider(box);
    // The platform's top is at y = 0.1 and the crate reaches 0.1 below its centre, so it rests at
    // y = 0.2. It has to lie still before the platform starts to move.
    t.Step(30);
    ASSERT_NEAR(t.world.GetPose(crate).position.y, 0.2f, 0.01f) << "resting on the platform";
    ASSERT_FALSE(t.world.IsSleeping(platform)) << "kinematic bodies never sleep";

    // Half a unit per second along x for two seconds.
    for (int i = 1; i <= 120; ++i) {
        // Each target is worked out from the step's number and not from the last pose, so rounding
        // does not build up: step 120 asks for exactly x = 1.
        t.world.MoveKinematic(platform, {{0.5f * static_cast<float>(i) / 60, 0, 0}, {}});
        t.Step();
    }
    EXPECT_NEAR(t.world.GetPose(platform).position.x, 1.0f, 1e-4f);
    // No velocity was ever set on the platform. It follows from the moves, 1/120 of a unit per
    // step of 1/60 s, which is 0.5.
    EXPECT_NEAR(t.world.GetVelocity(platform).x, 0.5f, 1e-3f);
    EXPECT_NEAR(t.world.GetPose(crate).position.x, 1.0f, 0.05f);
    // The crate gets wider limits than the platform because it may slip a little while friction
    // brings it up to speed.
    EXPECT_NEAR(t.world.GetVelocity(crate).x, 0.5f, 0.05f);
}

TEST(PhysicsWorldBodies, SwitchingKinematicStopsTheBodyBothWays) {
    PhysicsTestContext t;
    const BodyId ball = t.Ball({0, 5, 0}, 0.1f, {3, 0, 0});
    t.Step(5);
    t.world.SetKinematic(ball, true);
    // The velocity is gone as soon as the switch is made, before any step.
    EXPECT_EQ(t.world.GetVelocity(ball), Vec3{});
    const Vec3 held = t.world.GetPose(ball).position;
    t.world.AddForce(ball, {0, 1000, 0});  // ignored while kinematic
    t.Step(10);
    EXPECT_EQ(t.world.GetPose(ball).position, held);
    t.world.SetKinematic(ball, false);
    t.Step(6);
    // Exactly six steps of gravity from rest: neither the earlier fall nor the force given while
    // kinematic comes back. The same holds for the sideways 3 it started with.
    EXPECT_NEAR(t.world.GetVelocity(ball).y, -10, 1e-3f);
    EXPECT_NEAR(t.world.GetVelocity(ball).x, 0, 1e-6f);
}

TEST(PhysicsWorldBodies, AFrozenBodyDoesNotTurn) {
    PhysicsWorld world(Weightless());
    const BodyId ball = SpinningBall(world, 0, 0);
    world.SetFreezeRotation(ball, true);
    world.AddTorque(ball, {0, 0, 5});
    world.Step(nullptr);
    // The ball was already spinning at 3 about y when it was frozen, so freezing has to cancel the
    // present spin as well as the torque just added.
    EXPECT_EQ(world.GetAngularVelocity(ball), Vec3{});
    EXPECT_EQ(world.GetPose(ball).rotation, Quat{});
    world.SetFreezeRotation(ball, false);
    world.AddTorque(ball, {0, 0, 5});
    world.Step(nullptr);
    EXPECT_GT(world.GetAngularVelocity(ball).z, 0);
}

// Spinning freely, a body whose resistance to turning is alike about every axis keeps its spin
// to the bit; one with a long axis turns its spin about, as a thrown stick wobbles.
TEST(PhysicsWorldBodies, AFreeSpinChangesOnlyForBodiesThatTurnUnevenly) {
    struct Case {
        const char* name;
        ShapeDesc shape;
        // True for shapes with equal resistance about all axes, whose spin must come out bit for
        // bit the same; otherwise the spin has to change clearly.
        bool spinKept;
    };
    const Case cases[] = {
        {"ball", ShapeDesc::Sphere(0.1f), true},
        {"cube", ShapeDesc::Box({0.1f, 0.1f, 0.1f}), true},
        {"stick", ShapeDesc::Box({0.3f, 0.03f, 0.1f}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world(Weightless());
        BodyDesc desc;
        desc.velocity = {1, 0, 0};  // moving, so that it stays awake
        // The spin has a part along every axis. Turning about just one of its own main axes, even
        // the stick would spin steadily and the case would show nothing.
        desc.angularVelocity = {1, 3, 0.5f};
        desc.drag = 0;
        desc.angularDrag = 0;
        const BodyId body = world.CreateBody(desc);
        ColliderDesc collider;
        collider.shape = c.shape;
        collider.body = body;
        (void)world.CreateCollider(collider);
        for (int step = 0; step < 30; ++step) {
            world.Step(nullptr);
        }
        const Vec3 spin = world.GetAngularVelocity(body);
        if (c.spinKept) {
            EXPECT_EQ(spin, desc.angularVelocity);
        } else {
            EXPECT_GT((spin - desc.angularVelocity).Length(), 0.1f);
        }
    }
}

TEST(PhysicsWorldBodies, ADisabledBodyStandsStillUntilEnabled) {
    PhysicsTestContext t;
    const BodyId ball = t.Ball({0, 5, 0});
    t.world.SetBodyEnabled(ball, false);
    t.Step(10);
    EXPECT_EQ(t.world.GetPose(ball).position, Vec3(0, 5, 0));
    // The ray runs straight down through the ball's place and there is no floor, so a hit could
    // only be the disabled ball.
    EXPECT_EQ(t.world.Raycast({0, 10, 0}, {0, -1, 0}, 20), std::nullopt) << "out of the world";
    t.world.SetBodyEnabled(ball, true);
    t.Step(6);
    EXPECT_LT(t.world.GetPose(ball).position.y, 5);
    EXPECT_TRUE(t.world.Raycast({0, 10, 0}, {0, -1, 0}, 20).has_value());
}

TEST(PhysicsWorldBodies, DestroyedBodiesLeaveNoContactEventOrQueryHitBehind) {
    // A board of touching beads in a trigger; every other bead goes at once, and before the next
    // step new balls take some of their places.
    PhysicsTestContext t;
    const ColliderId floor = t.Floor();
    // The trigger spans the whole board, so every bead is inside it when it goes and owes the zone
    // one leave.
    const ColliderId zone = t.BoxTrigger({0, 0.1f, 0}, {3, 0.3f, 3});
    std::vector<BodyId> beads;
    for (int i = 0; i < 400; ++i) {
        // Twenty columns and twenty rows at a spacing of 0.2, the diameter of a bead, so each bead
        // touches its neighbours.
        beads.push_back(t.Ball({-2 + 0.2f * static_cast<float>(i % 20), 0.1f,
                                -2 + 0.2f * static_cast<float>(i / 20)}));
    }
    t.Step(20);
    std::vector<ColliderId> gone;
    std::vector<Vec3> places;
    for (std::size_t i = 0; i < beads.size(); i += 2) {
        // The collider and the position have to be read before the body is destroyed, since both
        // are looked up through it.
        gone.push_back(t.ColliderOf(beads[i]));
        places.push_back(t.world.GetPose(beads[i]).position);
        t.world.DestroyBody(beads[i]);
    }
    std::vector<BodyId> fresh;
    // Takes every tenth of the 200 freed places, so the new ball with index k stands at place 10 x
    // k. The checks below map back by the same rule.
    for (std::size_t i = 0; i < places.size(); i += 10) {
        fresh.push_back(t.Ball(places[i]));
    }
    // Drops the enters and contacts of the first 20 steps, so that only what is reported after the
    // removal is counted.
    t.events.Clear();
    t.Step(10);

    for (ColliderId collider : gone) {
        EXPECT_EQ(t.events.Count(TriggerPhase::Leave, zone, collider), 1);
        EXPECT_EQ(t.events.Mentions(collider), 1) << "nothing but its leave";
    }
    std::vector<ColliderId> hits;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Vec3 place = places[i];
        const bool refilled = i % 10 == 0;
        // The ray from above must meet the new ball where there is one and the floor elsewhere.
        // The zone covers all these places too and is not expected as a hit, so the queries must
        // pass over triggers.
        const ColliderId expected = refilled ? t.ColliderOf(fresh[i / 10]) : floor;
        const auto hit = t.world.Raycast(place + Vec3{0, 1, 0}, {0, -1, 0}, 2);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider, expected);
        // The sphere of 0.05 is small enough to reach neither the floor 0.1 below nor the
        // neighbouring beads, whose surfaces start 0.1 away.
        t.world.OverlapSphere(place, 0.05f, hits);
        EXPECT_EQ(hits, refilled ? std::vector<ColliderId>{expected} : std::vector<ColliderId>{});
    }
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        // Only movement across the floor counts, since a new ball may still settle a little in
        // height.
        const Vec3 moved = t.world.GetPose(fresh[i]).position - places[i * 10];
        EXPECT_LT(std::hypot(moved.x, moved.z), 0.01f) << "nothing left where it was put pushes it";
    }
}

TEST(PhysicsWorldBodies, ContinuousCollisionStopsSmallFastBodiesAtThinWalls) {
    struct Case {
        const char* name;
        ShapeDesc shape;
        // The last case has a radius of 0.5 scaled by 0.1, so it is as small in the world as the
        // others. It stops only if the path check uses the scaled size.
        Vec3 scale;
        bool continuous;
        bool stops;
    };
    const Case cases[] = {
        {"discrete sphere", ShapeDesc::Sphere(0.05f), {1, 1, 1}, false, false},
        {"continuous sphere", ShapeDesc::Sphere(0.05f), {1, 1, 1}, true, true},
        {"continuous box", ShapeDesc::Box({0.05f, 0.05f, 0.05f}), {1, 1, 1}, true, true},
        {"continuous scaled sphere", ShapeDesc::Sphere(0.5f), {0.1f, 0.1f, 0.1f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestContext t(Weightless());
        ColliderDesc wall;
        wall.shape = ShapeDesc::Box({0.01f, 1, 1});
        (void)t.world.CreateCollider(wall);
        // 60 units per second: a whole unit per step, ten times the body's width.
        BodyDesc desc;
        // Steps of one unit take the body from x = -1.5 to -0.5 and then 0.5, and it overlaps the
        // wall at neither side.
        desc.pose.position = {-1.5f, 0, 0};
        desc.velocity = {60, 0, 0};
        desc.continuousCollision = c.continuous;
        const BodyId body = t.world.CreateBody(desc);
        ColliderDesc shape;
        shape.body = body;
        shape.shape = c.shape;
        shape.scale = c.scale;
        (void)t.world.CreateCollider(shape);
        t.Step(4);
        EXPECT_EQ(t.world.GetPose(body).position.x < 0, c.stops)
            << "x = " << t.world.GetPose(body).position.x;
        EXPECT_EQ(t.world.UsesContinuousCollision(body), c.continuous);
    }
}

TEST(PhysicsWorldBodies, ContinuousCollisionCanBeSwitchedOnAndOff) {
    PhysicsTestContext t(Weightless());
    ColliderDesc wall;
    wall.shape = ShapeDesc::Box({0.01f, 1, 1});
    (void)t.world.CreateCollider(wall);
    const BodyId body = t.Ball({-1.5f, 0, 0}, 0.05f);
    // The helper makes the body without continuous collision, so here it is switched on after
    // creation and not through the descriptor.
    t.world.SetContinuousCollision(body, true);
    t.world.SetVelocity(body, {60, 0, 0});
    t.Step(4);
    ASSERT_LT(t.world.GetPose(body).position.x, 0) << "stopped while on";
    t.world.SetContinuousCollision(body, false);
    // The wall has taken the ball's speed, so the second run needs the same start and velocity
    // again; the setting is then the only difference between the two.
    t.world.SetPose(body, {{-1.5f, 0, 0}, {}});
    t.world.SetVelocity(body, {60, 0, 0});
    t.Step(4);
    EXPECT_GT(t.world.GetPose(body).position.x, 0) << "passed through once off";
}

}  // namespace
}  // namespace engine::test
