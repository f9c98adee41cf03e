// Cost of a physics step with the game's numbers: 101 beads 0.2 to 0.3 across under gravity
// -100 on a walled board floor, one box trigger over about 20 of them; and a pile of 1,000 of them
// ten layers deep between higher walls, where contacts between beads dominate. The same scene runs
// through PhysicsWorld and through plain Bullet (no layer, no events), plus variants that show
// what each tuning choice buys. Counters: settleSteps (steps from the drop until every bead
// sleeps, capped at 1200), awake (beads awake while measured), inTrigger (beads the trigger
// reports each step), contacts (contact enters per step).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "SphereBoxRegistration.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using namespace engine;

// Builds the same bead scene twice over, once behind the engine's physics layer and once directly
// on Bullet, and times how long stepping it takes. A set of options picks the variant. Both scenes
// draw their walls and beads from the same generators, so a difference in time comes from the
// simulation and not from the layout. The step benchmarks first run the scene until it has
// settled, then time single steps and read the counters once at the end. The drop benchmarks skip
// settling and build a fresh scene for each iteration.
constexpr int kBeads = 101;
constexpr float kGravity = -100;
constexpr float kStep = 1.0f / 60.0f;
// 1200 steps of 1/60 s are 20 simulated seconds.
constexpr int kSettleCap = 1200;
constexpr float kBoardHalf = 1.6f;  // inside of the walls
// Spans 0.12 to 1.48 in x and z and -0.1 to 0.5 in y, so it covers part of one quarter of the
// board and reaches below the floor's top; resting beads there lie inside it.
constexpr Vec3 kTriggerCentre{0.8f, 0.2f, 0.8f};
constexpr Vec3 kTriggerHalf{0.68f, 0.3f, 0.68f};

// The benchmarks below set fields by designated initialisers, which C++ accepts only in
// declaration order: moving a field here can break them. BulletScene does not read hullBeads,
// deterministicPairs, warmStarting or meshFloor, and without `tuned` it also ignores iterations,
// margin and the sleep thresholds and time.
struct Options {
    /// 101 beads lie in one layer with one on top; 1,000 in ten layers.
    int beads = kBeads;
    int iterations = 6;
    bool sleeping = true;
    float sleepLinear = 0.16f;
    float sleepAngular = 1.0f;
    float sleepTime = 1.0f;
    float rollingFriction = 0.02f;
    float angularDrag = 0.5f;
    bool hullBeads = false;
    float margin = 0.004f;
    bool ccd = true;
    bool deterministicPairs = false;
    bool trigger = true;
    bool warmStarting = true;
    bool meshFloor = false;
};

struct Spawn {
    Vec3 position;
    float radius;
};

// Beads on a 10 x 10 grid 0.3 apart just above the floor, radii 0.10 to 0.15, one more on top,
// or further layers of 100 0.3 above each other: created at their final non-overlapping drop
// positions, as the game spawns them.
std::vector<Spawn> Spawns(int beads) {
    // The seed is local and fixed, so each call returns the same beads: WorldScene and BulletScene
    // start alike, and so do repeated runs.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed fit a float exactly, so the result lies in 0 to 1 and never
        // reaches 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Spawn> spawns;
    for (int i = 0; i < beads; ++i) {
        const int row = (i % 100) / 10;
        const int column = i % 10;
        // The extra bead of the small scene (i = 100) has row and column 0, so it starts above the
        // first corner bead, at 0.7 instead of 0.6. In the pile the tenth layer starts at 0.3 +
        // 0.3 * 9 = 3.0, below the top of the walls at 4.
        const float y =
            beads == kBeads && i == 100 ? 0.7f : 0.3f + 0.3f * static_cast<float>(i / 100);
        // Three draws a bead, in the order x, z, radius; braced lists are evaluated left to right,
        // so the sequence is the same with any compiler. Reordering the draws changes the whole
        // layout. The outermost bead reaches at most 1.35 + 0.02 + 0.15 = 1.52, inside the wall at
        // 1.6.
        spawns.push_back({{-1.35f + 0.3f * static_cast<float>(column) + 0.02f * next(), y,
                           -1.35f + 0.3f * static_cast<float>(row) + 0.02f * next()},
                          0.10f + 0.05f * next()});
    }
    return spawns;
}

