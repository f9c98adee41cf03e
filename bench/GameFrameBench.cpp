// What one game frame costs, and how that grows with the bead count: the whole headless frame
// (physics step with the transform push and pull, trigger and contact calls, compartments, tube,
// per-frame handlers, tweens) while the built-in player plays, next to plain Bullet stepping the
// same bodies, shapes and trigger volumes with the same settings and nothing else.
//
// The reference replays the game: before each of its steps every bead gets the pose, velocities,
// sleep and kinematic state, size and presence the game's bead had before the matching frame,
// and the tube's volume goes where the tube was, so that Bullet meets the same awake bodies and
// the same contacts. Only Bullet's step is timed.
//
// Beads keep the level's size, except that 5,000 are made half as big (scale 1): at the usual
// size they pile over the walls and pour off the board without end.
//
// The game's benchmark also times Bullet's own step inside its frames (bulletUs), and gives
// what the engine and the game add to it per bead and Bullet step (overheadNsPerBeadStep).
//
// Windows: "carry" is 300 frames from the first frame the tube holds a bead, once the drop has
// settled (at most a fifth of the beads awake, or 30 s); "drop" is the 120 frames after the
// beads were created, while they fall. Counters: beads, awake
// (mean awake bodies), held (mean beads in the tube), stepsPerFrame.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BenchGame.h"
#include "BulletStepClock.h"
#include "SphereBoxRegistration.h"
#include "Yardstick.h"
#include "board/BallController.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/components/Collider.h"
#include "platform/components/PhysicsSystem.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Scene.h"

namespace magbeads::bench {
namespace {

using engine::Quat;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

enum class Window { Carry, Drop };

constexpr int kCarryFrames = 300;
constexpr int kDropFrames = 120;
// The drop has settled when at most this share of the beads is awake.
constexpr double kRestingShare = 0.2;
constexpr double kSettleSeconds = 30;

Vec3 Abs(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

float MaxOf(Vec3 v) {
    return std::max({v.x, v.y, v.z});
}

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}

btTransform Bt(Vec3 p, Quat q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(p));
}

// A static or trigger shape of the scene, in world space.
struct StaticShape {
    enum Kind { Box, Sphere, Capsule, Cylinder } kind = Box;
    Vec3 half{};  // box and cylinder half extents
    float radius = 0;
    float height = 0;  // capsule: straight part between the caps
    int axis = 1;
    Vec3 position{};
    Quat rotation{};
    bool trigger = false;
};

// One bead as the game had it before a frame.
struct BeadState {
    Vec3 position{};
    Quat rotation{};
    Vec3 velocity{};
    Vec3 angularVelocity{};
    float radius = 0;
    bool sleeping = false;
    bool kinematic = false;
    bool present = true;
};

struct FrameState {
    std::vector<BeadState> beads;
    Vec3 tubePosition{};
    Quat tubeRotation{};
    bool tubePresent = false;
};

// What the reference needs to build and replay a window of the game.
struct Recording {
    engine::PhysicsSettings settings;
    std::vector<StaticShape> statics;
    StaticShape tube;
    float beadMass = 0.01f;
    float beadFriction = 0.5f;
    float beadRestitution = 0;
    float beadRollingFriction = 0;
    std::vector<FrameState> frames;
};

std::map<std::pair<int, Window>, Recording>& Recordings() {
    static std::map<std::pair<int, Window>, Recording> recordings;
    return recordings;
}

std::optional<StaticShape> ShapeOf(const engine::Collider& c) {
    const engine::Transform& t = c.GetTransform();
    const Vec3 raw = t.LossyScale();
    const Vec3 scale = Abs(raw);
    StaticShape s;
    s.rotation = t.Rotation();
    s.position = t.Position() + s.rotation * c.center.Scale(raw);
    s.trigger = c.isTrigger;
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
        s.kind = StaticShape::Box;
        s.half = (box->size * 0.5f).Scale(scale);
    } else if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
        s.kind = StaticShape::Sphere;
        s.radius = sphere->radius * MaxOf(scale);
    } else if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
        s.kind = StaticShape::Capsule;
        s.axis = capsule->direction;
        const float along = capsule->direction == 0   ? scale.x
                            : capsule->direction == 1 ? scale.y
                                                      : scale.z;
        s.radius = capsule->radius * MaxOf(scale);
        s.height = std::max(0.0f, capsule->height * along - 2 * s.radius);
    } else if (const auto* cylinder = dynamic_cast<const engine::CylinderCollider*>(&c)) {
        s.kind = StaticShape::Cylinder;
        s.half = Vec3{cylinder->radius, cylinder->height * 0.5f, cylinder->radius}.Scale(scale);
    } else {
        return std::nullopt;  // mesh colliders: none on the boards measured here
    }
    return s;
}

