/*
 * Steps small scenes and compares heights, speeds, sleep and recorded events with values worked
 * out from the sizes, to pin down how colliders hold, release and report bodies. Each test builds
 * its own PhysicsTestContext, so no state passes between tests. A body is created before its
 * colliders, because the collider description carries the body's id; without a body the collider
 * is static. Sixty steps make a second and the usual pull is 100 units per second squared, so half
 * a second of free fall covers over 12 units, and loose bounds such as -1 tell falling from
 * resting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "physics/PhysicsTestContext.h"

namespace engine::test {
namespace {

// Gives the height of the body's origin. For a ball with a centred collider that equals its radius
// when it rests on a floor whose top is at 0.
float Height(const PhysicsTestContext& t, BodyId body) {
    return t.world.GetPose(body).position.y;
}

// Both balls start exactly at rest height, so the only thing that separates them is whether their
// layer meets the floor's layer 3.
TEST(PhysicsWorldLayers, TheMatrixDecidesWhichLayersMeetBothWaysAndAtOnce) {
    PhysicsTestContext t;
    t.Floor(0, {5, 0.5f, 10}, 3);
    const BodyId blocked = t.Ball({0, 0.1f, 0}, 0.1f, {}, 0);
    const BodyId passes = t.Ball({1, 0.1f, 0}, 0.1f, {}, 9);
    // The pair is set as (9, 3) and asked about as (3, 9) below, which proves that the order of
    // the two layers does not matter.
    t.world.SetLayerCollision(9, 3, false);
    EXPECT_FALSE(t.world.LayersCollide(3, 9));
    EXPECT_TRUE(t.world.LayersCollide(0, 3));
    t.Step(30);
    EXPECT_NEAR(Height(t, blocked), 0.1f, 0.01f);
    EXPECT_LT(Height(t, passes), -1) << "layer 9 passes layer 3";

    // Moving a resting ball onto the passing layer drops it through; turning the pair back on
    // stops the next ball.
    t.world.SetColliderLayer(t.ColliderOf(blocked), 9);
    t.Step(30);
    EXPECT_LT(Height(t, blocked), -1);
    t.world.SetLayerCollision(3, 9, true);
    // A new ball is needed because the two earlier ones are already below the floor, where
    // switching the pair back on cannot stop them.
    const BodyId stopped = t.Ball({2, 0.1f, 0}, 0.1f, {}, 9);
    t.Step(30);
    EXPECT_NEAR(Height(t, stopped), 0.1f, 0.01f);
}

// Both balls lie wholly inside the trigger, so the missing enter for the second can only come from
// layers 4 and 9 not meeting.
TEST(PhysicsWorldLayers, TriggersAndQueriesFollowLayersToo) {
    PhysicsTestContext t;
    const ColliderId trigger = t.BoxTrigger({0, 0, 0}, {1, 1, 1});
    t.world.SetColliderLayer(trigger, 4);
    t.world.SetLayerCollision(4, 9, false);
    const BodyId seen = t.Ball({0, 0, 0}, 0.1f, {}, 0);
    const BodyId unseen = t.Ball({0.5f, 0, 0}, 0.1f, {}, 9);
    t.Step();
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, t.ColliderOf(seen)), 1);
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, t.ColliderOf(unseen)), 0);
    std::vector<ColliderId> hits;
    // The query sphere's centre is 0.25 from each ball, so it reaches both. The mask has only bit
    // 9 set, which leaves the ball on layer 9 as the single hit.
    EXPECT_EQ(t.world.OverlapSphere({0.25f, 0, 0}, 0.5f, hits, 1u << 9), 1u);
    EXPECT_EQ(hits.front(), t.ColliderOf(unseen));
}

TEST(PhysicsWorldLayers, AStaticColliderChangingLayerUnderARestingBallLetsGoAndMeetsItAgain) {
    // The collider's own object takes the new layer in place: what it no longer meets is let go
    // at once, what it meets again is found again although nothing moved.
    PhysicsTestContext t;
    // Switched off before anything exists, so that later moving the trigger or the floor to layer
    // 7 is by itself what parts it from the ball.
    t.world.SetLayerCollision(0, 7, false);
    const ColliderId floor = t.Floor(0);
    const ColliderId trigger = t.BoxTrigger({0, 0.1f, 0}, {0.3f, 0.3f, 0.3f});
    const BodyId ball = t.Ball({0, 0.1f, 0});
    t.Step(120);
    ASSERT_TRUE(t.world.IsSleeping(ball)) << "the ball rests on the floor inside the trigger";
    ASSERT_EQ(t.events.Count(TriggerPhase::Enter, trigger, t.ColliderOf(ball)), 1);

    // The ball is asleep and nothing moves here, so the leave has to come from the layer change
    // alone.
    t.world.SetColliderLayer(trigger, 7);
    t.Step();
    EXPECT_EQ(t.events.Count(TriggerPhase::Leave, trigger, t.ColliderOf(ball)), 1);
    t.world.SetColliderLayer(trigger, 0);
    t.Step();
    // Events are not cleared in this test, so the count runs on from the first enter: a second
    // enter makes 2.
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, t.ColliderOf(ball)), 2);

    // The trigger is back on layer 0 by now; only the floor changes, and the sleeping ball has to
    // wake in order to fall.
    t.world.SetColliderLayer(floor, 7);
    t.Step(30);
    EXPECT_LT(t.world.GetPose(ball).position.y, -1) << "the floor no longer holds the ball";
}

// The height at rest shows the radius in use: 0.1 times the largest scale component 2 gives 0.2,
// and after the change 0.1 times 3 gives 0.3.
TEST(PhysicsWorldColliders, ScaleSizesTheShapeAndChangingItRebuildsIt) {
    PhysicsTestContext t;
    t.Floor(0);
    BodyDesc desc;
    desc.pose.position = {0, 0.2f, 0};
    const BodyId ball = t.world.CreateBody(desc);
    ColliderDesc sphere;
    sphere.shape = ShapeDesc::Sphere(0.1f);
    sphere.body = ball;
    sphere.scale = {2, 1, 0.5f};  // a sphere takes the largest component
    const ColliderId collider = t.world.CreateCollider(sphere);
    t.Step(60);
    EXPECT_NEAR(Height(t, ball), 0.2f, 0.01f);
    // The ball already rests at 0.2, so the new radius of 0.3 puts it 0.1 deep into the floor. It
    // must be pushed up by that much within the next second.
    t.world.SetColliderScale(collider, {3, 3, 3});
    t.Step(60);
    EXPECT_NEAR(Height(t, ball), 0.3f, 0.01f) << "pushed up by its bigger self";
    EXPECT_EQ(t.world.GetColliderScale(collider), Vec3(3, 3, 3));
}

// Two spheres on one body, 0.6 apart, must keep separate identities in trigger events, contact
// events and layer checks.
TEST(PhysicsWorldColliders, EachColliderOfABodyIsReportedAsItself) {
    PhysicsTestContext t;
    const ColliderId floor = t.Floor(0);
    BodyDesc desc;
    desc.pose.position = {0, 0.1f, 0};
    const BodyId dumbbell = t.world.CreateBody(desc);
    // One description serves both ends: it is changed between the two calls, so the left end keeps
    // the default layer and only the right one gets layer 2.
    ColliderDesc end;
    end.shape = ShapeDesc::Sphere(0.1f);
    end.body = dumbbell;
    end.pose.position = {-0.3f, 0, 0};
    const ColliderId left = t.world.CreateCollider(end);
    end.pose.position = {0.3f, 0, 0};
    end.layer = 2;
    const ColliderId right = t.world.CreateCollider(end);
    // The trigger spans x from 0.25 to 0.55. The right sphere covers 0.2 to 0.4 and overlaps it;
    // the left one covers -0.4 to -0.2 and does not.
    const ColliderId trigger = t.BoxTrigger({0.4f, 0.1f, 0}, {0.15f, 0.3f, 0.3f});
    t.Step(20);
    EXPECT_NEAR(Height(t, dumbbell), 0.1f, 0.01f) << "both ends rest on the floor";
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, right), 1);
    EXPECT_EQ(t.events.Count(TriggerPhase::Enter, trigger, left), 0);
    int leftContacts = 0;
    int rightContacts = 0;
    for (const ContactEvent& e : t.events.contacts) {
        EXPECT_TRUE(e.a == floor || e.b == floor);
        EXPECT_TRUE(e.bodyA == dumbbell || e.bodyB == dumbbell);
        // The listener may get a pair in either order, so both sides of the event are compared.
        leftContacts += e.a == left || e.b == left ? 1 : 0;
        rightContacts += e.a == right || e.b == right ? 1 : 0;
    }
    EXPECT_EQ(leftContacts, 1);
    EXPECT_EQ(rightContacts, 1);

    // The floor's layer stops meeting the right end only: it sinks, the left end holds.
    t.world.SetLayerCollision(0, 2, false);
    t.Step(30);
    // 0.05 is half the resting height of 0.1: an end below it has sunk into the floor, an end
    // above it is still held up.
    EXPECT_LT(t.world.GetColliderWorldPose(right).position.y, 0.05f);
    EXPECT_GT(t.world.GetColliderWorldPose(left).position.y, 0.05f);

    // Removing one end must leave the body with its other collider still listed and still
    // colliding.
    t.world.DestroyCollider(right);
    EXPECT_EQ(t.world.GetColliders(dumbbell), std::vector<ColliderId>{left});
    t.Step(60);
    EXPECT_GT(t.world.GetColliderWorldPose(left).position.y, 0.05f) << "the left end still holds";
}

// Ten steps without a collider are a sixth of a second, in which the ball falls about 1.4 units,
// well past the -0.5 asked for.
TEST(PhysicsWorldColliders, ADisabledColliderLetsItsBodyFallThrough) {
    PhysicsTestContext t;
    t.Floor(0);
    const BodyId ball = t.Ball({0, 0.1f, 0});
    t.Step(10);
    t.world.SetColliderEnabled(t.ColliderOf(ball), false);
    t.Step(10);
    EXPECT_LT(Height(t, ball), -0.5f);
}

TEST(PhysicsWorldColliders, MovingAStaticColliderWakesWhatRestsOnIt) {
    PhysicsTestContext t;
    const ColliderId floor = t.Floor(0, {1, 0.5f, 1});
    const BodyId ball = t.Ball({0, 0.1f, 0});
    t.Step(180);
    ASSERT_TRUE(t.world.IsSleeping(ball));
    // The floor is 0.5 thick on either side of its centre, so a centre at -1.5 puts its top at -1
    // and the ball of radius 0.1 comes to rest at -0.9.
    t.world.SetColliderPose(floor, {{0, -1.5f, 0}, {}});
    t.Step(30);
    EXPECT_NEAR(Height(t, ball), -0.9f, 0.01f) << "fell onto the lowered floor";
}

// The leg cylinders are 0.2 high and centred 0.05 below the origin, so they end 0.15 below it, and
// that is the height of the origin when standing. Resting on the table top alone would put the
// origin at -0.05 instead.
TEST(PhysicsWorldColliders, ACompoundColliderRestsOnAllItsParts) {
    PhysicsTestContext t;
    t.Floor(0);
    BodyDesc desc;
    desc.pose.position = {0, 0.3f, 0};
    const BodyId table = t.world.CreateBody(desc);
    std::vector<CompoundPart> parts;
    parts.push_back({ShapeDesc::Box({0.3f, 0.05f, 0.3f}), {{0, 0.1f, 0}, {}}});
    for (float x : {-0.25f, 0.25f}) {
        for (float z : {-0.25f, 0.25f}) {
            parts.push_back({ShapeDesc::Cylinder(0.04f, 0.2f), {{x, -0.05f, z}, {}}});
        }
    }
    ColliderDesc collider;
    collider.shape = ShapeDesc::Compound(std::move(parts));
    collider.body = table;
    (void)t.world.CreateCollider(collider);
    t.Step(120);
    EXPECT_NEAR(Height(t, table), 0.15f, 0.01f) << "standing on its legs";
    // A leg that did not collide would let the table tip, so the rotation must stay close to none.
    EXPECT_LT(Angle(t.world.GetPose(table).rotation, Quat{}), 1.0f);
}

TEST(PhysicsWorldColliders, ABallRollsOverATriangleMeshFloorWithoutBumping) {
    PhysicsTestContext t;
    // A flat 20 x 20 grid of 0.1 squares: many inner edges in the ball's way.
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    constexpr int kCells = 20;
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            vertices.push_back(
                {-1 + 0.1f * static_cast<float>(x), 0, -1 + 0.1f * static_cast<float>(z)});
        }
    }
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            // Vertices lie in rows of 21, one more than the cells. For the first cell i is 0 and
            // row is 21, giving triangles 0, 21, 1 and 1, 21, 22, both wound so that their normals
            // point up.
            const auto i = static_cast<std::uint32_t>(z * (kCells + 1) + x);
            const auto row = static_cast<std::uint32_t>(kCells + 1);
            indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    }
    ColliderDesc floor;
    floor.shape = ShapeDesc::TriangleMesh(std::move(vertices), std::move(indices));
    (void)t.world.CreateCollider(floor);
    BodyDesc desc;
    desc.pose.position = {-0.8f, 0.1f, -0.05f};
    desc.velocity = {2, 0, 0.7f};
    // The spin is the speed divided by the radius, 7 about x and -20 about z, so the point
    // touching the floor stands still. Otherwise friction would change the motion and blur the
    // test for bumps.
    desc.angularVelocity = {0.7f / 0.1f, 0, -2 / 0.1f};  // already rolling
    desc.angularDrag = 0;
    const BodyId ball = t.world.CreateBody(desc);
    ColliderDesc sphere;
    sphere.shape = ShapeDesc::Sphere(0.1f);
    sphere.body = ball;
    (void)t.world.CreateCollider(sphere);
    // The extremes start on the wrong side of any expected height, so the first step replaces
    // both.
    float lowest = 1;
    float highest = 0;
    float fastestUp = 0;
    // Forty steps at 2 units per second carry the ball about 1.3 units along x, across some
    // thirteen cells, and it stays on the mesh.
    for (int i = 0; i < 40; ++i) {
        t.Step();
        lowest = std::min(lowest, Height(t, ball));
        highest = std::max(highest, Height(t, ball));
        fastestUp = std::max(fastestUp, t.world.GetVelocity(ball).y);
    }
    EXPECT_GT(t.world.GetPose(ball).position.x, 0.3f) << "it rolled across";
    EXPECT_GT(lowest, 0.09f);
    EXPECT_LT(highest, 0.11f);
    EXPECT_LT(fastestUp, 0.1f) << "no kick upwards from an inner edge";
}

TEST(PhysicsWorldColliders, WithFreshSphereContactsRolledBeadsSlowDownAndASpreadOfThemSleeps) {
    PhysicsSettings settings = BeadSettings();
    settings.freshSphereContacts = true;
    PhysicsTestContext t(settings);
    t.Floor(0, {3, 0.5f, 3});
    // The game's bead: drag 0.5, angular drag 2, friction 0.4, bounciness 0.1, a little rolling
    // friction; one rolled fast across the floor and a spread of others rolled gently.
    auto bead = [&](Vec3 position, Vec3 velocity) {
        BodyDesc desc;
        desc.pose.position = position;
        desc.velocity = velocity;
        desc.mass = 0.01f;
        desc.drag = 0.5f;
        desc.angularDrag = 2;
        const BodyId body = t.world.CreateBody(desc);
        ColliderDesc sphere;
        sphere.body = body;
        sphere.shape = ShapeDesc::Sphere(0.1f);
        sphere.material = {0.4f, 0.1f, 0.002f, 0};
        (void)t.world.CreateCollider(sphere);
        return body;
    };
    // Rolled along z = -2.5, while the nearest row of the others starts at -1.5 and moves away
    // from it, so nothing disturbs its slowing down.
    const BodyId rolled = bead({-2.5f, 0.1f, -2.5f}, {3, 0, 0});
    for (int i = 0; i < 60; ++i) {
        const float x = -2 + 0.45f * static_cast<float>(i % 10);
        const float z = -1.5f + 0.5f * static_cast<float>(i / 10);
        (void)bead({x, 0.1f, z}, {0.5f * static_cast<float>(i % 3) - 0.5f, 0, 0.3f});
    }
    // Starts at the launch speed. It is updated in every step, but the comparison only begins
    // after step 10, once the start has settled.
    float lastSpeed = 3;
    for (int step = 1; step <= 240; ++step) {
        t.Step();
        const float speed = t.world.GetVelocity(rolled).Length();
        if (step > 10) {
            ASSERT_LE(speed, lastSpeed + 1e-3f) << "step " << step << ": slowing, not rolling on";
        }
        lastSpeed = speed;
    }
    EXPECT_LT(lastSpeed, 0.01f);
    // These 120 steps on top of the 240 above make the six seconds named in the message.
    t.Step(120);
    EXPECT_EQ(t.world.AwakeBodyCount(), 0u) << "the whole spread asleep within six seconds";
}

// Throws a ball at a face, an edge or a corner of a box and measures the gap between its centre
// and the box, which must equal the radius of 0.1 each time.
TEST(PhysicsWorldColliders, ASphereStopsWithItsSurfaceOnABoxsWhereverItMeetsIt) {
    struct Case {
        const char* name;
        Vec3 start;
        Vec3 velocity;
        float boxTurn;  // degrees about y
        bool boxOnABody;
    };
    // The edge and corner throws aim straight at their target: from (0.8, 0.5) the edge at (0.5,
    // 0.2) is 0.3 away on both axes, matching the equal speeds. Off line, the ball would glance
    // off and not stop.
    const Case cases[] = {
        {"onto the top", {0.2f, 1, 0.1f}, {0, -3, 0}, 0, false},
        {"into a side", {-1, 0, 0.3f}, {3, 0, 0}, 0, false},
        {"onto a turned top", {0.1f, 1, 0.2f}, {0, -3, 0}, 30, false},
        {"into a turned side", {0, 0, -1}, {0, 0, 3}, 30, false},
        {"onto an edge", {0.8f, 0.5f, 0}, {-3, -3, 0}, 0, false},
        {"onto a corner", {0.8f, 0.5f, 0.8f}, {-3, -3, -3}, 0, false},
        {"onto a box on a body", {0.2f, 1, 0.1f}, {0, -3, 0}, 0, true},
    };
    const Vec3 half{0.5f, 0.2f, 0.5f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsSettings settings = BeadSettings();
        // Without gravity the ball flies straight and has nothing to pull it along or off the
        // surface after it stops.
        settings.gravity = {};
        PhysicsTestContext t(settings);
        // The throw turns with the box.
        const Quat turn = Quat::AngleAxis(c.boxTurn, {0, 1, 0});
        ColliderDesc box;
        box.shape = ShapeDesc::Box(half);
        box.pose.rotation = turn;
        if (c.boxOnABody) {
            // A kinematic body: the box becomes body 0 of the pair rather than a static object.
            BodyDesc holder;
            holder.isKinematic = true;
            box.body = t.world.CreateBody(holder);
        }
        (void)t.world.CreateCollider(box);
        BodyDesc desc;
        desc.pose.position = turn * c.start;
        desc.velocity = turn * c.velocity;
        const BodyId ball = t.world.CreateBody(desc);
        ColliderDesc sphere;
        sphere.body = ball;
        sphere.shape = ShapeDesc::Sphere(0.1f);
        sphere.material.friction = 0;
        (void)t.world.CreateCollider(sphere);
        t.Step(40);
        // Distance from the centre to the box, worked out in the box's frame.
        const Vec3 local = turn.Inverse() * t.world.GetPose(ball).position;
        // On each axis only the part beyond the box counts. A ball on the top at y = 0.3 gives (0,
        // 0.1, 0), so the length is the distance to the face; at an edge or corner two or three
        // parts combine.
        const Vec3 outside{std::max(0.0f, std::abs(local.x) - half.x),
                           std::max(0.0f, std::abs(local.y) - half.y),
                           std::max(0.0f, std::abs(local.z) - half.z)};
        // Off an edge or a corner the solver's push out of the overlap sends it back a little.
        EXPECT_NEAR(outside.Length(), 0.1f, 0.02f) << "resting on the surface";
        EXPECT_LT(t.world.GetVelocity(ball).Length(), 0.05f) << "stopped";
        EXPECT_EQ(t.events.contacts.size(), 1u);
    }
}

// Runs each shape both set down and dropped, and expects the same height and sleep from either
// start.
TEST(PhysicsWorldColliders, CapsulesCylindersAndHullsRestOnABoxFloorAtTheirOwnHeight) {
    std::vector<Vec3> cube;
    for (float x : {-0.1f, 0.1f}) {
        for (float y : {-0.1f, 0.1f}) {
            for (float z : {-0.1f, 0.1f}) {
                cube.push_back({x, y, z});
            }
        }
    }
    struct Case {
        const char* name;
        ShapeDesc shape;
        Vec3 scale;
        // Worked out from the shape: half of 0.4 for the standing capsule, the radius when lying,
        // and 0.5 times the scale 0.2 for the scaled cylinder. The hull adds 0.004 of margin to
        // its half size of 0.1.
        float height;  // of the centre at rest
    };
    // A hull's margin lies outside its points.
    const Case cases[] = {
        {"capsule standing", ShapeDesc::Capsule(0.1f, 0.4f), {1, 1, 1}, 0.2f},
        {"capsule lying", ShapeDesc::Capsule(0.1f, 0.4f, 0), {1, 1, 1}, 0.1f},
        {"cylinder standing", ShapeDesc::Cylinder(0.1f, 0.2f), {1, 1, 1}, 0.1f},
        {"cylinder lying", ShapeDesc::Cylinder(0.1f, 0.4f, 0), {1, 1, 1}, 0.1f},
        {"scaled cylinder", ShapeDesc::Cylinder(0.5f, 1), {0.2f, 0.2f, 0.2f}, 0.1f},
        {"cube hull", ShapeDesc::ConvexHull(cube), {1, 1, 1}, 0.104f},
    };
    for (const Case& c : cases) {
        for (const bool dropped : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dropped ? ", dropped" : ", set down"));
            PhysicsTestContext t;
            t.Floor(0);
            // Dropped from 0.3 it arrives at 7.7 units per second, more than its own size a
            // step: it takes continuous collision, as a fast small body should.
            BodyDesc desc;
            desc.pose.position = {0, c.height + (dropped ? 0.3f : 0.002f), 0};
            desc.mass = 0.01f;
            desc.drag = 0.5f;
            desc.angularDrag = 2;
            desc.continuousCollision = dropped;
            const BodyId body = t.world.CreateBody(desc);
            ColliderDesc collider;
            collider.body = body;
            collider.shape = c.shape;
            collider.scale = c.scale;
            collider.material = {0.4f, 0.1f, 0.002f, 0};
            (void)t.world.CreateCollider(collider);
            // Ten seconds, enough for a dropped shape to stop bouncing and rolling and to fall
            // asleep.
            t.Step(600);
            EXPECT_NEAR(t.world.GetPose(body).position.y, c.height, 0.005f);
            EXPECT_TRUE(t.world.IsSleeping(body));
        }
    }
}

}  // namespace
}  // namespace engine::test