std::vector<Vec3> Icosahedron(float radius) {
    const float g = (1 + std::sqrt(5.0f)) / 2;
    // Scales the corners (0, 1, g) to length `radius`, so the hull fits inside the sphere it
    // replaces. For radius 0.1, s is about 0.053 and a corner is (0, 0.053, 0.085). The loops
    // yield 2 * 2 * 3 = 12 corners.
    const float s = radius / std::sqrt(1 + g * g);
    std::vector<Vec3> points;
    for (float a : {-1.0f, 1.0f}) {
        for (float b : {-g, g}) {
            points.insert(points.end(), {{0, a * s, b * s}, {a * s, b * s, 0}, {b * s, 0, a * s}});
        }
    }
    return points;
}

struct Box {
    Vec3 centre;
    Vec3 half;
};

// Floor with its top at y = 0, and four walls, 1 high for one layer of beads, 4 for a pile.
std::vector<Box> Board(int beads) {
    // The wall centre: with a half thickness of 0.1 the inner face lies at 1.7 - 0.1 = 1.6, which
    // is kBoardHalf.
    const float w = kBoardHalf + 0.1f;
    const float h = beads > kBeads ? 2.0f : 0.5f;
    // The floor has to stay the only box with its centre below y = 0: WorldScene finds it by that
    // when it swaps in the mesh.
    return {{{0, -0.25f, 0}, {2, 0.25f, 2}},
            {{0, h, w}, {w, h, 0.1f}},
            {{0, h, -w}, {w, h, 0.1f}},
            {{w, h, 0}, {0.1f, h, w}},
            {{-w, h, 0}, {0.1f, h, w}}};
}

// The floor's top face as a 32 x 32 grid of squares, two triangles each.
ShapeDesc FloorMesh() {
    constexpr int kCells = 32;
    // Squares of 0.125, smaller than a bead, from -2 to 2 like the box floor. That makes 33 * 33 =
    // 1,089 vertices and 2,048 triangles.
    const float cell = 4.0f / kCells;
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int z = 0; z <= kCells; ++z) {
        for (int x = 0; x <= kCells; ++x) {
            vertices.push_back(
                {-2 + cell * static_cast<float>(x), 0, -2 + cell * static_cast<float>(z)});
        }
    }
    const auto row = static_cast<std::uint32_t>(kCells + 1);
    for (int z = 0; z < kCells; ++z) {
        for (int x = 0; x < kCells; ++x) {
            const auto i = static_cast<std::uint32_t>(z) * row + static_cast<std::uint32_t>(x);
            // Both triangles wind so that their normals point up, towards the beads: from i, the
            // edge to i + row runs along +z and the edge to i + 1 along +x, and z cross x is +y.
            indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    }
    return ShapeDesc::TriangleMesh(std::move(vertices), std::move(indices));
}

// The scene through PhysicsWorld, counting the events it delivers.
class WorldScene final : public PhysicsEventListener {
public:
    explicit WorldScene(const Options& o) : world_(Settings(o)) {
        for (const Box& box : Board(o.beads)) {
            ColliderDesc desc;
            desc.shape = ShapeDesc::Box(box.half);
            desc.pose.position = box.centre;
            if (o.meshFloor && box.centre.y < 0) {
                desc.shape = FloorMesh();
                // The mesh vertices already lie at y = 0. With the box's centre kept, the surface
                // would sit 0.25 too low.
                desc.pose.position = {};
            }
            (void)world_.CreateCollider(desc);
        }
        if (o.trigger) {
            ColliderDesc trigger;
            trigger.shape = ShapeDesc::Box(kTriggerHalf);
            trigger.pose.position = kTriggerCentre;
            trigger.isTrigger = true;
            (void)world_.CreateCollider(trigger);
        }
        for (const Spawn& spawn : Spawns(o.beads)) {
            BodyDesc bead;
            bead.pose.position = spawn.position;
            bead.mass = 0.05f;
            bead.angularDrag = o.angularDrag;
            if (o.ccd) {
                bead.ccdMotionThreshold = 0.75f * spawn.radius;
                bead.ccdSweptSphereRadius = 0.75f * spawn.radius;
            }
            const BodyId body = world_.CreateBody(bead);
            ColliderDesc shape;
            shape.shape = o.hullBeads ? ShapeDesc::ConvexHull(Icosahedron(spawn.radius))
                                      : ShapeDesc::Sphere(spawn.radius);
            shape.body = body;
            shape.material.rollingFriction = o.rollingFriction;
            (void)world_.CreateCollider(shape);
        }
    }