// The frame's bead states, read from the physics world (what Bullet starts the step from).
FrameState Snapshot(BenchGame& game) {
    FrameState f;
    engine::PhysicsSystem& physics = game.App().Runtime().Physics();
    engine::PhysicsWorld& world = physics.World();
    for (const auto& handle : game.Manager().balls) {
        BeadState b;
        BallController* ball = handle.Get();
        engine::Rigidbody* body = ball ? ball->Body() : nullptr;
        engine::Collider* collider = ball ? ball->collider.Get() : nullptr;
        const engine::BodyId id = body ? physics.BodyOf(*body) : engine::BodyId{};
        // A bead made this frame joins the world at the next step, where the push puts it.
        b.present = !id.IsNull() && world.IsBodyEnabled(id) && collider != nullptr &&
                    collider->IsActiveAndEnabled();
        if (b.present) {
            const engine::PhysicsPose pose = world.GetPose(id);
            b.position = pose.position;
            b.rotation = pose.rotation;
            b.velocity = world.GetVelocity(id);
            b.angularVelocity = world.GetAngularVelocity(id);
            b.sleeping = world.IsSleeping(id);
            b.kinematic = world.IsKinematic(id);
            const auto* sphere = dynamic_cast<const engine::SphereCollider*>(collider);
            const float r = sphere ? sphere->radius : 0.1f;
            b.radius = r * MaxOf(Abs(collider->GetTransform().LossyScale()));
        }
        f.beads.push_back(b);
    }
    if (MagTubeController* tube = game.Manager().magTube.Get()) {
        auto* capsule = tube->GetObject().GetComponent<engine::CapsuleCollider>();
        if (capsule != nullptr && capsule->IsActiveAndEnabled()) {
            if (auto shape = ShapeOf(*capsule)) {
                f.tubePresent = true;
                f.tubePosition = shape->position;
                f.tubeRotation = shape->rotation;
            }
        }
    }
    return f;
}

void RecordScene(BenchGame& game, Recording& r) {
    r.settings = game.App().Runtime().Physics().World().Settings();
    std::vector<engine::Collider*> colliders;
    game.Scene().Root().GetComponentsInChildren(colliders);
    const MagTubeController* tube = game.Manager().magTube.Get();
    for (engine::Collider* c : colliders) {
        if (c->AttachedRigidbody() != nullptr)
            continue;
        auto shape = ShapeOf(*c);
        if (!shape)
            continue;
        if (tube != nullptr && &c->GetObject() == &tube->GetObject()) {
            r.tube = *shape;
            continue;
        }
        r.statics.push_back(*shape);
    }
    for (const auto& handle : game.Manager().balls) {
        const BallController* ball = handle.Get();
        const engine::Collider* c = ball ? ball->collider.Get() : nullptr;
        if (c == nullptr || ball->Body() == nullptr)
            continue;
        r.beadMass = ball->Body()->mass;
        r.beadFriction = c->friction;
        r.beadRestitution = c->bounciness;
        r.beadRollingFriction = c->rollingFriction;
        break;
    }
}

