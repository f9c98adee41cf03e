/*
 * Pins down the order and number of the trigger and contact events a world reports while shapes
 * meet, part, sleep, change layer or get destroyed, also from inside a handler. An overlap gives
 * one enter, a stay in each later step and one leave; a contact is reported only when it begins.
 * The tests step a world, let the context's recording listener collect events, then compare the
 * phases of one pair with an expected list. Events pile up until cleared, so where Clear is called
 * decides what a count covers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>

#include "physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// With gravity zero, a shape stays where it is put or keeps its velocity, so the step in which it
// meets something can be worked out in advance.
PhysicsSettings Weightless() {
    PhysicsSettings settings = BeadSettings();
    settings.gravity = {};
    return settings;
}

// Builds the eight corners of a cube centred on the origin: 0.08 gives a hull 0.16 wide. It gives
// the tests a shape other than a sphere to put through the same overlaps.
ShapeDesc CubeHull(float half) {
    std::vector<Vec3> points;
    for (float x : {-half, half}) {
        for (float y : {-half, half}) {
            for (float z : {-half, half}) {
                points.push_back({x, y, z});
            }
        }
    }
    return ShapeDesc::ConvexHull(std::move(points));
}

// A free body with one collider of `shape`, gravity off.
BodyId FreeBody(PhysicsWorld& world, const ShapeDesc& shape, Vec3 position, Vec3 velocity = {}) {
    BodyDesc body;
    body.pose.position = position;
    body.velocity = velocity;
    body.angularDrag = 0;
    // Gravity is off for the body itself, so it also flies straight in a world that has gravity,
    // as the substep test needs.
    body.useGravity = false;
    const BodyId id = world.CreateBody(body);
    ColliderDesc collider;
    collider.shape = shape;
    collider.body = id;
    (void)world.CreateCollider(collider);
    return id;
}

// Phases of the events between one trigger and one other collider, in delivery order.
std::vector<TriggerPhase> Phases(const RecordingListener& events, ColliderId trigger,
                                 ColliderId other) {
    // Filters everything recorded since the last Clear. Pairs other than the one asked for are
    // skipped, which matters where a trigger also overlaps a floor or a wall.
    std::vector<TriggerPhase> phases;
    for (const TriggerEvent& e : events.triggers) {
        if (e.trigger == trigger && e.other == other) {
            phases.push_back(e.phase);
        }
    }
    return phases;
}

// One enter, then only stays, then one leave as the last event.
// A kinematic body at `position` carrying a capsule trigger, as the game's tube.
struct Tube {
    BodyId body;
    ColliderId trigger;
};
// The capsule is 1.0 high in all, so a tube at height 0.6 ends 0.1 above a floor at 0: low enough
// to reach into a resting ball of radius 0.1, yet clear of the floor.
Tube KinematicTube(PhysicsTestContext& t, Vec3 position) {
    BodyDesc desc;
    desc.isKinematic = true;
    desc.pose.position = position;
    const BodyId body = t.world.CreateBody(desc);
    ColliderDesc suction;
    suction.shape = ShapeDesc::Capsule(0.3f, 1.0f);
    suction.body = body;
    suction.isTrigger = true;
    return {body, t.world.CreateCollider(suction)};
}

// Takes the whole life of one overlap and needs at least one stay in it. The size check comes
// first because a failed ASSERT returns from this function, so front and back are never read from
// an empty list.
void ExpectEnterStaysLeave(const std::vector<TriggerPhase>& phases) {
    ASSERT_GE(phases.size(), 3u);
    EXPECT_EQ(phases.front(), TriggerPhase::Enter);
    EXPECT_EQ(phases.back(), TriggerPhase::Leave);
    // Skips the first and last event. Writing i + 1 < size rather than subtracting from the
    // unsigned size keeps the bound from wrapping round.
    for (std::size_t i = 1; i + 1 < phases.size(); ++i) {
        EXPECT_EQ(phases[i], TriggerPhase::Stay) << "event " << i;
    }
}

TEST(PhysicsWorldTriggers, ShapesCrossingABoxTriggerEnterStayEveryStepAndLeaveOnce) {
    struct Case {
        const char* name;
        ShapeDesc shape;
        float halfSize;
    };
    const Case cases[] = {
        {"sphere", ShapeDesc::Sphere(0.1f), 0.1f},
        {"convex hull", CubeHull(0.08f), 0.08f},
        {"capsule", ShapeDesc::Capsule(0.08f, 0.3f), 0.08f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestContext t(Weightless());
        const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {0.25f, 0.25f, 0.25f});
        // 3 units per second is 0.05 per step: the shape spends many steps inside.
        const BodyId body = FreeBody(t.world, c.shape, {-1, 0, 0}, {3, 0, 0});
        const ColliderId mover = t.ColliderOf(body);
        // -1 means not seen yet; real steps are counted from 1.
        int enteredAt = -1;
        int leftAt = -1;
        for (int step = 1; step <= 40; ++step) {
            // Cleared before each step, so every count below speaks of this one step.
            t.events.Clear();
            t.Step();
            if (t.events.Count(TriggerPhase::Enter, trigger, mover) == 1) {
                enteredAt = step;
            }
            if (t.events.Count(TriggerPhase::Leave, trigger, mover) == 1) {
                leftAt = step;
            }
            // Between the enter and the leave each step owes exactly one stay. The leave is looked
            // up first, so the step that reports it is not also asked for a stay.
            if (enteredAt > 0 && leftAt < 0 && step > enteredAt) {
                EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, mover), 1) << "step " << step;
            }
        }
        // The front reaches the box after (1 - 0.25 - halfSize) / 0.05 steps, the back leaves it
        // after (1 + 0.25 + halfSize) / 0.05; Bullet sees each pose one step later.
        const float enterSteps = (0.75f - c.halfSize) / 0.05f;
        // For the sphere this gives 0.65 / 0.05 = 13 steps to enter and 1.35 / 0.05 = 27 to leave,
        // so the 40 steps above cover the whole crossing.
        const float leaveSteps = (1.25f + c.halfSize) / 0.05f;
        EXPECT_NEAR(static_cast<float>(enteredAt), enterSteps, 2.0f);
        EXPECT_NEAR(static_cast<float>(leftAt), leaveSteps, 2.0f);
    }
}

// A listener can refuse the stays of a pair by the user data of its two colliders. The refusal
// must only silence the stays: the pair goes on, without a second enter and with its leave.
TEST(PhysicsWorldTriggers, StaysAListenerDoesNotTakeAreLeftOutButTheOverlapGoesOn) {
    PhysicsTestContext t(Weightless());
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {1, 1, 1});
    t.world.SetUserData(trigger, 7);
    const ColliderId heard =
        t.ColliderOf(FreeBody(t.world, ShapeDesc::Sphere(0.1f), {-0.3f, 0, 0}));
    const ColliderId unheard =
        t.ColliderOf(FreeBody(t.world, ShapeDesc::Sphere(0.1f), {0.3f, 0, 0}));
    t.world.SetUserData(heard, 1);
    t.world.SetUserData(unheard, 2);
    // The trigger's value arrives first and the other collider's second, so only the pair 7 and 1
    // is taken and the ball marked 2 is refused.
    t.events.takesStays = [](std::uint64_t a, std::uint64_t b) { return a == 7 && b == 1; };
    t.Step(5);
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, heard), 1);
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, unheard), 1);
    // Five steps are one enter and four stays, since the step that enters does not report a stay
    // as well.
    EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, heard), 4);
    EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, unheard), 0);

    t.events.takesStays = nullptr;
    t.Step(2);
    EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, unheard), 2)
        << "the pair still touched while its stays were left out";
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, unheard), 1) << "no second enter";
    // The collider is destroyed between steps, so its leave is delivered by the next one and still
    // names the old id.
    t.world.DestroyCollider(unheard);
    t.Step();
    EXPECT_EQ(t.events.Count(TriggerPhase::Leave, trigger, unheard), 1);
}

// Whatever ends an overlap, the listener must get one leave and then silence. Code that pairs
// enter with leave depends on this, also when a collider is destroyed or disabled rather than
// moved away.
TEST(PhysicsWorldTriggers, EveryWayAnOverlapEndsReportsOneLeaveAndThenNothing) {
    enum class Ending {
        MoveOut,
        DisableOther,
        DestroyOther,
        DisableOtherBody,
        DisableTrigger,
        DestroyTrigger
    };
    struct Case {
        const char* name;
        Ending ending;
        bool hull;
    };
    const Case cases[] = {
        {"sphere moved out", Ending::MoveOut, false},
        {"hull moved out", Ending::MoveOut, true},
        {"sphere collider disabled", Ending::DisableOther, false},
        {"hull collider disabled", Ending::DisableOther, true},
        {"sphere destroyed", Ending::DestroyOther, false},
        {"hull destroyed", Ending::DestroyOther, true},
        {"body disabled", Ending::DisableOtherBody, false},
        {"trigger disabled", Ending::DisableTrigger, false},
        {"trigger destroyed", Ending::DestroyTrigger, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestContext t(Weightless());
        const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {0.5f, 0.5f, 0.5f});
        // Fully inside: deep overlap must count as much as a grazing one.
        const BodyId body =
            FreeBody(t.world, c.hull ? CubeHull(0.08f) : ShapeDesc::Sphere(0.1f), {0.1f, 0, 0});
        // The id is kept from before the ending, because the events are matched against it even
        // after the body is destroyed.
        const ColliderId other = t.ColliderOf(body);
        t.Step(3);
        switch (c.ending) {
            case Ending::MoveOut:
                // The trigger reaches only to 0.5, so x = 3 is far outside in a single jump.
                t.world.SetPose(body, {{3, 0, 0}, {}});
                break;
            case Ending::DisableOther:
                t.world.SetColliderEnabled(other, false);
                break;
            case Ending::DestroyOther:
                t.world.DestroyBody(body);
                break;
            case Ending::DisableOtherBody:
                t.world.SetBodyEnabled(body, false);
                break;
            case Ending::DisableTrigger:
                t.world.SetColliderEnabled(trigger, false);
                break;
            case Ending::DestroyTrigger:
                t.world.DestroyCollider(trigger);
                break;
        }
        // Three steps before the ending give an enter and two stays. Of these three, one delivers
        // the leave and the others must add nothing, which makes four events.
        t.Step(3);
        const std::vector<TriggerPhase> phases = Phases(t.events, trigger, other);
        ExpectEnterStaysLeave(phases);
        EXPECT_EQ(phases.size(), 4u) << "enter, two stays, leave";
        EXPECT_EQ(t.events.triggers.size(), phases.size()) << "no other pair was reported";
    }
}

// Disabling ends the overlap in full, so enabling again must begin a new one with its own enter
// rather than carry on with stays.
TEST(PhysicsWorldTriggers, AReenabledColliderEntersAgain) {
    PhysicsTestContext t(Weightless());
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    const ColliderId ball = t.ColliderOf(FreeBody(t.world, ShapeDesc::Sphere(0.1f), {}));
    t.Step(2);
    t.world.SetColliderEnabled(ball, false);
    t.Step(2);
    t.world.SetColliderEnabled(ball, true);
    t.Step(2);
    // Each line of two steps gives its share: enter and stay, then a leave and nothing more, then
    // enter and stay again.
    const std::vector<TriggerPhase> expected = {TriggerPhase::Enter, TriggerPhase::Stay,
                                                TriggerPhase::Leave, TriggerPhase::Enter,
                                                TriggerPhase::Stay};
    EXPECT_EQ(Phases(t.events, trigger, ball), expected);
}

TEST(PhysicsWorldTriggers, OverlapIsJudgedByTheShapesNotTheirBounds) {
    PhysicsTestContext t(Weightless());
    // Turned 45 degrees about y, the box's bounds reach 0.707 along x and z.
    const ColliderId trigger =
        t.BoxTrigger({0, 0, 0}, {0.5f, 0.5f, 0.5f}, Quat::AngleAxis(45, {0, 1, 0}));
    // Seen in the turned box's own frame this ball lies 0.849 along one axis, beyond the box's 0.5
    // plus its radius, although the bounds of the two overlap.
    const ColliderId inCorner =
        t.ColliderOf(FreeBody(t.world, ShapeDesc::Sphere(0.05f), {0.6f, 0, 0.6f}));
    // This one lies at about 0.424 on two axes of the turned box, so it is inside. An unturned box
    // would end at 0.5 and miss the ball, whose near side is at 0.55, so the turn itself is tested
    // too.
    const ColliderId inside =
        t.ColliderOf(FreeBody(t.world, ShapeDesc::Sphere(0.05f), {0, 0, 0.6f}));
    t.Step(2);
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, inCorner), 0);
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, inside), 1);
}

// First a ball falls through a trigger and must keep its speed, then a trigger is moved onto a
// sleeping ball and away again without waking it.
TEST(PhysicsWorldTriggers, TriggersNeitherPushNorWake) {
    PhysicsTestContext t;
    const ColliderId trigger = t.BoxTrigger({0, 1, 0}, {0.5f, 0.5f, 0.5f});
    const BodyId falling = t.Ball({0, 2, 0});
    t.Step(30);
    // Half a second at 100 gives exactly 50 downwards. Any push from the trigger would show as a
    // difference in this speed.
    EXPECT_NEAR(t.world.GetVelocity(falling).y, -100.0f * 30 / 60, 1e-3f) << "free fall throughout";
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, t.ColliderOf(falling)), 1);
    EXPECT_EQ(t.events.Count(TriggerPhase::Leave, trigger, t.ColliderOf(falling)), 1);

    t.Floor(-20);
    const BodyId resting = t.Ball({2, -19.9f, 0});
    t.Step(240);
    ASSERT_TRUE(t.world.IsSleeping(resting));
    // Centred on the resting ball, the trigger also reaches below the floor's top at -20, so the
    // floor overlaps it as well and shows up in the count of leaves further down.
    t.world.SetColliderPose(trigger, {{2, -19.9f, 0}, {}});
    t.events.Clear();
    t.Step(3);
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, t.ColliderOf(resting)), 1);
    EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, t.ColliderOf(resting)), 2)
        << "a sleeping body inside stays reported every step";
    EXPECT_TRUE(t.world.IsSleeping(resting));
    t.world.SetColliderPose(trigger, {{2, -10, 0}, {}});  // clear of everything
    t.events.Clear();
    t.Step(3);
    EXPECT_EQ(t.events.Count(TriggerPhase::Leave, trigger, t.ColliderOf(resting)), 1);
    // Cleared just before, the list holds only what the move away caused: one leave for the ball
    // and one for the floor.
    ASSERT_EQ(t.events.triggers.size(), 2u) << "the ball and the floor it rests on";
    EXPECT_EQ(t.events.triggers.back().phase, TriggerPhase::Leave);
    EXPECT_TRUE(t.world.IsSleeping(resting));
}

// A bead pressed against the divider may sleep, be woken and sleep again, but as long as it does
// not leave the compartment it must be reported with stays only, even when just a sliver of it is
// inside.
TEST(PhysicsWorldTriggers, ABeadRestingAgainstADividerStaysInsideItsCompartmentAsleepAndAwake) {
    struct Case {
        const char* name;
        ShapeDesc shape;
        float
            triggerStart;  // x of the compartment's face by the divider (the divider ends at 0.08)
    };
    // At rest the bead's centre is at 0.08 + 0.1 = 0.18 and it spans 0.08 to 0.28. A compartment
    // from 0.1 holds nearly all of it, one from 0.24 only the last 0.04.
    const Case cases[] = {
        {"sphere inside", ShapeDesc::Sphere(0.1f), 0.1f},
        {"sphere with its edge inside", ShapeDesc::Sphere(0.1f), 0.24f},
        {"box inside", ShapeDesc::Box({0.1f, 0.1f, 0.1f}), 0.1f},
        {"box with its edge inside", ShapeDesc::Box({0.1f, 0.1f, 0.1f}), 0.24f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsSettings settings = BeadSettings();
        settings.gravity = {-20, -100, 0};  // the board tilted towards the divider
        PhysicsTestContext t(settings);
        t.Floor(0);
        ColliderDesc divider;
        divider.shape = ShapeDesc::Box({0.08f, 0.4f, 2});
        divider.pose.position = {0, 0.4f, 0};
        (void)t.world.CreateCollider(divider);
        // The centre is shifted by the half width of 2, which places the near face exactly at
        // triggerStart.
        const ColliderId home = t.BoxTrigger({c.triggerStart + 2, 0.65f, 0}, {2, 0.65f, 1.9f});
        BodyDesc desc;
        desc.pose.position = {0.3f, 0.12f, 0.3f};
        desc.mass = 0.01f;
        desc.drag = 0.5f;
        desc.angularDrag = 2;
        const BodyId body = t.world.CreateBody(desc);
        ColliderDesc collider;
        collider.body = body;
        collider.shape = c.shape;
        collider.material = {0.4f, 0.1f, 0.002f, 0};
        const ColliderId bead = t.world.CreateCollider(collider);

        int sleeps = 0;
        bool wasSleeping = false;
        for (int step = 1; step <= 800; ++step) {
            // Wakes the bead at steps 200, 400, 600 and 800, so the stays are checked across
            // repeated changes between sleeping and waking.
            if (step % 200 == 0) {
                t.world.WakeUp(body);
            }
            t.events.Clear();
            t.Step();
            const bool sleeping = t.world.IsSleeping(body);
            // Counts only the change from awake to asleep. The first sleep and those after the
            // wake-ups at 200 and 400 already make the three asked for below.
            sleeps += sleeping && !wasSleeping ? 1 : 0;
            wasSleeping = sleeping;
            const std::vector<TriggerPhase> phases = Phases(t.events, home, bead);
            // The first second is left out, since the bead is still dropping and sliding then.
            // After that each step must hold exactly one stay: an enter, a leave or a gap would
            // all fail.
            if (step > 60) {
                ASSERT_EQ(phases, std::vector<TriggerPhase>{TriggerPhase::Stay})
                    << "step " << step << (sleeping ? ", asleep" : ", awake");
            }
        }
        EXPECT_NEAR(t.world.GetPose(body).position.x, 0.18f, 0.01f) << "at rest on the divider";
        EXPECT_GE(sleeps, 3) << "fell asleep again after each wake-up";
    }
}

// Two touching beads sleep inside one trigger and one of them goes. The other must keep its stays
// without a gap, a leave or a second enter, whether it sleeps or is woken later.
TEST(PhysicsWorldTriggers, ASleepingPairThatOneSideLeavesEndsOnlyThatSidesOverlap) {
    enum class Ending { WakeAndRollOut, Destroy, Disable };
    struct Case {
        const char* name;
        Ending ending;
        bool bulletWalks;  // sorted pairs leave the walk over them to Bullet
    };
    const Case cases[] = {
        {"woken and rolled out", Ending::WakeAndRollOut, false},
        {"woken and rolled out, Bullet's walk", Ending::WakeAndRollOut, true},
        {"destroyed asleep", Ending::Destroy, false},
        {"destroyed asleep, Bullet's walk", Ending::Destroy, true},
        {"disabled asleep", Ending::Disable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsSettings settings = BeadSettings();
        settings.deterministicPairs = c.bulletWalks;
        PhysicsTestContext t(settings);
        t.Floor(0);
        const ColliderId home = t.BoxTrigger({0, 0.3f, 0}, {1, 0.3f, 1});
        // The balls are 0.2 apart, twice the radius, so they touch and sleep as neighbours. This
        // makes the removal of one matter to the other.
        const BodyId leaver = t.Ball({0.1f, 0.1f, 0});
        const BodyId stayer = t.Ball({-0.1f, 0.1f, 0});
        t.Step(240);
        ASSERT_TRUE(t.world.IsSleeping(leaver));
        ASSERT_TRUE(t.world.IsSleeping(stayer));
        const ColliderId left = t.ColliderOf(leaver);
        const ColliderId right = t.ColliderOf(stayer);
        ASSERT_EQ(t.events.Count(TriggerPhase::Enter, home, left), 1);
        ASSERT_EQ(t.events.Count(TriggerPhase::Enter, home, right), 1);
        // From here on, the enters and first contacts of settling are gone, so whatever is
        // recorded comes from the ending or the wake-up.
        t.events.Clear();
        switch (c.ending) {
            case Ending::WakeAndRollOut:
                // The trigger ends at x = 1, so the ball is fully out once its centre passes 1.1.
                // At this speed that takes a few steps of the thirty that follow.
                t.world.SetVelocity(leaver, {20, 0, 0});
                break;
            case Ending::Destroy:
                t.world.DestroyBody(leaver);
                break;
            case Ending::Disable:
                t.world.SetBodyEnabled(leaver, false);
                break;
        }
        t.Step(30);
        t.world.WakeUp(stayer);
        t.Step(30);
        // Stays while the rolling one is still inside, then one leave.
        const std::vector<TriggerPhase> gone = Phases(t.events, home, left);
        ASSERT_FALSE(gone.empty());
        // All but one of the events are stays and the last is a leave, so no enter can hide among
        // them. For a destroyed or disabled ball there may be no stays at all and the list is just
        // the leave.
        EXPECT_EQ(std::count(gone.begin(), gone.end(), TriggerPhase::Stay) + 1,
                  static_cast<std::ptrdiff_t>(gone.size()));
        EXPECT_EQ(gone.back(), TriggerPhase::Leave);
        // Thirty steps before the wake-up and thirty after it give sixty stays.
        EXPECT_EQ(Phases(t.events, home, right), std::vector<TriggerPhase>(60, TriggerPhase::Stay))
            << "the one left behind stays inside, asleep and awake";
        EXPECT_TRUE(t.events.contacts.empty()) << "no pair starts touching again";
    }
}

// Neither side can move by itself here, yet the overlap is still found and ended when the floor is
// moved by hand.
TEST(PhysicsWorldTriggers, AStaticTriggerReportsStaticColliders) {
    PhysicsTestContext t;
    const ColliderId floor = t.Floor(0);
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {0.3f, 0.3f, 0.3f});
    t.Step(4);
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, floor), 1);
    EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, floor), 3);
    // A static collider belongs to no body, so the event carries a null body id and a handler has
    // to allow for that.
    EXPECT_TRUE(t.events.triggers.front().otherBody.IsNull());
    t.world.SetColliderPose(floor, {{0, -3, 0}, {}});
    t.Step(2);
    EXPECT_EQ(t.events.Count(TriggerPhase::Leave, trigger, floor), 1);
    // One enter, three stays and one leave, with no other pair in the scene.
    EXPECT_EQ(t.events.triggers.size(), 5u);
}

TEST(PhysicsWorldTriggers, ATriggerOnAMovingKinematicBodyFindsWhatItPassesOver) {
    PhysicsTestContext t;
    t.Floor(0);
    const BodyId ball = t.Ball({1, 0.1f, 0});
    const auto [tube, trigger] = KinematicTube(t, {-1, 0.6f, 0});
    for (int i = 1; i <= 60; ++i) {
        // The target moves 3 / 60 = 0.05 a step from x = -1 to 2. The tube passes over the ball at
        // 1 and ends a full unit beyond it, so both the enter and the leave fall within the loop.
        t.world.MoveKinematic(tube, {{-1 + 3.0f * static_cast<float>(i) / 60, 0.6f, 0}, {}});
        t.Step();
    }
    ASSERT_EQ(t.events.Count(TriggerPhase::Enter, trigger, t.ColliderOf(ball)), 1);
    ASSERT_EQ(t.events.Count(TriggerPhase::Leave, trigger, t.ColliderOf(ball)), 1);
    for (const TriggerEvent& e : t.events.triggers) {
        EXPECT_EQ(e.other, t.ColliderOf(ball)) << "the trigger stays clear of the floor";
        EXPECT_EQ(e.triggerBody, tube);
        EXPECT_EQ(e.otherBody, ball);
    }
    EXPECT_NEAR(t.world.GetPose(ball).position.x, 1, 1e-3f) << "the trigger did not push";
}

// An answer about stays is asked for once and kept with the pair as long as staysVersion is
// unchanged. A listener that changes its answers must therefore change the version too, or pairs
// it was already asked about keep the old one.
TEST(PhysicsWorldTriggers, AnsweredStaysAreKeptWhileTheListenersVersionHolds) {
    PhysicsTestContext t(Weightless());
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {1, 1, 1});
    const ColliderId first =
        t.ColliderOf(FreeBody(t.world, ShapeDesc::Sphere(0.1f), {-0.3f, 0, 0}));
    t.events.staysVersion = 4;
    t.events.takesStays = [](std::uint64_t, std::uint64_t) { return false; };
    t.Step(3);
    EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, first), 0);

    // Answers turn, the version holds: the kept answer stands; a newcomer is asked afresh.
    t.events.takesStays = nullptr;
    const ColliderId second =
        t.ColliderOf(FreeBody(t.world, ShapeDesc::Sphere(0.1f), {0.3f, 0, 0}));
    // The newcomer spends one of the three steps on its enter and reports two stays, while the
    // first ball stays silent on its kept answer.
    t.Step(3);
    EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, first), 0);
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, second), 1);
    EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, second), 2);

    // The new version alone makes the world ask again: the overlap never ended, so stays begin at
    // once and the enter count stays at 1.
    t.events.staysVersion = 5;
    t.Step(2);
    EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, first), 2) << "asked again";
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, first), 1);
}

// Shapes teleported in and out of a trigger and onto a box, step by step in a shuffled order, so
// that manifolds go and new ones are made (Bullet reuses their memory) while others touch on:
// each is reported as the schedule says, whatever Bullet's manifolds did meanwhile.
TEST(PhysicsWorldTriggers, ShapesMovedInAndOutInAnyOrderAreReportedAsWhereTheyAre) {
    // The four places cover each mix of inside or outside the trigger and on or off the box, so a
    // move can change either one, both or neither.
    enum Place { Away, InTrigger, OnBox, InTriggerOnBox };
    PhysicsTestContext t(Weightless());
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {1, 0.5f, 1});
    ColliderDesc boxDesc;
    boxDesc.shape = ShapeDesc::Box({1, 0.5f, 1});
    boxDesc.pose.position = {0, -0.6f, 0};  // its top at -0.1, inside the trigger's bottom
    const ColliderId box = t.world.CreateCollider(boxDesc);
    constexpr int kShapes = 4;
    std::vector<BodyId> bodies;
    std::vector<ColliderId> shapes;
    for (int i = 0; i < kShapes; ++i) {
        // Spheres and hulls alternate, and all start near x = 20, outside both the trigger and the
        // box, which agrees with the Away they are recorded as below.
        bodies.push_back(FreeBody(t.world, i % 2 == 0 ? ShapeDesc::Sphere(0.1f) : CubeHull(0.08f),
                                  {20.0f + static_cast<float>(i), 0, 0}));
        shapes.push_back(t.ColliderOf(bodies.back()));
    }
    // Apart along x; on the box means against its side below the trigger, or on its top inside.
    auto pose = [](int shape, Place place) -> Vec3 {
        // Gives x = -0.6, -0.2, 0.2 and 0.6, far enough apart that the shapes never touch one
        // another.
        const float x = -0.6f + 0.4f * static_cast<float>(shape);
        const float half = shape % 2 == 0 ? 0.1f : 0.08f;
        switch (place) {
            case Away:
                return {x, 5, 0};
            case InTrigger:
                return {x, 0.2f, 0};
            case OnBox:
                // At y = -0.8 the shape's top stays below the trigger's bottom at -0.5. Its z
                // sinks it 0.002 into the box's side, so the two surely touch.
                return {x, -0.8f, 1 + half - 0.002f};
            case InTriggerOnBox:
                break;
        }
        // The same 0.002 of overlap, here with the box's top at -0.1: a sphere's centre ends up at
        // -0.002, well inside the trigger.
        return {x, -0.1f + half - 0.002f, 0};
    };
    // A fixed seed makes the schedule the same in every run, so a failure can be repeated.
    std::mt19937 random(3);
    std::vector<Place> at(kShapes, Away);
    std::vector<int> entersIn(kShapes, 0), leavesIn(kShapes, 0), staysIn(kShapes, 0);
    std::vector<int> contactEnters(kShapes, 0);
    std::vector<int> expectedEnters(kShapes, 0), expectedLeaves(kShapes, 0),
        expectedStays(kShapes, 0), expectedContacts(kShapes, 0);
    for (int step = 0; step < 120; ++step) {
        for (int i = 0; i < kShapes; ++i) {
            if (random() % 3 != 0) {
                continue;  // stays where it is, and keeps touching what it touches
            }
            // The draw may give the place the shape already has. It is then set there again, and
            // nothing new is expected of it.
            const Place next = static_cast<Place>(random() % 4);
            const bool wasIn = at[i] == InTrigger || at[i] == InTriggerOnBox;
            const bool isIn = next == InTrigger || next == InTriggerOnBox;
            expectedEnters[i] += !wasIn && isIn ? 1 : 0;
            expectedLeaves[i] += wasIn && !isIn ? 1 : 0;
            const bool wasOn = at[i] == OnBox || at[i] == InTriggerOnBox;
            const bool isOn = next == OnBox || next == InTriggerOnBox;
            // Going from the box's side to its top in one step is no new contact, since the pair
            // touches before and after.
            expectedContacts[i] += !wasOn && isOn ? 1 : 0;
            at[i] = next;
            t.world.SetPose(bodies[static_cast<std::size_t>(i)], {pose(i, next), {}});
        }
        for (int i = 0; i < kShapes; ++i) {
            // The solver pushes shapes out of the small overlap with the box. Without stopping
            // them they would drift away from the scheduled place over the steps in which they are
            // not moved.
            t.world.SetVelocity(bodies[static_cast<std::size_t>(i)], {});
            const bool isIn = at[i] == InTrigger || at[i] == InTriggerOnBox;
            // Counts every step spent inside, including the one that enters; the enters are taken
            // off again in the final check.
            expectedStays[i] += isIn ? 1 : 0;
        }
        t.events.Clear();
        t.Step();
        for (int i = 0; i < kShapes; ++i) {
            const ColliderId shape = shapes[static_cast<std::size_t>(i)];
            entersIn[i] += t.events.Count(TriggerPhase::Enter, trigger, shape);
            leavesIn[i] += t.events.Count(TriggerPhase::Leave, trigger, shape);
            staysIn[i] += t.events.Count(TriggerPhase::Stay, trigger, shape);
            for (const ContactEvent& e : t.events.contacts) {
                // The other shapes touch the same box, so both ids are compared, in either order.
                contactEnters[i] += (e.a == shape && e.b == box) || (e.a == box && e.b == shape);
            }
        }
    }
    for (int i = 0; i < kShapes; ++i) {
        SCOPED_TRACE("shape " + std::to_string(i));
        EXPECT_EQ(entersIn[i], expectedEnters[i]);
        EXPECT_EQ(leavesIn[i], expectedLeaves[i]);
        // An enter step reports the enter, not a stay.
        EXPECT_EQ(staysIn[i], expectedStays[i] - expectedEnters[i]);
        EXPECT_EQ(contactEnters[i], expectedContacts[i]);
    }
}

// Takes a touching ball through three layers: one that still meets its neighbours, one that passes
// them and back again. Only the second may end the overlap and only the third may begin a new one.
TEST(PhysicsWorldTriggers, ALayerChangeMidOverlapEndsItOnlyWhereTheLayersNoLongerMeet) {
    PhysicsTestContext t(Weightless());
    t.world.SetLayerCollision(0, 5, false);
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    ColliderDesc wallDesc;
    wallDesc.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
    // The wall's left face is at 0.598 - 0.5 = 0.098, so it overlaps the ball of radius 0.1 by
    // 0.002 and the contact is there from the start.
    wallDesc.pose.position = {0.598f, 0, 0};  // touching the ball's right side
    const ColliderId wall = t.world.CreateCollider(wallDesc);
    const BodyId body = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {});
    const ColliderId ball = t.ColliderOf(body);
    t.Step(2);
    ASSERT_EQ(t.events.contacts.size(), 1u);
    t.events.Clear();

    t.world.SetColliderLayer(ball, 3);  // still meets layer 0
    t.Step(2);
    EXPECT_EQ(Phases(t.events, trigger, ball),
              (std::vector<TriggerPhase>{TriggerPhase::Stay, TriggerPhase::Stay}));
    EXPECT_TRUE(t.events.contacts.empty()) << "the contact with the wall goes on";
    t.events.Clear();

    t.world.SetColliderLayer(ball, 5);  // passes layer 0
    t.Step(2);
    EXPECT_EQ(Phases(t.events, trigger, ball), (std::vector<TriggerPhase>{TriggerPhase::Leave}));
    t.world.SetColliderLayer(ball, 0);
    // The contact with the wall may have pushed the ball a little. Putting it back at rest
    // restores the first arrangement, so that the wall is met again.
    t.world.SetPose(body, {{}, {}});
    t.world.SetVelocity(body, {});
    t.Step(2);
    // The leave is still in the list from before, as nothing was cleared since the change to layer
    // 5.
    EXPECT_EQ(
        Phases(t.events, trigger, ball),
        (std::vector<TriggerPhase>{TriggerPhase::Leave, TriggerPhase::Enter, TriggerPhase::Stay}));
    ASSERT_EQ(t.events.contacts.size(), 1u) << "the wall is met again";
    EXPECT_TRUE((t.events.contacts[0].a == ball && t.events.contacts[0].b == wall) ||
                (t.events.contacts[0].a == wall && t.events.contacts[0].b == ball));
}

// A handler wants the speed of the impact, but by the time events are delivered the solver has
// already stopped or turned the bodies. The event must carry the difference from before that.
TEST(PhysicsWorldContacts, EnterCarriesTheBodiesVelocitiesBeforeTheContactWasResolved) {
    struct Case {
        const char* name;
        Vec3 movingVelocity;
        Vec3 otherVelocity;
        bool otherStatic;
    };
    const Case cases[] = {
        {"ball into resting ball", {5, 0, 0}, {}, false},
        {"head-on", {4, 0, 0}, {-4, 0, 0}, false},
        {"ball onto static box", {8, 0, 0}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsTestContext t(Weightless());
        const BodyId moving =
            FreeBody(t.world, ShapeDesc::Sphere(0.1f), {-0.5f, 0, 0}, c.movingVelocity);
        ColliderId other;
        BodyId otherBody;
        // A static box has no body, so otherBody stays null in this case and the event must show
        // one null body.
        if (c.otherStatic) {
            ColliderDesc wall;
            wall.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
            wall.pose.position = {0.6f, 0, 0};
            other = t.world.CreateCollider(wall);
        } else {
            otherBody = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {0.5f, 0, 0}, c.otherVelocity);
            other = t.ColliderOf(otherBody);
        }
        t.Step(30);
        ASSERT_EQ(t.events.contacts.size(), 1u) << "one enter, however long they touch";
        const ContactEvent& e = t.events.contacts.front();
        const ColliderId mover = t.ColliderOf(moving);
        ASSERT_TRUE((e.a == mover && e.b == other) || (e.a == other && e.b == mover));
        // The value is the velocity of a less that of b, and which ball becomes a is left open.
        // Head-on it is 8 along x if the mover is a, and -8 if it is b.
        const Vec3 expected =
            e.a == mover ? c.movingVelocity - c.otherVelocity : c.otherVelocity - c.movingVelocity;
        EXPECT_NEAR(e.relativeVelocity.x, expected.x, 1e-3f);
        EXPECT_NEAR(e.relativeVelocity.Length(), expected.Length(), 1e-3f);
        EXPECT_EQ(e.bodyA.IsNull() || e.bodyB.IsNull(), c.otherStatic);
        EXPECT_NEAR(std::abs(e.normal.x), 1, 1e-3f);
        // The mover comes from the left, so from b to a means towards -x when it is a and towards
        // +x when it is b.
        EXPECT_GT((e.a == mover ? -e.normal.x : e.normal.x), 0) << "normal points from b to a";
    }
}

// Sleep must not count as parting: waking a body whose contacts were at rest may not report them
// as new, or a handler would act on an impact that did not happen.
TEST(PhysicsWorldContacts, PairsThatFallAsleepAndWakeDoNotEnterAgain) {
    PhysicsTestContext t;
    t.Floor(0);
    const BodyId left = t.Ball({0, 0.1f, 0});
    const BodyId right = t.Ball({0.2f, 0.1f, 0});
    t.Step(240);
    ASSERT_TRUE(t.world.IsSleeping(left));
    ASSERT_TRUE(t.world.IsSleeping(right));
    ASSERT_EQ(t.events.contacts.size(), 3u) << "each ball on the floor, and the two balls";
    t.events.Clear();
    for (int round = 0; round < 3; ++round) {
        // Wakes left, right and left again, with two seconds after each for both to settle back to
        // sleep.
        t.world.WakeUp(round % 2 == 0 ? left : right);
        t.Step(120);
    }
    EXPECT_TRUE(t.world.IsSleeping(left));
    EXPECT_TRUE(t.events.contacts.empty()) << "the same pairs touch throughout";
}

TEST(PhysicsWorldContacts, AKinematicPusherReportsItsOwnVelocity) {
    PhysicsTestContext t(Weightless());
    const BodyId ball = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {0.5f, 0, 0});
    BodyDesc pusherDesc;
    pusherDesc.isKinematic = true;
    const BodyId pusher = t.world.CreateBody(pusherDesc);
    ColliderDesc box;
    box.shape = ShapeDesc::Box({0.1f, 0.1f, 0.1f});
    box.body = pusher;
    (void)t.world.CreateCollider(box);
    for (int i = 1; i <= 20; ++i) {
        // The body is driven by targets 0.05 apart, and the speed expected in the event is that
        // distance over a sixtieth of a second, 3. No velocity is set on it directly.
        t.world.MoveKinematic(pusher, {{3.0f * static_cast<float>(i) / 60, 0, 0}, {}});
        t.Step();
    }
    ASSERT_EQ(t.events.contacts.size(), 1u);
    const ContactEvent& e = t.events.contacts.front();
    // Only the length is compared, because the sign depends on which of the two is reported as a.
    EXPECT_NEAR(e.relativeVelocity.Length(), 3, 1e-2f);
    EXPECT_GT(t.world.GetVelocity(ball).x, 2.9f) << "the pusher pushed";
}

// Both balls enter in the same step, and the handler for the first destroys the second. An event
// already waiting for it must then not be delivered, as its ids would name something gone.
TEST(PhysicsWorldDelivery, AHandlerDestroyingAnotherColliderDropsItsUndeliveredEvents) {
    PhysicsTestContext t(Weightless());
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    const BodyId first = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {-0.2f, 0, 0});
    const BodyId second = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {0.2f, 0, 0});
    const ColliderId secondCollider = t.ColliderOf(second);
    t.events.onTrigger = [&](const TriggerEvent& e) {
        if (e.phase == TriggerPhase::Enter && e.other == t.ColliderOf(first)) {
            t.world.DestroyBody(second);
        }
    };
    t.Step(4);
    EXPECT_EQ(t.events.Mentions(secondCollider), 0) << "its enter was never delivered";
    // The first ball's own overlap is untouched by this: four steps give its enter and three
    // stays.
    EXPECT_EQ(t.events.Count(TriggerPhase::Stay, trigger, t.ColliderOf(first)), 3);
    EXPECT_FALSE(t.world.IsValid(secondCollider));
}

// Destroying the trigger while stays are being delivered drops the stays still waiting, but every
// overlap that was entered still gets its leave.
TEST(PhysicsWorldDelivery, AHandlerDestroyingTheTriggerEndsEachOverlapWithOneLeave) {
    PhysicsTestContext t(Weightless());
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    const ColliderId first =
        t.ColliderOf(FreeBody(t.world, ShapeDesc::Sphere(0.1f), {-0.2f, 0, 0}));
    const ColliderId second =
        t.ColliderOf(FreeBody(t.world, ShapeDesc::Sphere(0.1f), {0.2f, 0, 0}));
    t.events.onTrigger = [&](const TriggerEvent& e) {
        if (e.phase == TriggerPhase::Stay) {
            t.world.DestroyCollider(trigger);
        }
    };
    t.Step(4);
    const std::vector<TriggerPhase> firstPhases = {TriggerPhase::Enter, TriggerPhase::Stay,
                                                   TriggerPhase::Leave};
    const std::vector<TriggerPhase> secondPhases = {TriggerPhase::Enter, TriggerPhase::Leave};
    EXPECT_EQ(Phases(t.events, trigger, first), firstPhases);
    EXPECT_EQ(Phases(t.events, trigger, second), secondPhases) << "its stay was dropped";
    // Two enters, one stay and two leaves. The handler acts on a stay, so with the second stay
    // dropped it runs its DestroyCollider once.
    EXPECT_EQ(t.events.triggers.size(), 5u);
}

// The first enter switches the ball off and on, the second moves it out of the trigger. Off and on
// within one handler must still count as an end and a new beginning, not as an overlap that went
// on.
TEST(PhysicsWorldDelivery, AHandlerMayDisableReenableAndMoveColliders) {
    PhysicsTestContext t(Weightless());
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    const BodyId body = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {});
    const ColliderId ball = t.ColliderOf(body);
    int enters = 0;
    t.events.onTrigger = [&](const TriggerEvent& e) {
        if (e.phase != TriggerPhase::Enter) {
            return;
        }
        // Counting the enters keeps the handler from switching the ball off and on for ever, since
        // each time brings another enter.
        if (++enters == 1) {
            t.world.SetColliderEnabled(ball, false);
            t.world.SetColliderEnabled(ball, true);
        } else {
            t.world.SetPose(body, {{5, 0, 0}, {}});
        }
    };
    t.Step(4);
    const std::vector<TriggerPhase> expected = {TriggerPhase::Enter, TriggerPhase::Leave,
                                                TriggerPhase::Enter, TriggerPhase::Leave};
    EXPECT_EQ(Phases(t.events, trigger, ball), expected);
}

TEST(PhysicsWorldDelivery, AContactHandlerMayDestroyBothBodies) {
    PhysicsTestContext t(Weightless());
    const BodyId a = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {-0.3f, 0, 0}, {5, 0, 0});
    const BodyId b = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {0.3f, 0, 0}, {-5, 0, 0});
    // At 5 / 60 a step the other two are 0.05 either side of the centre after three steps. There
    // they overlap each other and are also 0.196 from this ball, just under the 0.2 at which it
    // touches them, so all contacts fall due together.
    const BodyId c = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {0, 0.19f, 0});
    t.events.onContact = [&](const ContactEvent& e) {
        // The handler destroys whatever the event names. That the third ball is valid at the end
        // shows the contact delivered was the one between the two moving balls.
        t.world.DestroyBody(e.bodyA);
        t.world.DestroyBody(e.bodyB);
    };
    t.Step(20);
    EXPECT_EQ(t.events.contacts.size(), 1u) << "the third ball's contact was dropped with them";
    EXPECT_FALSE(t.world.IsValid(a));
    EXPECT_FALSE(t.world.IsValid(b));
    EXPECT_TRUE(t.world.IsValid(c));
    EXPECT_EQ(t.world.ColliderCount(), 1u);
}

// A collider id is a slot index with a generation. A ball created in the slot just freed must
// begin with its own enter, while the old id still receives its leave.
TEST(PhysicsWorldDelivery, ASlotReusedInsideAHandlerStartsAfresh) {
    PhysicsTestContext t(Weightless());
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    const BodyId doomed = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {});
    const ColliderId doomedCollider = t.ColliderOf(doomed);
    BodyId replacement;
    t.events.onTrigger = [&](const TriggerEvent& e) {
        // The condition names the old collider, so stays of the replacement do not set this off
        // again.
        if (e.phase == TriggerPhase::Stay && e.other == doomedCollider) {
            t.world.DestroyBody(doomed);
            replacement = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {});
        }
    };
    t.Step(4);
    ASSERT_TRUE(t.world.IsValid(replacement));
    const ColliderId fresh = t.ColliderOf(replacement);
    // The same index proves that the slot was really reused, and the differing generation is what
    // tells the old id from the new one.
    EXPECT_EQ(fresh.index, doomedCollider.index);
    EXPECT_NE(fresh.generation, doomedCollider.generation);
    const std::vector<TriggerPhase> old = {TriggerPhase::Enter, TriggerPhase::Stay,
                                           TriggerPhase::Leave};
    EXPECT_EQ(Phases(t.events, trigger, doomedCollider), old);
    const std::vector<TriggerPhase> young = {TriggerPhase::Enter, TriggerPhase::Stay};
    EXPECT_EQ(Phases(t.events, trigger, fresh), young);
}

TEST(PhysicsWorldDelivery, SteppingFromAHandlerIsRefused) {
    PhysicsTestContext t(Weightless());
    t.BoxTrigger({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    FreeBody(t.world, ShapeDesc::Sphere(0.1f), {});
    bool refused = false;
    t.events.onTrigger = [&](const TriggerEvent&) {
        try {
            // The exception is caught inside the handler, so it does not pass through the world's
            // delivery and the step in progress can finish.
            t.world.Step(nullptr);
        } catch (const std::logic_error&) {
            refused = true;
        }
    };
    t.Step();
    EXPECT_TRUE(refused);
    t.events.onTrigger = nullptr;
    t.Step();
    // The last event is a stay, so the overlap from the first step survived the refused call.
    EXPECT_EQ(t.events.triggers.back().phase, TriggerPhase::Stay) << "the world carries on";
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Split into Bullet substeps, a step still reports as one: a ball dropped on the floor enters
// once and sleeps there, a ball flying through a trigger enters, stays each step and leaves
// once, and a kinematic trigger moved to a target over the ball finds it without pushing it.
TEST(PhysicsWorldSubsteps, AStepOfSeveralSubstepsReportsAsOne) {
    // The same scene and the same expected numbers serve all three settings, so nothing a listener
    // sees may depend on the number of substeps.
    for (const int substeps : {1, 2, 4}) {
        SCOPED_TRACE(std::to_string(substeps) + " substeps");
        PhysicsSettings settings = BeadSettings();
        settings.substeps = substeps;
        PhysicsTestContext t(settings);
        const ColliderId floor = t.Floor(0);
        const BodyId dropped = t.Ball({-2, 0.6f, 0});
        // Without gravity it keeps its height of 1.5 and passes through the middle of the gate,
        // which lies at the same height and z.
        const BodyId flying = FreeBody(t.world, ShapeDesc::Sphere(0.1f), {-1, 1.5f, 2}, {3, 0, 0});
        const ColliderId gate = t.BoxTrigger({0, 1.5f, 2}, {0.25f, 0.25f, 0.25f});
        const auto [tube, tubeTrigger] = KinematicTube(t, {1, 0.6f, -2});
        const BodyId resting = t.Ball({2.5f, 0.1f, -2});
        for (int i = 1; i <= 240; ++i) {
            // The tube gets one target per step, not per substep. It travels from x = 1 to 4 over
            // the ball at 2.5 and then stays there, clear of it.
            if (i <= 60) {
                t.world.MoveKinematic(tube,
                                      {{1 + 3.0f * static_cast<float>(i) / 60, 0.6f, -2}, {}});
            }
            t.Step();
        }
        int droppedEnters = 0;
        for (const ContactEvent& e : t.events.contacts) {
            // The resting ball meets the floor as well, so only contacts naming both the floor and
            // the dropped ball are counted.
            droppedEnters += (e.a == floor || e.b == floor) &&
                                     (e.a == t.ColliderOf(dropped) || e.b == t.ColliderOf(dropped))
                                 ? 1
                                 : 0;
        }
        EXPECT_EQ(droppedEnters, 1) << "the dropped ball meets the floor once";
        EXPECT_TRUE(t.world.IsSleeping(dropped));
        EXPECT_NEAR(t.world.GetPose(dropped).position.y, 0.1f, 0.01f) << "on the floor";
        EXPECT_NEAR(t.world.GetPose(flying).position.x, -1 + 3.0f * 240 / 60, 1e-3f)
            << "four seconds of flight, however a step is split";
        ExpectEnterStaysLeave(Phases(t.events, gate, t.ColliderOf(flying)));
        EXPECT_EQ(t.events.Count(TriggerPhase::Enter, tubeTrigger, t.ColliderOf(resting)), 1);
        EXPECT_EQ(t.events.Count(TriggerPhase::Leave, tubeTrigger, t.ColliderOf(resting)), 1);
        EXPECT_NEAR(t.world.GetPose(resting).position.x, 2.5f, 1e-3f) << "the trigger did not push";
    }
}

}  // namespace
}  // namespace engine::test