    void Step() {
        // Cleared before the step because the world calls the listener below while it steps; the
        // counts therefore describe the latest step only, not a sum or a mean.
        stays_ = 0;
        contacts_ = 0;
        world_.Step(this);
    }
    [[nodiscard]] std::size_t Awake() const { return world_.AwakeBodyCount(); }
    [[nodiscard]] int Stays() const { return stays_; }
    [[nodiscard]] int Contacts() const { return contacts_; }

    void OnTrigger(const TriggerEvent& event) override {
        // Only the Stay phase counts, so a bead that enters or leaves in this step is left out.
        stays_ += event.phase == TriggerPhase::Stay ? 1 : 0;
    }
    // Counts contacts as they begin. Beads that merely keep touching add nothing, so a low figure
    // does not mean that few beads touch.
    void OnContactEnter(const ContactEvent&) override { ++contacts_; }

private:
    // Static because it runs in the initialiser of world_, before the scene's other members exist.
    static PhysicsSettings Settings(const Options& o) {
        PhysicsSettings s;
        s.gravity = {0, kGravity, 0};
        s.fixedStep = kStep;
        s.solverIterations = o.iterations;
        s.sleepLinearVelocity = o.sleeping ? o.sleepLinear : 0;
        s.sleepAngularVelocity = o.sleeping ? o.sleepAngular : 0;
        s.sleepTime = o.sleepTime;
        s.margin = o.margin;
        s.deterministicPairs = o.deterministicPairs;
        s.warmStarting = o.warmStarting;
        s.expectedBodies = o.beads;
        return s;
    }

    PhysicsWorld world_;
    int stays_ = 0;
    int contacts_ = 0;
};