// Runs the game to the start of the window; false when the run ended first. For "carry" the
// player keeps still until the drop has settled (at most kSettleSeconds), so that most beads
// rest as in a level under way, then plays until the tube holds a bead.
bool ReachWindow(BenchGame& game, Window window) {
    GameManager& gm = game.Manager();
    if (!game.RunUntil([&] { return !gm.balls.empty(); }))
        return false;
    if (window == Window::Drop)
        return true;
    engine::PhysicsWorld& world = game.App().Runtime().Physics().World();
    const double resting = kRestingShare * game.Beads();
    auto awake = [&] { return static_cast<double>(world.AwakeBodyCount()); };
    // New beads are kinematic while they appear, so the board reads as resting before the drop
    // has begun: wait for the drop first, then for it to settle.
    const double settleUntil = game.Scene().time.time + kSettleSeconds;
    bool dropping = false;
    while (game.Scene().time.time < settleUntil && (!dropping || awake() > resting)) {
        dropping = dropping || awake() > resting;
        game.Frame();
        if (game.AfterFrame())
            return false;
    }
    return game.RunUntil([&] {
        const MagTubeController* tube = gm.magTube.Get();
        if (tube == nullptr)
            return false;
        for (const auto& b : gm.balls) {
            if (b && b->GetObject().Parent() == &tube->GetObject())
                return true;
        }
        return false;
    });
}

int HeldBeads(BenchGame& game) {
    GameManager& gm = game.Manager();
    const MagTubeController* tube = gm.magTube.Get();
    int held = 0;
    for (const auto& b : gm.balls)
        held += tube && b && b->GetObject().Parent() == &tube->GetObject() ? 1 : 0;
    return held;
}

// The board holds about a thousand beads of the usual size in one layer; five thousand are
// made half as big so that they can come to rest on it rather than pour over its walls.
float ScaleFor(int beads) {
    return beads > 2000 ? 1.0f : 0.0f;
}

// The frame the benchmark times, kept out of line so that a profile can be limited to it
// (valgrind --tool=callgrind --toggle-collect='*TimedFrame*').
[[gnu::noinline]] void TimedFrame(BenchGame& game) {
    BulletStepClock::Span bullet;
    game.Frame();
}

void BM_GameFrame(benchmark::State& state, Window window) {
    const int beads = static_cast<int>(state.range(0));
    auto game = std::make_unique<BenchGame>(
        GameSetup{.levels = 1, .beads = beads, .colours = 4, .beadScale = ScaleFor(beads)});
    if (!ReachWindow(*game, window)) {
        state.SkipWithError("the level ended before the window");
        return;
    }
    Recording& r = Recordings()[{beads, window}];
    r = Recording{};
    RecordScene(*game, r);
    engine::PhysicsWorld& world = game->App().Runtime().Physics().World();
    const long framesBefore = game->Scene().time.frameCount;
    double awake = 0, held = 0, frameSeconds = 0;
    BulletStepClock::Reset();
    for (auto _ : state) {
        r.frames.push_back(Snapshot(*game));
        game->BeforeFrame();
        const auto start = Clock::now();
        TimedFrame(*game);
        const auto end = Clock::now();
        game->AfterFrame();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        frameSeconds += seconds;
        awake += static_cast<double>(world.AwakeBodyCount());
        held += HeldBeads(*game);
    }
    const double n = static_cast<double>(state.iterations());
    // Bullet's own step inside the frames, and what the engine and the game add to it.
    const double bullet = BulletStepClock::Seconds() / n;
    const double frame = state.iterations() > 0 ? frameSeconds / n : 0;
    const double steps = static_cast<double>(BulletStepClock::Steps());
    state.counters["bulletUs"] = bullet * 1e6;
    state.counters["overheadNsPerBeadStep"] =
        steps > 0 ? (frame - bullet) * n / steps / game->Beads() * 1e9 : 0;
    state.counters["beads"] = static_cast<double>(game->Beads());
    state.counters["awake"] = awake / n;
    state.counters["held"] = held / n;
    state.counters["frames"] = static_cast<double>(game->Scene().time.frameCount - framesBefore);
}

