/*
 * Builds small physics scenes through PhysicsTestContext and checks what a PhysicsWorld promises:
 * stale handles, refused input, piles that settle, repeatable results and steps without
 * allocation. DropPile fills a walled board with beads and is the common start of the pile,
 * determinism and allocation tests. RunPile steps such a board and flattens its events and final
 * poses into one list of floats, so two runs can be compared byte by byte. The sleeping and
 * allocation tests first step until no body is awake, because their later counts mean nothing
 * while the pile still moves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

#include "physics/AllocationCounter.h"
#include "physics/PhysicsTestContext.h"
#include "platform/physics/bullet/PresizedConstraintSolver.h"

namespace engine::test {
namespace {

constexpr float kRadius = 0.1f;

// A walled board (floor top at y = 0, inside 2 x 2) and `count` beads dropped in layers 0.22
// apart, the way the game spawns them; beads have continuous collision on.
std::vector<BodyId> DropPile(PhysicsTestContext& t, int count) {
    t.Floor(0, {1.5f, 0.25f, 1.5f});
    (void)t.Walls(1.1f, 1.1f, 1, 0.1f);
    std::vector<BodyId> beads;
    for (int i = 0; i < count; ++i) {
        // Each layer is a 5 by 5 grid, filled column first. Bead 37 gives layer 1, row 12 / 5 = 2
        // and column 2, so with the odd layer's shift of 0.03 it starts at (0.03, 0.52, 0.03).
        const int layer = i / 25;
        const int row = (i % 25) / 5;
        const int column = i % 5;
        // A small offset per layer so that the stack does not balance on itself.
        const float shift = 0.03f * static_cast<float>(layer % 2);
        // Neighbours start 0.25 apart and layers 0.22 apart, both more than the bead diameter of
        // 0.2, so no two beads overlap at the start.
        const Vec3 position{-0.5f + 0.25f * static_cast<float>(column) + shift,
                            0.3f + 0.22f * static_cast<float>(layer),
                            -0.5f + 0.25f * static_cast<float>(row) + shift};
        BodyDesc bead;
        bead.pose.position = position;
        bead.mass = 0.05f;
        bead.angularDrag = 0.5f;
        // Both values come to 0.075, so the swept sphere lies inside the bead's own radius of 0.1.
        bead.ccdMotionThreshold = 0.75f * kRadius;
        bead.ccdSweptSphereRadius = 0.75f * kRadius;
        const BodyId body = t.world.CreateBody(bead);
        ColliderDesc sphere;
        sphere.shape = ShapeDesc::Sphere(kRadius);
        sphere.body = body;
        sphere.material.rollingFriction = 0.02f;
        (void)t.world.CreateCollider(sphere);
        // The handles are returned in creation order, which RunPile relies on when it writes the
        // poses of two runs in matching places.
        beads.push_back(body);
    }
    return beads;
}

TEST(PhysicsWorldHandles, ABodyHandleGoesStaleOnDestroyAndItsSlotComesBackNewer) {
    PhysicsTestContext t;
    const BodyId first = t.Ball({0, 1, 0});
    const ColliderId firstCollider = t.ColliderOf(first);
    EXPECT_TRUE(t.world.IsValid(first));
    EXPECT_TRUE(BodyId{}.IsNull());
    EXPECT_FALSE(t.world.IsValid(BodyId{}));

    t.world.DestroyBody(first);
    EXPECT_FALSE(t.world.IsValid(first));
    EXPECT_FALSE(t.world.IsValid(firstCollider)) << "destroying a body destroys its colliders";
    EXPECT_EQ(t.world.BodyCount(), 0u);
    EXPECT_EQ(t.world.ColliderCount(), 0u);

    const BodyId second = t.Ball({0, 1, 0});
    // The slot index is reused, so only the generation tells the old handle from the new one.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second.generation, first.generation);
    // If the world compared the index alone, this velocity would land on the second ball and the
    // destroy below would remove it.
    t.world.SetVelocity(first, {9, 9, 9});  // a stale handle reaches nothing
    t.world.DestroyBody(first);
    EXPECT_TRUE(t.world.IsValid(second));
    EXPECT_EQ(t.world.GetVelocity(second), Vec3{});
    EXPECT_EQ(BodyId::FromBits(second.ToBits()), second);
    EXPECT_EQ(BodyId{}.ToBits(), 0u);
}

TEST(PhysicsWorldHandles, AColliderHandleGoesStaleOnDestroyAndItsSlotComesBackNewer) {
    PhysicsTestContext t;
    const BodyId ball = t.Ball({0, 1, 0});
    const ColliderId first = t.ColliderOf(ball);
    t.world.DestroyCollider(first);
    EXPECT_FALSE(t.world.IsValid(first));
    EXPECT_TRUE(t.world.IsValid(ball)) << "the body stays";
    EXPECT_TRUE(t.world.GetColliders(ball).empty());

    const ColliderId second = t.Floor();
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second.generation, first.generation);
    // Layer 5 would show up on the second collider if the stale handle were matched by its index
    // alone.
    t.world.SetColliderLayer(first, 5);
    EXPECT_EQ(t.world.GetColliderLayer(second), 0);
    EXPECT_EQ(ColliderId::FromBits(second.ToBits()), second);
}

TEST(PhysicsWorldInput, BadDescriptionsAndValuesAreRefusedAndChangeNothing) {
    PhysicsTestContext t;
    const BodyId ball = t.Ball({0, 1, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Starts from a valid sphere, spoils it with the edit at once and returns the creation as a
    // call to make later. The description is captured by value because the local one is gone by
    // the time the call runs.
    auto collider = [&](const std::function<void(ColliderDesc&)>& edit) {
        ColliderDesc desc;
        desc.shape = ShapeDesc::Sphere(0.1f);
        edit(desc);
        return [&t, desc] { (void)t.world.CreateCollider(desc); };
    };
    // Same scheme as for colliders: the default description is edited, so a refusal is down to the
    // edited field.
    auto body = [&](const std::function<void(BodyDesc&)>& edit) {
        BodyDesc desc;
        edit(desc);
        return [&t, desc] { (void)t.world.CreateBody(desc); };
    };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"zero mass", body([](BodyDesc& d) { d.mass = 0; })},
        {"NaN position", body([&](BodyDesc& d) { d.pose.position.x = nan; })},
        {"zero rotation", body([](BodyDesc& d) {
             d.pose.rotation = {0, 0, 0, 0};
         })},
        {"negative drag", body([](BodyDesc& d) { d.drag = -1; })},
        {"negative radius", collider([](ColliderDesc& d) { d.shape.radius = -1; })},
        {"flat box", collider([](ColliderDesc& d) {
             d.shape = ShapeDesc::Box({1, 0, 1});
         })},
        {"empty hull", collider([](ColliderDesc& d) { d.shape = ShapeDesc::ConvexHull({}); })},
        {"mesh index past the vertices", collider([](ColliderDesc& d) {
             // With a single vertex the only valid index is 0, so the last index, 1, is out of
             // range.
             d.shape = ShapeDesc::TriangleMesh({{0, 0, 0}}, {0, 0, 1});
         })},
        {"mesh on a body", collider([&](ColliderDesc& d) {
             // The triangle itself is well formed, with three vertices and indices 0 to 2, so it
             // is the attachment to a body that gets refused.
             d.shape = ShapeDesc::TriangleMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});
             d.body = ball;
         })},
        {"empty compound", collider([](ColliderDesc& d) { d.shape = ShapeDesc::Compound({}); })},
        {"capsule axis 3",
         collider([](ColliderDesc& d) { d.shape = ShapeDesc::Capsule(1, 3, 3); })},
        {"layer 32", collider([](ColliderDesc& d) { d.layer = 32; })},
        {"zero scale", collider([](ColliderDesc& d) {
             d.scale = {1, 0, 1};
         })},
        {"negative friction", collider([](ColliderDesc& d) { d.material.friction = -0.1f; })},
        {"stale body", collider([](ColliderDesc& d) {
             // Only one body has been created in this world, so index 7 with generation 3 was
             // never handed out.
             d.body = BodyId{7, 3};
         })},
        {"NaN velocity",
         [&] {
             t.world.SetVelocity(ball, {nan, 0, 0});
         }},
        {"zero mass later", [&] { t.world.SetMass(ball, 0); }},
        {"layer -1 in the matrix", [&] { t.world.SetLayerCollision(-1, 2, false); }},
        {"negative query radius",
         [&] {
             std::vector<ColliderId> hits;
             (void)t.world.OverlapSphere({}, -1, hits);
         }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(call(), std::invalid_argument);
        // The one ball and its collider must be all there is after every case; a creation that
        // threw halfway and left something behind would be caught under that case's name.
        EXPECT_EQ(t.world.BodyCount(), 1u);
        EXPECT_EQ(t.world.ColliderCount(), 1u);
    }
    // The refused zero mass and NaN velocity were aimed at this ball, so its original mass and
    // rest velocity must still be there.
    EXPECT_EQ(t.world.GetMass(ball), 0.05f);
    EXPECT_EQ(t.world.GetVelocity(ball), Vec3{});

    PhysicsSettings zeroStep;
    zeroStep.fixedStep = 0;
    EXPECT_THROW(PhysicsWorld{zeroStep}, std::invalid_argument);
}

TEST(PhysicsWorldPile, AHundredBeadsSettleOnABoxFloorWithoutTunnellingAndFallAsleep) {
    PhysicsTestContext t;
    const std::vector<BodyId> beads = DropPile(t, 100);
    int steps = 0;
    // The limit of 1200 steps ends the loop even if the pile never falls asleep; the check below
    // then reports it.
    while (t.world.AwakeBodyCount() > 0 && steps < 60 * 20) {
        t.Step();
        ++steps;
    }
    EXPECT_EQ(t.world.AwakeBodyCount(), 0u) << "all asleep after " << steps << " steps";
    // How long a pile takes is chaotic: 92 to 102 beads here take 4 to 8 seconds.
    EXPECT_LT(steps, 60 * 10) << "asleep within ten seconds";
    for (BodyId bead : beads) {
        const Vec3 p = t.world.GetPose(bead).position;
        // A bead at rest on the floor has its centre at 0.1, so this allows it to sink in by 0.02
        // and no more.
        EXPECT_GT(p.y, kRadius - 0.02f) << "on or above the floor";
        EXPECT_LT(std::abs(p.x), 1.0f);
        EXPECT_LT(std::abs(p.z), 1.0f);
    }
}

TEST(PhysicsWorldPile, ABeadDroppedOnASleepingPileWakesWhatItHits) {
    PhysicsTestContext t;
    const std::vector<BodyId> beads = DropPile(t, 50);
    for (int i = 0; i < 60 * 20 && t.world.AwakeBodyCount() > 0; ++i) {
        t.Step();
    }
    // Stops the test here if a bead is still awake, since it would later be counted as woken by
    // the drop.
    ASSERT_EQ(t.world.AwakeBodyCount(), 0u);
    const BodyId dropped = t.Ball({0, 1.5f, 0});
    t.Step(30);
    int woken = 0;
    for (BodyId bead : beads) {
        // The dropped ball is not in this list, so it cannot count itself as woken.
        woken += t.world.IsSleeping(bead) ? 0 : 1;
    }
    EXPECT_GT(woken, 0);
    EXPECT_FALSE(t.events.contacts.empty());
    (void)dropped;
}

// Poses and events of a pile dropped under a trigger, as raw bits.
std::vector<float> RunPile(const PhysicsSettings& settings = BeadSettings(), int count = 60,
                           int steps = 150) {
    PhysicsTestContext t(settings);
    const std::vector<BodyId> beads = DropPile(t, count);
    const ColliderId trigger = t.BoxTrigger({0, 0.2f, 0}, {0.3f, 0.2f, 0.3f});
    std::vector<float> record;
    for (int i = 0; i < steps; ++i) {
        // Clearing before each step leaves only that step's events to record, so none is written
        // twice.
        t.events.Clear();
        t.Step();
        for (const TriggerEvent& e : t.events.triggers) {
            // Packs index and phase into one number: index 7 with phase 1 gives 29. Codes stay
            // distinct as long as the phase is below 4.
            record.push_back(static_cast<float>(e.other.index * 4 + static_cast<int>(e.phase)));
        }
        for (const ContactEvent& e : t.events.contacts) {
            record.push_back(e.relativeVelocity.y);
        }
    }
    for (BodyId bead : beads) {
        const PhysicsPose pose = t.world.GetPose(bead);
        // Seven floats for each bead, after all the events: 60 beads end the record with 420
        // floats.
        record.insert(record.end(),
                      {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x,
                       pose.rotation.y, pose.rotation.z, pose.rotation.w});
    }
    (void)trigger;
    return record;
}

TEST(PhysicsWorldDeterminism, TheSameSetupTwiceGivesIdenticalPosesAndEvents) {
    const std::vector<float> first = RunPile();
    const std::vector<float> second = RunPile();
    // The sizes must match before the comparison, which reads the same number of bytes from both;
    // a run with an extra event already fails here.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

// The engine's own stages give Bullet's numbers: switched to Bullet's, the same pile drops,
// collides and reports to the bit. The pile is large enough for the solver's own iterations.
TEST(PhysicsWorldDeterminism, BulletsOwnStagesGiveIdenticalPosesAndEvents) {
    PhysicsSettings bullets = BeadSettings();
    bullets.bulletStages.solverIterations = true;
    // Counted from the solver's own threshold, so the pile stays above it if that constant
    // changes.
    const int beads = PresizedConstraintSolver::kOwnIterationsFrom + 40;
    const std::vector<float> ours = RunPile(BeadSettings(), beads, 60);
    const std::vector<float> theirs = RunPile(bullets, beads, 60);
    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_EQ(std::memcmp(ours.data(), theirs.data(), ours.size() * sizeof(float)), 0);
}

TEST(PhysicsWorldAllocation, StepsInSteadyStateAllocateNothing) {
    PhysicsTestContext t;
    DropPile(t, 100);
    t.BoxTrigger({0, 0.15f, 0}, {0.4f, 0.2f, 0.4f});
    const BodyId roller = t.Ball({0, 0.1f, 1.35f});  // outside the walls, on the floor's rim
    // The pile has to be asleep first, so that the roller is the only moving body while
    // allocations are counted.
    for (int i = 0; i < 60 * 20 && t.world.AwakeBodyCount() > 0; ++i) {
        t.Step();
    }
    ASSERT_EQ(t.world.AwakeBodyCount(), 0u);
    // One ball kept rolling back and forth along the outside of a wall.
    auto push = [&](int step) {
        // The force changes sign every 40 steps: steps 0 to 39 push towards negative x, 40 to 79
        // back. The 240 steps of each loop are three full rounds, so the counted loop repeats the
        // pattern of the warm-up.
        t.world.AddForce(roller, {(step / 40) % 2 == 0 ? -0.05f : 0.05f, 0, 0});
        t.world.Step(&t.events);
    };
    for (int i = 0; i < 240; ++i) {
        push(i);  // let every table reach its size
    }
    // Room for the events is made before the counter starts, so growth of the test's own vectors
    // is not mistaken for an allocation by the step.
    t.events.triggers.reserve(4096);
    t.events.contacts.reserve(4096);
    t.events.Clear();
    const AllocationCounter counter;
    for (int i = 0; i < 240; ++i) {
        push(i);
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_GT(t.events.triggers.size(), 240u) << "the trigger kept reporting";
    // One awake body is the pushed roller; a higher count would mean the pile had been disturbed
    // and the state was not steady.
    EXPECT_EQ(t.world.AwakeBodyCount(), 1u);
}

}  // namespace
}  // namespace engine::test