// The same scene in plain Bullet: no ids, no drag rule, no events; the trigger is a
// no-response object nobody reads. `tuned` uses PhysicsWorld's tuning, otherwise Bullet's own
// defaults (10 iterations, margin 0.04, sleeping at 0.8 and 1.0 after 2 s, every bound updated).
class BulletScene {
public:
    BulletScene(const Options& o, bool tuned)
        : dispatcher_(&configuration_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
        world_.setGravity({0, kGravity, 0});
        // A global of Bullet, shared by the whole process. The untuned scene writes it too, or it
        // would inherit the value of whichever scene was built before it.
        gDeactivationTime = tuned ? o.sleepTime : 2.0f;
        if (tuned) {
            // Bullet then refreshes the bounds of active objects only, which spares the board and
            // sleeping beads in each step.
            world_.setForceUpdateAllAabbs(false);
            world_.getSolverInfo().m_numIterations = o.iterations;
            // Overlaps deeper than 0.004 are pushed apart by split impulses, which correct the
            // position without adding to the bead's velocity. Bullet's own threshold is -0.04,
            // coarse for beads of radius 0.1.
            world_.getSolverInfo().m_splitImpulsePenetrationThreshold = -0.004f;
        }
        for (const Box& box : Board(o.beads)) {
            auto shape =
                std::make_unique<btBoxShape>(btVector3(box.half.x, box.half.y, box.half.z));
            if (tuned) {
                // A box keeps its outer size when its margin changes. The bead spheres below get
                // no margin, since Bullet treats a sphere's whole radius as its margin.
                shape->setMargin(o.margin);
            }
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(Place(box.centre));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Bullet skips the narrow phase for a pair in which neither object is active. With the
            // board marked asleep, a sleeping bead on the floor costs no contact work, and the
            // tuned scene need not refresh the board's bounds.
            object->forceActivationState(ISLAND_SLEEPING);
            world_.addCollisionObject(
                object.get(), btBroadphaseProxy::StaticFilter,
                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            // Bullet holds raw pointers to shape and object. Moving the unique_ptr leaves the
            // address as it is, so those pointers stay valid when the vectors grow.
            shapes_.push_back(std::move(shape));
            objects_.push_back(std::move(object));
        }
        auto triggerShape =
            std::make_unique<btBoxShape>(btVector3(kTriggerHalf.x, kTriggerHalf.y, kTriggerHalf.z));
        auto trigger = std::make_unique<btCollisionObject>();
        trigger->setCollisionShape(triggerShape.get());
        trigger->setWorldTransform(Place(kTriggerCentre));
        trigger->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        // Keeps the trigger active, so its pairs with sleeping beads are still tested in each
        // step. That work is what the runs without a trigger leave out.
        trigger->forceActivationState(DISABLE_DEACTIVATION);
        if (o.trigger) {
            world_.addCollisionObject(trigger.get());
            shapes_.push_back(std::move(triggerShape));
            objects_.push_back(std::move(trigger));
        }
        for (const Spawn& spawn : Spawns(o.beads)) {
            auto shape = std::make_unique<btSphereShape>(spawn.radius);
            btVector3 inertia;
            shape->calculateLocalInertia(0.05f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(0.05f, nullptr, shape.get(), inertia);
            // There is no motion state to supply a start pose, so it has to be in `info` before
            // the body is constructed.
            info.m_startWorldTransform = Place(spawn.position);
            info.m_friction = 0.5f;
            info.m_rollingFriction = o.rollingFriction;
            info.m_angularDamping = o.angularDrag * kStep;
            if (tuned) {
                info.m_linearSleepingThreshold = o.sleepLinear;
                info.m_angularSleepingThreshold = o.sleepAngular;
            }
            auto body = std::make_unique<btRigidBody>(info);
            if (o.ccd) {
                // Continuous collision starts when a bead moves further than this in one step:
                // 0.075 for radius 0.1, which is 4.5 units per second.
                body->setCcdMotionThreshold(0.75f * spawn.radius);
                body->setCcdSweptSphereRadius(0.75f * spawn.radius);
            }
            // Outside the `tuned` branch, so the run with Bullet's defaults stays awake as well
            // when sleeping is off.
            if (!o.sleeping) {
                body->forceActivationState(DISABLE_DEACTIVATION);
            }
            world_.addRigidBody(body.get());
            shapes_.push_back(std::move(shape));
            bodies_.push_back(std::move(body));
        }
    }

    // The vectors are declared after world_ and so are destroyed before it. Without these removals
    // the world's destructor would reach objects already freed.
    ~BulletScene() {
        for (auto& body : bodies_) {
            world_.removeRigidBody(body.get());
        }
        for (auto& object : objects_) {
            world_.removeCollisionObject(object.get());
        }
    }
    BulletScene(const BulletScene&) = delete;
    BulletScene& operator=(const BulletScene&) = delete;

    // With 0 as the maximum of substeps Bullet takes exactly one step of the given length and
    // keeps no leftover time, so one call is one step.
    void Step() { world_.stepSimulation(kStep, 0, kStep); }
    [[nodiscard]] std::size_t Awake() const {
        std::size_t awake = 0;
        for (const auto& body : bodies_) {
            awake += body->isActive() ? 1 : 0;
        }
        return awake;
    }
    // Zero here means not counted, not that nothing touches; these two exist so that Report can
    // take either scene.
    [[nodiscard]] int Stays() const { return 0; }
    [[nodiscard]] int Contacts() const { return 0; }

private:
    static btTransform Place(Vec3 p) {
        return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    }

    // The order matters: world_ keeps pointers to the four Bullet parts above it, so they must be
    // built first and destroyed last. shapes_ stands before the objects and bodies that point into
    // it, for the same reason.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    magbeads::bench::SphereBoxRegistration sphereBox_{dispatcher_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// Steps from the drop until every bead sleeps (with sleeping on) or for ten seconds.
template <class Scene>
int Settle(Scene& scene, const Options& o) {
    int steps = 0;
    // With sleeping on, a result of 1200 can mean that some beads never came to rest; the `awake`
    // counter tells. With sleeping off the result is always 600.
    while (steps < kSettleCap && (o.sleeping ? scene.Awake() > 0 : steps < 600)) {
        scene.Step();
        ++steps;
    }
    return steps;
}

template <class Scene>
void Report(benchmark::State& state, const Scene& scene, int settleSteps) {
    // Called after the timed loop, so the other three counters show the state at the last measured
    // step.
    state.counters["settleSteps"] = settleSteps;
    state.counters["awake"] = static_cast<double>(scene.Awake());
    state.counters["inTrigger"] = scene.Stays();
    state.counters["contacts"] = scene.Contacts();
}

// One step of the settled scene.
void BM_WorldStep(benchmark::State& state, Options o) {
    WorldScene scene(o);
    const int settled = Settle(scene, o);
    for (auto _ : state) {
        scene.Step();
    }
    Report(state, scene, settled);
}

void BM_BulletStep(benchmark::State& state, Options o, bool tuned) {
    BulletScene scene(o, tuned);
    const int settled = Settle(scene, o);
    for (auto _ : state) {
        scene.Step();
    }
    Report(state, scene, settled);
}

// The first two seconds after the drop, while beads fall, collide and come to rest; the time is
// for all 120 steps.
template <class Scene, class... Args>
void BM_Drop(benchmark::State& state, Args... args) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(args...);
        state.ResumeTiming();
        for (int i = 0; i < 120; ++i) {
            scene->Step();
        }
        state.PauseTiming();
        // Destroyed by hand while the timer is paused; left to the end of the scope, the teardown
        // would fall into the timed part.
        scene.reset();
        state.ResumeTiming();
    }
}

// These wrappers fix the scene type, so that BENCHMARK_CAPTURE gets a plain function name.
void BM_WorldDrop(benchmark::State& state, Options o) {
    BM_Drop<WorldScene>(state, o);
}
void BM_BulletDrop(benchmark::State& state, Options o, bool tuned) {
    BM_Drop<BulletScene>(state, o, tuned);
}

const Options kAwake{.sleeping = false};
const Options kPile{.beads = 1000, .sleeping = false};

}  // namespace