// Plain Bullet with the game's numbers: the world, solver and sleep settings PhysicsWorld gives
// Bullet, the same static boxes and trigger volumes (as no-response objects, Bullet's own way),
// and a sphere body per bead.
class BulletReplay {
public:
    explicit BulletReplay(const Recording& r)
        : recording_(r),
          dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        const engine::PhysicsSettings& s = r.settings;
        gDeactivationTime = s.sleepTime;
        world_.setGravity(Bt(s.gravity));
        world_.setForceUpdateAllAabbs(false);
        btContactSolverInfo& solver = world_.getSolverInfo();
        solver.m_numIterations = s.solverIterations;
        solver.m_splitImpulse = 1;
        solver.m_splitImpulsePenetrationThreshold = -s.splitImpulseDepth;
        for (const StaticShape& shape : r.statics)
            AddStatic(shape, false);
        tube_ = AddStatic(r.tube, true);
        tubeInWorld_ = true;
        const FrameState& first = r.frames.front();
        for (const BeadState& b : first.beads)
            AddBead(b);
    }

    ~BulletReplay() {
        for (auto& bead : beads_) {
            if (bead.inWorld)
                world_.removeRigidBody(bead.body.get());
        }
        for (auto& object : objects_) {
            if (object.get() != tube_ || tubeInWorld_)
                world_.removeCollisionObject(object.get());
        }
    }
    BulletReplay(const BulletReplay&) = delete;
    BulletReplay& operator=(const BulletReplay&) = delete;

    // Gives every body the game's state before frame `i`.
    void Apply(const FrameState& f) {
        for (size_t i = 0; i < beads_.size() && i < f.beads.size(); ++i)
            ApplyBead(beads_[i], f.beads[i]);
        if (f.tubePresent != tubeInWorld_) {
            if (f.tubePresent)
                world_.addCollisionObject(tube_);
            else
                world_.removeCollisionObject(tube_);
            tubeInWorld_ = f.tubePresent;
        }
        if (f.tubePresent)
            tube_->setWorldTransform(Bt(f.tubePosition, f.tubeRotation));
    }

    void Step() {
        const float step = recording_.settings.fixedStep;
        world_.stepSimulation(step, 0, step);
    }

    [[nodiscard]] int Awake() const {
        int n = 0;
        for (const auto& bead : beads_)
            n += bead.inWorld && !bead.kinematic && bead.body->isActive() ? 1 : 0;
        return n;
    }

