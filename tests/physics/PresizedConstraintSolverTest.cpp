#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/PresizedConstraintSolver.h"

namespace engine {
namespace {

// A box of rolling spheres dropped in a heap, stepped in a plain Bullet world with the solver.
struct SpherePile {
    explicit SpherePile(PresizedConstraintSolver& solver)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity({0, -10, 0});
        Add(floorShape, 0, {0, -1, 0});
        for (int i = 0; i < 64; ++i) {
            Add(sphereShape, 1, {static_cast<float>(i % 4), 1.0f + static_cast<float>(i / 4), 0});
        }
    }
    ~SpherePile() {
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
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_rollingFriction = 0.01f;
        info.m_spinningFriction = 0.01f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape{{10, 1, 10}};
    btSphereShape sphereShape{0.5f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

TEST(PresizedConstraintSolverTest, HoldsAPileWithinThePoolsReservedAtTheStart) {
    PresizedConstraintSolver solver(80, 512);
    EXPECT_GE(solver.BodyCapacity(), 81);
    EXPECT_GE(solver.ContactCapacity(), 512);
    EXPECT_GE(solver.RollingFrictionCapacity(), 3 * 512);
    const int bodies = solver.BodyCapacity();
    const int contacts = solver.ContactCapacity();
    const int rolling = solver.RollingFrictionCapacity();
    {
        SpherePile pile(solver);
        for (int step = 0; step < 240; ++step) {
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
    PresizedConstraintSolver solver(2, 2);
    SpherePile pile(solver);
    for (int step = 0; step < 240; ++step) {
        pile.world.stepSimulation(1.0f / 60.0f, 0);
    }
    EXPECT_GT(solver.ContactCapacity(), 2);
    EXPECT_GT(pile.bodies.back()->getWorldTransform().getOrigin().y(), 0.0f)
        << "the top sphere still rests on the others";
}

}  // namespace
}  // namespace engine
