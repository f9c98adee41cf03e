/*
 * Runs heaps of spheres in plain Bullet worlds to check PresizedConstraintSolver: its pools keep
 * their size when large enough, grow when too small, and its results equal those of Bullet's
 * sequential impulse solver. SpherePile owns everything in a scene except the solver, which the
 * test passes in and must keep alive longer than the pile. Each test steps its piles by hand and
 * then reads the solver's capacities or the bodies' state.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/PresizedConstraintSolver.h"

namespace engine {
namespace {

// Rolling and spinning friction given to every body of a pile, the floor included.
struct Friction {
    float rolling = 0.01f;
    float spinning = 0.01f;
};

// A box of rolling spheres dropped in a heap, stepped in a plain Bullet world with the solver.
struct SpherePile {
    // The members are all built before this body runs, so Add can already use the shapes and the
    // friction declared after the world.
    explicit SpherePile(btSequentialImpulseConstraintSolver& solver, Friction surface = {})
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          friction(surface) {
        world.setGravity({0, -10, 0});
        // Mass 0 makes the floor static. Its half height is 1 and its centre is at -1, which puts
        // its top at y = 0.
        Add(floorShape, 0, {0, -1, 0});
        for (int i = 0; i < 64; ++i) {
            // Four columns of sixteen spheres in one plane, spaced by their diameter of 1. The
            // last one, i = 63, starts at x = 3, y = 16.
            Add(sphereShape, 1, {static_cast<float>(i % 4), 1.0f + static_cast<float>(i / 4), 0});
        }
    }
    ~SpherePile() {
        // The bodies are declared last and so destroyed first; the world must let go of them
        // before that, as it holds only raw pointers.
        for (auto& body : bodies) {
            world.removeRigidBody(body.get());
        }
    }
    SpherePile(const SpherePile&) = delete;
    SpherePile& operator=(const SpherePile&) = delete;

    void Add(btCollisionShape& shape, float mass, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape.calculateLocalInertia(mass, inertia);
        }
        // There is no motion state, so the start pose goes in through the construction info and
        // the tests read the body's world transform directly.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_rollingFriction = friction.rolling;
        info.m_spinningFriction = friction.spinning;
        // Each body is allocated on its own, so the world's pointer to it stays good when the
        // vector grows.
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape{{10, 1, 10}};
    btSphereShape sphereShape{0.5f};
    Friction friction;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

TEST(PresizedConstraintSolverTest, HoldsAPileWithinThePoolsReservedAtTheStart) {
    PresizedConstraintSolver solver(80, 512);
    EXPECT_GE(solver.BodyCapacity(), 81);
    EXPECT_GE(solver.ContactCapacity(), 512);
    EXPECT_GE(solver.RollingFrictionCapacity(), 3 * 512);
    // The real capacities may exceed the request, so they are noted here and compared for equality
    // after the run.
    const int bodies = solver.BodyCapacity();
    const int contacts = solver.ContactCapacity();
    const int rolling = solver.RollingFrictionCapacity();
    {
        SpherePile pile(solver);
        for (int step = 0; step < 240; ++step) {
            // With zero substeps allowed, Bullet takes a single step of exactly the time passed,
            // without interpolation.
            pile.world.stepSimulation(1.0f / 60.0f, 0);
        }
        EXPECT_GT(pile.dispatcher.getNumManifolds(), 64) << "the spheres lie in a heap";
        EXPECT_LT(pile.bodies.back()->getWorldTransform().getOrigin().y(), 16.0f);
    }
    EXPECT_EQ(solver.BodyCapacity(), bodies);
    EXPECT_EQ(solver.ContactCapacity(), contacts);
    EXPECT_EQ(solver.RollingFrictionCapacity(), rolling);
}

TEST(PresizedConstraintSolverTest, GrowsPastItsReservationWhenItMust) {
    // Room for 2 bodies and 2 contacts, against a scene of 65 bodies.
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh solvers for every case, so nothing carries over from one friction setting to the
        // next. They are declared before the piles and therefore outlive them.
        btSequentialImpulseConstraintSolver bulletSolver;
        PresizedConstraintSolver ourSolver(80, 512);
        SpherePile bullet(bulletSolver, c.friction);
        SpherePile ours(ourSolver, c.friction);
        for (SpherePile* pile : {&bullet, &ours}) {
            // Contacts deeper than this are recovered by split impulse.
            pile->world.getSolverInfo().m_splitImpulsePenetrationThreshold = -0.001f;
        }
        int mostManifolds = 0;
        for (int step = 0; step < 300; ++step) {
            bullet.world.stepSimulation(1.0f / 60.0f, 0);
            ours.world.stepSimulation(1.0f / 60.0f, 0);
            // The peak is kept because the heap may have spread out by the last step.
            mostManifolds = std::max(mostManifolds, ours.dispatcher.getNumManifolds());
            // Both piles add their bodies in the same order, so equal indices mean the same body;
            // index 0 is the floor.
            for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
                const btRigidBody& a = *bullet.bodies[i];
                const btRigidBody& b = *ours.bodies[i];
                // Compared without any tolerance: a difference in the last bit of one component is
                // a failure.
                const bool same =
                    a.getWorldTransform().getOrigin() == b.getWorldTransform().getOrigin() &&
                    a.getWorldTransform().getBasis() == b.getWorldTransform().getBasis() &&
                    a.getLinearVelocity() == b.getLinearVelocity() &&
                    a.getAngularVelocity() == b.getAngularVelocity();
                ASSERT_TRUE(same) << "body " << i << " at step " << step;
            }
        }
        EXPECT_GT(mostManifolds, 64) << "the spheres lay in a heap";
    }
}

}  // namespace
}  // namespace engine
