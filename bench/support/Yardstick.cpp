/*
 * Times single steps of a small Bullet world and gives back their median. The world's constructor
 * does all the building and settling, so the timing loop meets only spheres already at rest on the
 * floor, and each pass reads the clock just around one step. Shapes and bodies are owned by the
 * world object, while Bullet keeps raw pointers to them, so their lifetimes follow the member
 * order and the destructor.
 */
#include "Yardstick.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "SphereBoxRegistration.h"

namespace magbeads::bench {
namespace {

constexpr int kSpheres = 101;
constexpr btScalar kRadius = 0.1f;
constexpr btScalar kStep = 1.0f / 60.0f;
constexpr btScalar kFloorHalf = 1.5f;
constexpr int kSettleSteps = 120;

class YardstickWorld {
public:
    YardstickWorld()
        : dispatcher_(&configuration_),
          sphereBox_(dispatcher_),
          world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          sphere_(kRadius) {
        world_.setGravity(btVector3(0, -100, 0));
        // The floor and four walls around it.
        AddBox(btVector3(kFloorHalf + 0.1f, 0.1f, kFloorHalf + 0.1f), btVector3(0, -0.1f, 0));
        for (const btScalar side : {-1.0f, 1.0f}) {
            AddBox(btVector3(0.1f, 0.5f, kFloorHalf),
                   btVector3(side * (kFloorHalf + 0.1f), 0.5f, 0));
            AddBox(btVector3(kFloorHalf, 0.5f, 0.1f),
                   btVector3(0, 0.5f, side * (kFloorHalf + 0.1f)));
        }
        // A 10 x 10 grid just above the floor, one more on top.
        for (int i = 0; i < kSpheres; ++i) {
            // Sphere 57 is column 7, row 5: x = -1.2 + 1.82 = 0.62, z = -1.2 + 1.3 = 0.1. The 0.26
            // spacing leaves 0.06 between neighbours, so none start overlapping.
            const btVector3 at =
                i < 100 ? btVector3(-1.2f + 0.26f * static_cast<btScalar>(i % 10), kRadius + 0.01f,
                                    -1.2f + 0.26f * static_cast<btScalar>(i / 10))
                        : btVector3(0.01f, 3 * kRadius + 0.02f, 0.02f);
            AddSphere(at);
        }
        for (int i = 0; i < kSettleSteps; ++i) {
            Step();
        }
    }
    YardstickWorld(const YardstickWorld&) = delete;
    YardstickWorld& operator=(const YardstickWorld&) = delete;

    // Bodies are destroyed before the world, being declared after it, so they must leave it first
    // or it would hold dangling pointers.
    ~YardstickWorld() {
        for (auto& body : bodies_) {
            world_.removeRigidBody(body.get());
        }
    }

    // The time passed equals the fixed step, so each call runs exactly one substep and no
    // interpolation remainder builds up.
    void Step() { world_.stepSimulation(kStep, 1, kStep); }

private:
    void AddBox(const btVector3& half, const btVector3& centre) {
        boxes_.push_back(std::make_unique<btBoxShape>(half));
        AddBody(0, boxes_.back().get(), centre);
    }

    void AddSphere(const btVector3& centre) {
        btRigidBody& body = AddBody(1, &sphere_, centre);
        // Spheres at rest would otherwise fall asleep, and the timed steps would have almost
        // nothing to solve.
        body.setActivationState(DISABLE_DEACTIVATION);
    }

    btRigidBody& AddBody(btScalar mass, btCollisionShape* shape, const btVector3& centre) {
        // Zero mass makes a body static in Bullet, and its inertia stays zero.
        btVector3 inertia(0, 0, 0);
        if (mass > 0) {
            shape->calculateLocalInertia(mass, inertia);
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(centre);
        bodies_.push_back(std::make_unique<btRigidBody>(info));
        world_.addRigidBody(bodies_.back().get());
        return *bodies_.back();
    }

    // Order matters: each member is built from those above it and destroyed before them.
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    SphereBoxRegistration sphereBox_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btSphereShape sphere_;
    std::vector<std::unique_ptr<btBoxShape>> boxes_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

}  // namespace

double YardstickStepSeconds(int steps) {
    using Clock = std::chrono::steady_clock;
    YardstickWorld world;
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const auto start = Clock::now();
        world.Step();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // Only the middle element needs its place: for 600 steps that is index 300, the upper of the
    // two middle times. At least one step is required.
    std::nth_element(times.begin(), times.begin() + steps / 2, times.end());
    return times[static_cast<std::size_t>(steps / 2)];
}

}  // namespace magbeads::bench
