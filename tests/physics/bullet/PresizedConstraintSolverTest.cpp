/*
 * Drops 64 spheres or cubes on a floor in plain Bullet worlds and steps them with the presized
 * solver. The first two tests watch the solver's pool capacities, which must stay put when the
 * reservation is big enough and grow when it is not. The last builds two identical piles, one per
 * solver, steps them in lockstep and demands equal poses and velocities. A pile only borrows its
 * solver, so each test declares the solver first and lets it outlive the pile.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/bullet/PresizedConstraintSolver.h"

namespace engine {
namespace {

// The last test fills this by position, so a new or moved field changes the meaning of its cases.
struct Friction {
    float rolling = 0.01f;
    float spinning = 0.01f;
    float restitution = 0;
    // Tumbling cubes instead of spheres.
    bool cubes = false;
    // A kinematic paddle sweeping through the heap.
    bool paddle = false;
    // Every falling body's angular factor.
    float turning = 1;
};

// A box of rolling spheres dropped in a heap, stepped in a plain Bullet world with the solver.
struct SpherePile {
    explicit SpherePile(btSequentialImpulseConstraintSolver& solver, Friction surface = {})
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          friction(surface) {
        world.setGravity({0, -10, 0});
        // The floor's half height is 1, so its top lies at y = 0.
        Add(floorShape, 0, {0, -1, 0});
        for (int i = 0; i < 64; ++i) {
            // Four columns of sixteen in the plane z = 0, one diameter apart. The last body, i =
            // 63, starts at (3, 16, 0).
            const btVector3 at(static_cast<float>(i % 4), 1.0f + static_cast<float>(i / 4), 0);
            if (friction.cubes) {
                Add(cubeShape, 1, at,
                    btQuaternion(btVector3(1, 2, 3).normalized(), 0.3f * static_cast<float>(i)));
            } else {
                Add(sphereShape, 1, at);
            }
        }
        if (friction.paddle) {
            // The paddle goes in last, so the falling bodies keep the same indices with or without
            // it.
            Add(paddleShape, 0, PaddleAt(0));
            paddle = bodies.back().get();
            paddle->setCollisionFlags(paddle->getCollisionFlags() |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
            // Bullet puts a zero-mass body to sleep when it is added, and derives a kinematic
            // body's velocity from its movement only while it is awake.
            paddle->setActivationState(DISABLE_DEACTIVATION);
        }
    }

    static btVector3 PaddleAt(int step) {
        // Moves 0.05 a step, 3 units a second, from x = -2 to 5.95 at step 159, then jumps back to
        // -2 at step 160. A 300-step run therefore includes one jump.
        return {-2.0f + 0.05f * static_cast<float>(step % 160), 0.5f, 0};
    }

    void Step(int step) {
        if (paddle != nullptr) {
            paddle->setWorldTransform(btTransform(btQuaternion::getIdentity(), PaddleAt(step)));
        }
        // With zero substeps Bullet takes a single step of exactly the given length, with no time
        // carried over.
        world.stepSimulation(1.0f / 60.0f, 0);
    }
    // The bodies are destroyed before the world, as they are declared after it, and the world's
    // destructor still visits whatever objects it holds.
    ~SpherePile() {
        for (auto& body : bodies) {
            world.removeRigidBody(body.get());
        }
    }
    SpherePile(const SpherePile&) = delete;
    SpherePile& operator=(const SpherePile&) = delete;

    void Add(btCollisionShape& shape, float mass, btVector3 at,
             btQuaternion turn = btQuaternion::getIdentity()) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape.calculateLocalInertia(mass, inertia);
        }
        // Without a motion state the body takes its pose from m_startWorldTransform. Zero mass
        // with zero inertia makes it static.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = btTransform(turn, at);
        info.m_rollingFriction = friction.rolling;
        info.m_spinningFriction = friction.spinning;
        info.m_restitution = friction.restitution;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        if (mass > 0) {
            bodies.back()->setAngularFactor(friction.turning);
        }
        world.addRigidBody(bodies.back().get());
    }

    // The world keeps pointers to the three members above it, so they must be built before it and
    // destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape{{10, 1, 10}};
    btSphereShape sphereShape{0.5f};
    btBoxShape cubeShape{{0.4f, 0.4f, 0.4f}};
    btBoxShape paddleShape{{0.3f, 1.0f, 3.0f}};
    Friction friction;
    // The world holds raw pointers to these bodies. Owning them through unique_ptr keeps their
    // addresses valid while the vector grows.
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* paddle = nullptr;
};

TEST(PresizedConstraintSolverTest, HoldsAPileWithinThePoolsReservedAtTheStart) {
    PresizedConstraintSolver solver(80, 512);
    // One more than asked: Bullet's solver uses an extra body to stand for all static ones.
    EXPECT_GE(solver.BodyCapacity(), 81);
    EXPECT_GE(solver.ContactCapacity(), 512);
    // A contact can need three such rows, one about its normal and two about its tangents.
    EXPECT_GE(solver.RollingFrictionCapacity(), 3 * 512);
    const int bodies = solver.BodyCapacity();
    const int contacts = solver.ContactCapacity();
    const int rolling = solver.RollingFrictionCapacity();
    {
        SpherePile pile(solver);
        for (int step = 0; step < 240; ++step) {
            pile.world.stepSimulation(1.0f / 60.0f, 0);
        }
        // Four separate columns would give only 64 pairs, 4 with the floor and 60 between spheres,
        // so more means that neighbours meet sideways too.
        EXPECT_GT(pile.dispatcher.getNumManifolds(), 64) << "the spheres lie in a heap";
        EXPECT_LT(pile.bodies.back()->getWorldTransform().getOrigin().y(), 16.0f);
    }
    EXPECT_EQ(solver.BodyCapacity(), bodies);
    EXPECT_EQ(solver.ContactCapacity(), contacts);
    EXPECT_EQ(solver.RollingFrictionCapacity(), rolling);
}

TEST(PresizedConstraintSolverTest, GrowsPastItsReservationWhenItMust) {
    // Far too little for 65 bodies, so the pools have to grow in the middle of the simulation.
    PresizedConstraintSolver solver(2, 2);
    SpherePile pile(solver);
    for (int step = 0; step < 240; ++step) {
        pile.world.stepSimulation(1.0f / 60.0f, 0);
    }
    EXPECT_GT(solver.ContactCapacity(), 2);
    EXPECT_GT(pile.bodies.back()->getWorldTransform().getOrigin().y(), 0.0f)
        << "the top sphere still rests on the others";
}

// The solver's own iterations must move every body exactly as Bullet's do: poses and velocities
// bit for bit, through the drop, the collisions with split-impulse recovery and the settling.
TEST(PresizedConstraintSolverTest, MovesEveryBodyExactlyAsBulletsOwnSolverDoes) {
    const struct {
        const char* name;
        Friction friction;
    } cases[] = {
        {"rolling and spinning friction", {0.01f, 0.01f}},
        {"rolling friction only", {0.01f, 0}},
        {"no rolling friction", {0, 0}},
        {"tumbling cubes", {0.01f, 0, 0, true, false}},
        {"bouncing spheres swept by a kinematic paddle", {0.01f, 0.01f, 0.6f, false, true}},
        {"cubes that cannot turn", {0.01f, 0, 0, true, false, 0}},
        {"spheres that turn at half the rate", {0.01f, 0.01f, 0, false, false, 0.5f}},
    };
    for (const auto& c : cases) {
        for (const bool bulletIterations : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(bulletIterations ? "switched to Bullet's iterations" : "own iterations");
            // Solvers and worlds are new for each run, so no case inherits state from the one
            // before.
            btSequentialImpulseConstraintSolver bulletSolver;
            PresizedConstraintSolver ourSolver(80, 512, bulletIterations, 0);
            SpherePile bullet(bulletSolver, c.friction);
            SpherePile ours(ourSolver, c.friction);
            for (SpherePile* pile : {&bullet, &ours}) {
                // Contacts deeper than this are recovered by split impulse.
                pile->world.getSolverInfo().m_splitImpulsePenetrationThreshold = -0.001f;
            }
            int mostManifolds = 0;
            for (int step = 0; step < 300; ++step) {
                bullet.Step(step);
                ours.Step(step);
                // Guards against a comparison that passes only because the bodies never met.
                mostManifolds = std::max(mostManifolds, ours.dispatcher.getNumManifolds());
                // Both piles add their bodies in the same order, so equal indices mean the same
                // body, floor and paddle included.
                for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
                    const btRigidBody& a = *bullet.bodies[i];
                    const btRigidBody& b = *ours.bodies[i];
                    // Compared without any tolerance, since one rounding difference soon grows
                    // into a different heap. A NaN fails as well.
                    const bool same =
                        a.getWorldTransform().getOrigin() == b.getWorldTransform().getOrigin() &&
                        a.getWorldTransform().getBasis() == b.getWorldTransform().getBasis() &&
                        a.getLinearVelocity() == b.getLinearVelocity() &&
                        a.getAngularVelocity() == b.getAngularVelocity();
                    // Ends the whole test at the first difference, because everything after it
                    // would differ too.
                    ASSERT_TRUE(same) << "body " << i << " at step " << step;
                }
            }
            EXPECT_GT(mostManifolds, 64) << "the spheres lay in a heap";
        }
    }
}

}  // namespace
}  // namespace engine