private:
    struct Bead {
        std::unique_ptr<btSphereShape> shape;
        std::unique_ptr<btRigidBody> body;
        bool inWorld = false;
        bool kinematic = false;
    };

    btCollisionObject* AddStatic(const StaticShape& s, bool moving) {
        std::unique_ptr<btCollisionShape> shape;
        const float margin = recording_.settings.margin;
        switch (s.kind) {
            case StaticShape::Box:
                shape = std::make_unique<btBoxShape>(Bt(s.half));
                shape->setMargin(std::min(margin, MaxOf(s.half) * 0.5f));
                break;
            case StaticShape::Sphere:
                shape = std::make_unique<btSphereShape>(s.radius);
                break;
            case StaticShape::Capsule:
                if (s.axis == 0)
                    shape = std::make_unique<btCapsuleShapeX>(s.radius, s.height);
                else if (s.axis == 2)
                    shape = std::make_unique<btCapsuleShapeZ>(s.radius, s.height);
                else
                    shape = std::make_unique<btCapsuleShape>(s.radius, s.height);
                break;
            case StaticShape::Cylinder:
                shape = std::make_unique<btCylinderShape>(Bt(s.half));
                shape->setMargin(margin);
                break;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(Bt(s.position, s.rotation));
        int flags =
            moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (s.trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        if (moving) {
            world_.addCollisionObject(
                object.get(), btBroadphaseProxy::KinematicFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else {
            world_.addCollisionObject(
                object.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        btCollisionObject* raw = object.get();
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(object));
        return raw;
    }

    void AddBead(const BeadState& b) {
        Bead bead;
        bead.shape = std::make_unique<btSphereShape>(std::max(b.radius, 0.01f));
        const float mass = recording_.beadMass;
        btVector3 inertia;
        bead.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, bead.shape.get(), inertia);
        info.m_startWorldTransform = Bt(b.position, b.rotation);
        info.m_friction = recording_.beadFriction;
        info.m_restitution = recording_.beadRestitution;
        info.m_rollingFriction = recording_.beadRollingFriction;
        info.m_linearSleepingThreshold = recording_.settings.sleepLinearVelocity;
        info.m_angularSleepingThreshold = recording_.settings.sleepAngularVelocity;
        bead.body = std::make_unique<btRigidBody>(info);
        beads_.push_back(std::move(bead));
    }

    void SetKinematic(Bead& bead, bool kinematic) {
        btRigidBody& body = *bead.body;
        const bool inWorld = bead.inWorld;
        if (inWorld)
            world_.removeRigidBody(&body);
        if (kinematic) {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags(body.getCollisionFlags() |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            const float mass = recording_.beadMass;
            btVector3 inertia;
            bead.shape->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
            body.setCollisionFlags(body.getCollisionFlags() &
                                   ~btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        body.updateInertiaTensor();
        bead.kinematic = kinematic;
        if (inWorld)
            world_.addRigidBody(&body);
    }

    void ApplyBead(Bead& bead, const BeadState& b) {
        btRigidBody& body = *bead.body;
        if (b.present != bead.inWorld) {
            if (b.present)
                world_.addRigidBody(&body);
            else
                world_.removeRigidBody(&body);
            bead.inWorld = b.present;
        }
        if (!b.present)
            return;
        if (b.kinematic != bead.kinematic)
            SetKinematic(bead, b.kinematic);
        if (std::abs(bead.shape->getRadius() - b.radius) > 1e-6f) {
            bead.shape->setUnscaledRadius(b.radius);
            world_.updateSingleAabb(&body);
        }
        const btTransform pose = Bt(b.position, b.rotation);
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        if (b.kinematic) {
            body.forceActivationState(DISABLE_DEACTIVATION);
            return;
        }
        body.setLinearVelocity(Bt(b.velocity));
        body.setAngularVelocity(Bt(b.angularVelocity));
        body.setInterpolationLinearVelocity(Bt(b.velocity));
        body.setInterpolationAngularVelocity(Bt(b.angularVelocity));
        if (b.sleeping) {
            body.forceActivationState(ISLAND_SLEEPING);
        } else if (!body.isActive() || body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
    }

    const Recording& recording_;
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    SphereBoxRegistration sphereBox_{dispatcher_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<Bead> beads_;
    btCollisionObject* tube_ = nullptr;
    bool tubeInWorld_ = false;
};

void BM_BulletReplay(benchmark::State& state, Window window) {
    const int beads = static_cast<int>(state.range(0));
    auto found = Recordings().find({beads, window});
    if (found == Recordings().end() || found->second.frames.empty()) {
        state.SkipWithError("run the matching BM_GameFrame first (same filter, same run)");
        return;
    }
    const Recording& r = found->second;
    BulletReplay replay(r);
    size_t frame = 0;
    double awake = 0;
    for (auto _ : state) {
        replay.Apply(r.frames[frame % r.frames.size()]);
        const auto start = Clock::now();
        replay.Step();
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        awake += replay.Awake();
        ++frame;
    }
    state.counters["beads"] = static_cast<double>(r.frames.front().beads.size());
    state.counters["awake"] = awake / static_cast<double>(state.iterations());
}

// The yardstick of the goals, in the same run as the frames it measures.
void BM_Yardstick(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(YardstickStepSeconds());
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(101)->Arg(1000)->Arg(5000);
}

}  // namespace
}  // namespace magbeads::bench

using magbeads::bench::BM_BulletReplay;
using magbeads::bench::BM_GameFrame;
using magbeads::bench::BM_Yardstick;
using magbeads::bench::Window;

// Each reference follows its game benchmark, which records the frames it replays.
BENCHMARK_CAPTURE(BM_GameFrame, carry, Window::Carry)
    ->Apply(magbeads::bench::Sizes)
    ->Iterations(magbeads::bench::kCarryFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BulletReplay, carry, Window::Carry)
    ->Apply(magbeads::bench::Sizes)
    ->Iterations(magbeads::bench::kCarryFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_GameFrame, drop, Window::Drop)
    ->Apply(magbeads::bench::Sizes)
    ->Iterations(magbeads::bench::kDropFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BulletReplay, drop, Window::Drop)
    ->Apply(magbeads::bench::Sizes)
    ->Iterations(magbeads::bench::kDropFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Yardstick)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
