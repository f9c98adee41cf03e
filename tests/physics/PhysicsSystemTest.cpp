/*
 * Drives a whole runtime frame by frame and checks that its physics agrees with the scene: bodies
 * fall, rest and follow their parents, and components hear trigger and contact calls. The fixture
 * opens a scene load before each test, so objects are built with plain field writes, and the first
 * run of frames closes that load. What a test does afterwards therefore acts on a live scene, and
 * it takes further frames before the results are read from transforms or from logging components.
 * The parameterised part at the end builds one fixed rig, applies a change of placement twice, and
 * compares body and collider poses in the physics world with the transforms.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/components/Collider.h"
#include "platform/components/Physics.h"
#include "platform/components/PhysicsSystem.h"
#include "platform/components/Rigidbody.h"
#include "platform/runtime/Runtime.h"

namespace engine {
namespace {

// Counts the trigger calls its object receives, by the other collider's object name.
struct TriggerLog : ComponentOf<TriggerLog> {
    static constexpr std::string_view kClassName = "TriggerLog";
    std::vector<std::string> calls;
    // Stays are counted apart from the logged calls, so that a test can compare the log exactly
    // however many frames the overlap lasts.
    int stays = 0;
    void OnTriggerEnter(Collider& other) override {
        // The name is copied into the log during the call, so an entry can still be read after the
        // other object has been destroyed.
        calls.push_back("enter " + other.GetObject().name);
    }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override {
        calls.push_back("exit " + other.GetObject().name);
    }
    void OnCollisionEnter(const Collision& c) override {
        calls.push_back("contact " + c.other->GetObject().name);
        // Each contact overwrites the speed, so a test reads that of the latest contact, while the
        // list keeps all of them in order.
        lastSpeed = c.relativeVelocity.Length();
    }
    float lastSpeed = 0;
};

// Records the trigger calls its class defines; the others stay Component's.
struct StayCounter : ComponentOf<StayCounter> {
    static constexpr std::string_view kClassName = "StayCounter";
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};
// Derives from Component directly and has no class name of its own; it only serves as the middle
// class that a ComponentOf type can name as its base.
struct ExitLogBase : Component {
    std::vector<std::string> calls;
    void OnTriggerExit(Collider& other) override {
        calls.push_back("exit " + other.GetObject().name);
    }
};
// Takes its exit call from a base class between it and Component.
struct InheritedExitLog : ComponentOf<InheritedExitLog, ExitLogBase> {
    static constexpr std::string_view kClassName = "InheritedExitLog";
};

// Each test gets a fresh fixture and with it a new runtime and scene, so objects, layer rules and
// logs do not carry over from one test to the next.
class PhysicsSystemTest : public ::testing::Test {
protected:
    // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0 and its underside
    // at y = -1. The heights the tests expect rest on this.
    Object* Floor() {
        Object* floor = scene().CreateObject("Floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
        return floor;
    }
    // The position is set after the parent is given and is a world position, so a parent does not
    // shift it. With a radius of 0.1 the ball rests on the floor with its centre at y = 0.1.
    Object* Ball(const char* name, Vec3 at, Object* parent = nullptr) {
        Object* o = scene().CreateObject(name, parent);
        o->GetTransform().SetPosition(at);
        o->AddComponent<Rigidbody>();
        o->AddComponent<SphereCollider>()->radius = 0.1f;
        return o;
    }
    // Objects are built as the scene file builds them: fields set before the engine calls.
    void SetUp() override { scene().BeginLoad(); }
    // Runs n frames of a sixtieth of a second. The first call also ends the load that SetUp began;
    // later calls find no load open and only run frames, so a test can alternate changes and
    // frames freely.
    void Frames(int n) {
        if (scene().Loading())
            scene().EndLoad();
        for (int i = 0; i < n; ++i)
            rt.Frame(1.0f / 60.0f);
    }
    Scene& scene() { return rt.GetScene(); }
    Runtime rt{RuntimeSettings{}};
};

TEST_F(PhysicsSystemTest, ABodyFallsAndComesToRestOnTheFloor) {
    Floor();
    Object* ball = Ball("Ball", {0, 2, 0});
    // Three seconds are enough both for the drop from y = 2 and for the body to fall asleep
    // afterwards, which the last check needs.
    Frames(180);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.1f, 0.02f);
    EXPECT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(PhysicsSystemTest, AFreeBodyUnderAMovingParentIsCarriedAlong) {
    Floor();
    Object* tube = scene().CreateObject("Tube");
    Object* ball = Ball("Ball", {0, 0.1f, 0}, tube);
    Frames(90);  // settle and sleep
    // The parent moves 30 times by 0.05, which makes the 1.5 expected below. A frame runs after
    // every move, so the sleeping body has to be carried in many small shifts, not in one jump.
    for (int i = 0; i < 30; ++i) {
        tube->GetTransform().Translate({0.05f, 0, 0});
        Frames(1);
    }
    EXPECT_NEAR(ball->GetTransform().Position().x, 1.5f, 0.1f)
        << "moved with its parent, not left where it slept";
}

TEST_F(PhysicsSystemTest, TriggersReportEnterStayAndLeaveToBothSides) {
    Floor();
    Object* zone = scene().CreateObject("Zone");
    zone->GetTransform().SetPosition({0, 0.5f, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    auto* zoneLog = zone->AddComponent<TriggerLog>();
    Object* ball = Ball("Ball", {0, 0.5f, 0});
    auto* ballLog = ball->AddComponent<TriggerLog>();
    Frames(3);
    // Comparing the whole list also rules out a second enter for the same ball and any call about
    // the floor.
    ASSERT_EQ(zoneLog->calls, (std::vector<std::string>{"enter Ball"}));
    EXPECT_GE(zoneLog->stays, 1);
    // Only the first entry is checked on this side, since the same log also takes contacts, such
    // as one with the floor.
    EXPECT_EQ(ballLog->calls.front(), "enter Zone");

    // Moving the ball out by hand ends the overlap.
    ball->GetTransform().SetPosition({5, 0.1f, 0});
    Frames(2);
    EXPECT_EQ(zoneLog->calls.back(), "exit Ball");
}

TEST_F(PhysicsSystemTest, ATriggerHearsTheLeaveOfABodyDestroyedOrDeactivatedInside) {
    Object* zone = scene().CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The zone is 4 wide, so it reaches 2 either way from its centre and holds both balls, at x =
    // -1 and x = 1, well inside.
    box->size = {4, 4, 4};
    auto* log = zone->AddComponent<TriggerLog>();
    Floor();
    Object* a = Ball("A", {-1, 0.1f, 0});
    Object* b = Ball("B", {1, 0.1f, 0});
    Frames(2);
    ASSERT_EQ(log->calls.size(), 2u);

    // One ball goes by destruction and the other by deactivation, before a frame runs between
    // them. The expected log has B's exit ahead of A's although A was destroyed first, so the
    // order of the two leaves is part of the check.
    scene().Destroy(a);
    b->SetActive(false);
    Frames(1);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"enter A", "enter B", "exit B", "exit A"}));
    Frames(3);
    EXPECT_EQ(log->calls.size(), 4u) << "nothing reported twice or about a dead object";
}

// Needs no scene: the components are built on their own and asked for their set of calls. The
// comparison is exact, so a class that defines one call must not report others. TriggerLog defines
// enter, stay, exit and collision enter, and so must report the full set.
TEST(PhysicsCallsTest, AClassTakesTheCallsItOrABaseClassDefines) {
    EXPECT_EQ(StayCounter().PhysicsCalls(), Component::kTriggerStayCall);
    EXPECT_EQ(InheritedExitLog().PhysicsCalls(), Component::kTriggerExitCall);
    EXPECT_EQ(Rigidbody().PhysicsCalls(), 0);
    EXPECT_EQ(TriggerLog().PhysicsCalls(), Component::kAllPhysicsCalls);
    EXPECT_EQ(InheritedExitLog(InheritedExitLog()).PhysicsCalls(), Component::kTriggerExitCall)
        << "a copy keeps its class's calls";
}

TEST_F(PhysicsSystemTest, ReceiversAddedDisabledOrEnabledDuringAnOverlapGetTheirCallsFromThen) {
    Floor();
    Object* zone = scene().CreateObject("Zone");
    zone->GetTransform().SetPosition({0, 0.5f, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    Object* ball = Ball("Ball", {0, 0.1f, 0});
    Frames(3);  // entered, with nobody listening on either side

    auto* zoneStays = zone->AddComponent<StayCounter>();
    auto* ballStays = ball->AddComponent<StayCounter>();
    // Added after the enter has passed, this one must still hear the exit at the end of the test.
    auto* exits = zone->AddComponent<InheritedExitLog>();
    // One stay comes per frame for each listener. The zone's counter goes 2, 4, 5 through the
    // test, and the ball's goes 2, 2, 3 because it is disabled for the middle two frames.
    Frames(2);
    EXPECT_EQ(zoneStays->stays, 2) << "stays begin for a component added during the overlap";
    EXPECT_EQ(ballStays->stays, 2) << "on the other side too";

    ballStays->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(ballStays->stays, 2) << "a disabled component hears nothing";
    // The zone's counter goes on while the ball's is off, so disabling silences one component and
    // not the pair.
    EXPECT_EQ(zoneStays->stays, 4);
    ballStays->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(ballStays->stays, 3);

    ball->GetTransform().SetPosition({5, 0.1f, 0});
    Frames(2);
    EXPECT_EQ(exits->calls, (std::vector<std::string>{"exit Ball"}));
    EXPECT_EQ(zoneStays->stays, 5) << "no stays after the exit";
}

TEST_F(PhysicsSystemTest, ABodyDestroyedWithoutADisableCallIsLetGo) {
    Floor();
    Object* zone = scene().CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 4, 4};
    auto* log = zone->AddComponent<TriggerLog>();
    Object* ball = Ball("Ball", {0, 0.1f, 0});
    Frames(2);
    ASSERT_EQ(log->calls, (std::vector<std::string>{"enter Ball"}));

    // Switched off while the scene loads, it takes no disable call, nor one when it goes.
    scene().BeginLoad();
    // Deactivating a ball outside a load gives the zone an exit, as an earlier test shows. Here it
    // happens inside one, so the log must stay at the single enter even after the ball is
    // destroyed.
    ball->SetActive(false);
    scene().EndLoad();
    scene().Destroy(ball);
    Frames(3);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"enter Ball"}))
        << "nothing is called on or about the destroyed components";
}

TEST_F(PhysicsSystemTest, AnObjectMovedToALayerThatPassesTheFloorFallsThrough) {
    Floor();
    Object* ball = Ball("Ball", {0, 0.1f, 0});
    // The rule is in force from the start, but the ball is not yet on layer 9, so it must first
    // rest on the floor as usual.
    Physics::IgnoreLayerCollision(scene(), 9, 0);
    Frames(30);
    ASSERT_NEAR(ball->GetTransform().Position().y, 0.1f, 0.02f);
    ball->layer = 9;
    // The ball may have fallen asleep during the first 30 frames, and a sleeping body would stay
    // where it is even with nothing to hold it.
    ball->GetComponent<Rigidbody>()->WakeUp();
    Frames(30);
    // The underside of the floor is at y = -1, so a centre below that has gone through the whole
    // slab and not merely sunk into it.
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
}

TEST_F(PhysicsSystemTest, ContactsReportTheRelativeSpeedOfTheBodies) {
    Floor()->AddComponent<TriggerLog>();
    Object* ball = Ball("Ball", {0, 0.1f, 0});
    ball->GetComponent<Rigidbody>()->useGravity = false;
    // This frame ends the load, so the position and velocity below are set on a body that is
    // already live.
    Frames(1);
    ball->GetTransform().SetPosition({0, 1, 0});
    ball->GetComponent<Rigidbody>()->SetVelocity({0, -6, 0});
    auto* floorLog = scene().Find("Floor")->GetComponent<TriggerLog>();
    // The ball starts with 0.9 between its lower edge and the floor; at 6 units per second it gets
    // there in 0.15 s, about 9 frames, so 20 leave room to spare.
    Frames(20);
    ASSERT_FALSE(floorLog->calls.empty());
    EXPECT_EQ(floorLog->calls.front(), "contact Ball");
    EXPECT_NEAR(floorLog->lastSpeed, 6.0f, 0.6f);
}

TEST_F(PhysicsSystemTest, AContinuousBodyStopsAtAThinWallThatADiscreteOnePassesThrough) {
    Object* wall = scene().CreateObject("Wall");
    wall->AddComponent<BoxCollider>()->size = {0.02f, 4, 4};
    // The balls start at heights 1 and -1 before a wall that reaches from y = -2 to 2, so both
    // face it without touching each other.
    Object* discrete = Ball("Discrete", {-1.5f, 1, 0});
    Object* continuous = Ball("Continuous", {-1.5f, -1, 0});
    for (Object* o : {discrete, continuous}) {
        o->GetComponent<SphereCollider>()->radius = 0.05f;
        o->GetComponent<Rigidbody>()->useGravity = false;
    }
    continuous->GetComponent<Rigidbody>()->collisionDetectionMode =
        CollisionDetectionMode::Continuous;
    Frames(1);
    // At 60 units per second a ball goes one unit per frame: from x = -1.5 to -0.5 and then to
    // 0.5. Neither of the last two places touches the wall, which is 0.02 thick, so only a check
    // along the path can stop it.
    for (Object* o : {discrete, continuous})
        o->GetComponent<Rigidbody>()->SetVelocity({60, 0, 0});
    Frames(4);
    EXPECT_GT(discrete->GetTransform().Position().x, 0);
    EXPECT_LT(continuous->GetTransform().Position().x, 0);

    // Switched off at run time, it passes through too.
    continuous->GetComponent<Rigidbody>()->SetCollisionDetectionMode(
        CollisionDetectionMode::Discrete);
    // The wall has stopped the ball, so it needs both its starting place and its velocity again
    // for the second run.
    continuous->GetTransform().SetPosition({-1.5f, -1, 0});
    continuous->GetComponent<Rigidbody>()->SetVelocity({60, 0, 0});
    Frames(4);
    EXPECT_GT(continuous->GetTransform().Position().x, 0);
}

// A small scene of every kind of placement the transform push keeps: a free body whose collider
// sits two objects below it with an offset centre, under a plain parent; a static box under a
// stand; a kinematic body under a rail; and a turned dock to move things under.
struct Rig {
    // The rig only points at objects made through the scene and does not own them, so it is of use
    // only while that scene keeps them.
    Object* holder;
    Object* body;
    Object* arm;
    Object* shape;
    Object* stand;
    Object* wall;
    Object* rail;
    Object* lift;
    Object* dock;
    // Dereferences the component without a check, so a change must leave this body's Rigidbody in
    // place; the collider accessor below relies on its component in the same way.
    Rigidbody& Body() const { return *body->GetComponent<Rigidbody>(); }
    SphereCollider& Shape() const { return *shape->GetComponent<SphereCollider>(); }
};

struct PlacementCase {
    // Also becomes the name of the generated test, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Changes the rig; `frame` runs a frame in between where a change takes two.
    std::function<void(Rig&, const std::function<void()>& frame)> change;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// Every change is applied twice to the same rig, so it must be able to run again on its own
// result. The relative ones give a new placement each time: a scale of 1.5 becomes 2.25 on the
// second round.
const PlacementCase kPlacementCases[] = {
    {"BodyMovedByAScript",
     [](Rig& r, auto&) {
         r.body->GetTransform().Translate({0.2f, 0, 0});
     }},
    {"BodyTurnedByAScript",
     [](Rig& r, auto&) {
         r.body->GetTransform().Rotate({0, 20, 0});
     }},
    {"ObjectBetweenBodyAndColliderMoved",
     [](Rig& r, auto&) {
         // The arm has neither a body nor a collider, so this change can only be noticed through
         // the chain of parents between the two.
         r.arm->GetTransform().Translate({0, 0, 0.1f});
     }},
    {"ColliderObjectTurned",
     [](Rig& r, auto&) {
         r.shape->GetTransform().Rotate({15, 0, 0});
     }},
    {"ParentOfBodyMoved",
     [](Rig& r, auto&) {
         r.holder->GetTransform().Translate({0.3f, 0, 0});
     }},
    {"ParentOfBodyTurned",
     [](Rig& r, auto&) {
         r.holder->GetTransform().Rotate({0, 25, 0});
     }},
    {"ParentOfBodyScaled",
     [](Rig& r, auto&) {
         // The arm's offset from the body grows along with the collider: 0.3 becomes 0.45 on the
         // first round and 0.675 on the second.
         Transform& t = r.holder->GetTransform();
         t.SetLocalScale(t.LocalScale() * 1.5f);
     }},
    {"BodyScaled",
     [](Rig& r, auto&) {
         Transform& t = r.body->GetTransform();
         t.SetLocalScale(t.LocalScale() * 1.25f);
     }},
    {"ColliderCentreChanged",
     [](Rig& r, auto&) {
         // A plain write to the field with no setter call, so the new centre has to be picked up
         // from the collider itself.
         r.Shape().center += Vec3{0.05f, 0, 0};
     }},
    {"ColliderReparentedWithinItsBody", [](Rig& r, auto&) { r.shape->SetParent(r.body, false); }},
    {"BodyReparentedUnderATurnedParent", [](Rig& r, auto&) { r.body->SetParent(r.dock, false); }},
    {"BodyReparentedKeepingItsPlaceThenThatParentMoved",
     [](Rig& r, auto& frame) {
         r.body->SetParent(r.dock, true);
         // The frame lets the physics take in the new parent first, so the move below tests
         // whether that parent is now followed.
         frame();
         r.dock->GetTransform().Translate({0, 0, 0.2f});
     }},
    {"ColliderDisabledMovedAndEnabled",
     [](Rig& r, auto& frame) {
         r.Shape().SetEnabled(false);
         // The collider is moved while it is switched off, with frames run before and after, so
         // enabling it must place it by its current transform and not by where it was last seen.
         frame();
         r.arm->GetTransform().Translate({0, 0.1f, 0});
         frame();
         r.Shape().SetEnabled(true);
     }},
    {"BodyDisabledItsParentMovedAndEnabled",
     [](Rig& r, auto& frame) {
         r.Body().SetEnabled(false);
         frame();
         r.holder->GetTransform().Translate({0, 0, 0.3f});
         frame();
         r.Body().SetEnabled(true);
     }},
    {"BodyMadeKinematicThenItsParentMoved",
     [](Rig& r, auto&) {
         r.Body().SetKinematic(true);
         r.holder->GetTransform().Translate({0.1f, 0.1f, 0});
     }},
    {"ParentOfKinematicBodyMoved",
     [](Rig& r, auto&) {
         r.rail->GetTransform().Translate({0, 0, 0.5f});
     }},
    {"ParentOfKinematicBodyScaled",
     [](Rig& r, auto&) {
         Transform& t = r.rail->GetTransform();
         t.SetLocalScale(t.LocalScale() * 1.5f);
     }},
    {"KinematicBodyMadeFreeThenItsParentTurned",
     [](Rig& r, auto&) {
         r.lift->GetComponent<Rigidbody>()->SetKinematic(false);
         // The lift stands straight above the rail, so a turn about y leaves its position alone
         // and changes only its rotation.
         r.rail->GetTransform().Rotate({0, 30, 0});
     }},
    {"ParentOfStaticColliderMoved",
     [](Rig& r, auto&) {
         r.stand->GetTransform().Translate({0, 0.2f, 0});
     }},
    {"ParentOfStaticColliderTurned",
     [](Rig& r, auto&) {
         r.stand->GetTransform().Rotate({0, 0, 10});
     }},
    {"ParentOfStaticColliderScaled",
     [](Rig& r, auto&) {
         Transform& t = r.stand->GetTransform();
         t.SetLocalScale(t.LocalScale() * 0.8f);
     }},
    {"StaticColliderDisabledMovedAndEnabled",
     [](Rig& r, auto& frame) {
         auto* box = r.wall->GetComponent<BoxCollider>();
         box->SetEnabled(false);
         frame();
         r.wall->GetTransform().Translate({0, 0, 0.4f});
         // Enabled in the same frame as the move, unlike the sphere's case above, which runs a
         // frame between the two.
         box->SetEnabled(true);
     }},
    {"ParentMovedRightAfterTheStepMovedTheBody",
     [](Rig& r, auto& frame) {
         r.Body().SetVelocity({1, 0, 0});
         // The step moves the body and so its transform. The parent's move and the arm's turn come
         // on top of that and must not be mistaken for the step's own result, or be lost with it.
         frame();
         r.holder->GetTransform().Translate({0, 0, 0.2f});
         r.arm->GetTransform().Rotate({0, 10, 0});
     }},
};

class PlacementTest : public PhysicsSystemTest,
                      public ::testing::WithParamInterface<PlacementCase> {
protected:
    // Has to run before the first frames, while the load is still open, since it sets component
    // fields directly.
    Rig Build() {
        Rig r{};
        r.holder = scene().CreateObject("Holder");
        r.holder->GetTransform().SetPosition({0, 2, 0});
        r.body = scene().CreateObject("Body", r.holder);
        auto* rb = r.body->AddComponent<Rigidbody>();
        // Without gravity the body moves only by the change under test.
        rb->useGravity = false;
        r.arm = scene().CreateObject("Arm", r.body);
        r.arm->GetTransform().SetLocalPosition({0.3f, 0, 0});
        r.arm->GetTransform().SetLocalEulerAngles({0, 30, 0});
        r.shape = scene().CreateObject("Shape", r.arm);
        r.shape->GetTransform().SetLocalPosition({0, 0, 0.2f});
        auto* sphere = r.shape->AddComponent<SphereCollider>();
        sphere->radius = 0.1f;
        sphere->center = {0.1f, 0, 0};
        r.stand = scene().CreateObject("Stand");
        r.stand->GetTransform().SetPosition({5, 0, 0});
        r.wall = scene().CreateObject("Wall", r.stand);
        r.wall->GetTransform().SetLocalPosition({0, 1, 0});
        auto* box = r.wall->AddComponent<BoxCollider>();
        // The offset centre keeps the collider's pose apart from the object's: the wall stands at
        // y = 1 and its box is centred at y = 1.5.
        box->center = {0, 0.5f, 0};
        r.rail = scene().CreateObject("Rail");
        r.rail->GetTransform().SetPosition({-5, 0, 0});
        r.lift = scene().CreateObject("Lift", r.rail);
        r.lift->GetTransform().SetLocalPosition({0, 1, 0});
        auto* liftBody = r.lift->AddComponent<Rigidbody>();
        liftBody->isKinematic = true;
        // A kinematic body does not fall anyway; this matters for the case that sets the lift
        // free, which would otherwise start to drop.
        liftBody->useGravity = false;
        r.lift->AddComponent<BoxCollider>()->center = {0, 0.2f, 0};
        r.dock = scene().CreateObject("Dock");
        r.dock->GetTransform().SetPosition({0, 2, 3});
        r.dock->GetTransform().SetEulerAngles({0, 45, 0});
        return r;
    }
    // Every body and collider stands in the world where its transform puts it.
    void ExpectWorldFollowsScene(const Rig& r, const std::string& when) {
        PhysicsSystem& physics = rt.Physics();
        const PhysicsWorld& world = physics.World();
        for (Object* o : {r.body, r.lift}) {
            const Transform& t = o->GetTransform();
            const PhysicsPose pose = world.GetPose(physics.BodyOf(*o->GetComponent<Rigidbody>()));
            ExpectNear(pose.position, t.Position(), o->name + " " + when);
            EXPECT_LT(Angle(pose.rotation, t.Rotation()), 0.05f) << o->name << " " << when;
        }
        for (Object* o : {r.shape, r.wall, r.lift}) {
            const Collider& c = *o->GetComponent<Collider>();
            const Transform& t = o->GetTransform();
            const ColliderId id = physics.ColliderOf(c);
            // A fatal check, because the queries below need a real collider. It leaves only this
            // helper, and the calling test goes on.
            ASSERT_FALSE(id.IsNull()) << o->name << " " << when;
            const Vec3 scale = t.LossyScale();
            const PhysicsPose pose = world.GetColliderWorldPose(id);
            // The centre is scaled per axis, turned and then added to the object's position. With
            // the stand scaled by 0.8, the wall is at y = 0.8 and its centre adds 0.5 x 0.8 = 0.4,
            // which makes 1.2.
            ExpectNear(pose.position, t.Position() + t.Rotation() * c.center.Scale(scale),
                       o->name + " " + when);
            EXPECT_LT(Angle(pose.rotation, t.Rotation()), 0.05f) << o->name << " " << when;
            ExpectNear(world.GetColliderScale(id), scale, o->name + " scale " + when);
        }
    }
    static void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
        EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
        EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
        EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
    }
};

TEST_P(PlacementTest, TheWorldFollowsEveryChangeOfPlacementOnTheNextStep) {
    Rig r = Build();
    // Ends the load and checks the untouched rig first, so a later mismatch points to the change
    // and not to the way the rig was built.
    Frames(2);
    ExpectWorldFollowsScene(r, "at the start");
    const std::function<void()> frame = [this] { Frames(1); };
    for (const char* when : {"after the change", "after the same change again"}) {
        GetParam().change(r, frame);
        // Only this one frame lies between the last part of a change and the check, so the world
        // may not lag behind by a frame.
        Frames(1);
        ExpectWorldFollowsScene(r, when);
    }
    // A frame with no change shows that the physics does not undo the placement or apply it a
    // second time.
    Frames(1);
    ExpectWorldFollowsScene(r, "a frame later");
}

INSTANTIATE_TEST_SUITE_P(Changes, PlacementTest, ::testing::ValuesIn(kPlacementCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace engine