// The layer against plain Bullet with the same tuning, and against Bullet's defaults.
BENCHMARK_CAPTURE(BM_WorldStep, resting, Options{})->Unit(benchmark::kMicrosecond);
// The last argument is `tuned`. Subtracting this time from that of `resting` gives the cost of the
// layer.
BENCHMARK_CAPTURE(BM_BulletStep, resting_plain_same_tuning, Options{}, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BulletStep, resting_plain_bullet_defaults, Options{}, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, resting_no_trigger, Options{.trigger = false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BulletStep, resting_no_trigger_plain_same_tuning, Options{.trigger = false},
                  true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, awake, kAwake)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BulletStep, awake_plain_same_tuning, kAwake, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BulletStep, awake_plain_bullet_defaults, kAwake, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, awake_no_trigger, Options{.sleeping = false, .trigger = false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BulletStep, awake_no_trigger_plain_same_tuning,
                  Options{.sleeping = false, .trigger = false}, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, awake_pile_of_1000, kPile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BulletStep, awake_pile_of_1000_plain_same_tuning, kPile, true)
    ->Unit(benchmark::kMicrosecond);
// Sleeping is on with a sleep time of one second, so beads can already fall asleep within the two
// seconds measured.
BENCHMARK_CAPTURE(BM_WorldDrop, first_120_steps, Options{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BulletDrop, first_120_steps_plain_same_tuning, Options{}, true)
    ->Unit(benchmark::kMillisecond);

// What each choice buys, awake (sleeping off) unless named otherwise.
BENCHMARK_CAPTURE(BM_WorldStep, awake_4_iterations, Options{.iterations = 4, .sleeping = false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, awake_8_iterations, Options{.iterations = 8, .sleeping = false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, awake_10_iterations, Options{.iterations = 10, .sleeping = false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, awake_hull_beads, Options{.sleeping = false, .hullBeads = true})
    ->Unit(benchmark::kMicrosecond);
// For a bead of radius 0.1 this margin is 40 % of the radius, against 4 % in the run above.
BENCHMARK_CAPTURE(BM_WorldStep, awake_hull_beads_margin_0_04,
                  Options{.sleeping = false, .hullBeads = true, .margin = 0.04f})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, awake_no_ccd, Options{.sleeping = false, .ccd = false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, awake_deterministic_pairs,
                  Options{.sleeping = false, .deterministicPairs = true})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, awake_no_warm_starting,
                  Options{.sleeping = false, .warmStarting = false})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, awake_mesh_floor, Options{.sleeping = false, .meshFloor = true})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WorldStep, resting_mesh_floor, Options{.meshFloor = true})
    ->Unit(benchmark::kMicrosecond);
// The angular threshold equals the usual one here; what differs is the linear one (0.8 for 0.16)
// and the time (2 s for 1 s). Compare settleSteps as well as the time.
BENCHMARK_CAPTURE(BM_WorldStep, resting_bullet_sleep_thresholds,
                  Options{.sleepLinear = 0.8f, .sleepAngular = 1.0f, .sleepTime = 2.0f})
    ->Unit(benchmark::kMicrosecond);
// Nothing but the contacts slows a rolling bead here, so check settleSteps and `awake` before
// comparing times: a scene still awake does more work per step.
BENCHMARK_CAPTURE(BM_WorldStep, resting_no_rolling_friction_no_angular_drag,
                  Options{.rollingFriction = 0, .angularDrag = 0})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
