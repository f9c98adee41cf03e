/*
 * Checks which contacts carry rolling friction in the world a BulletContext sets up. The fixture
 * builds a scene with a static floor, a kinematic plank and three spheres, and steps it until
 * contacts exist. The test then looks up the contact of each pair of interest and reads its
 * combined rolling friction.
 */
#include "platform/physics/bullet/BulletContext.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Spheres with rolling friction on a static floor and on a kinematic plank, and one resting on
// another, stepped in the context's own world.
class RollingPile : public testing::Test {
protected:
    RollingPile() : context_(Settings()) {
        // The floor and the plank go in first because the test finds them as objects 0 and 1.
        AddStill(floorShape_, {0, -1, 0}, false);
        AddStill(plankShape_, {5, 0, 0}, true);
        lowest_ = AddSphere({0, 0.1f, 0});
        // The centres are about 0.20025 apart, a hair more than two radii, so this sphere starts
        // just above the lowest one.
        upper_ = AddSphere({0.01f, 0.3f, 0});
        // The plank's top is at 0.05, so a sphere of radius 0.1 starts exactly on it.
        onPlank_ = AddSphere({5, 0.15f, 0});
        for (int step = 0; step < 10; ++step) {
            context_.World().stepSimulation(1.0f / 60.0f, 0);
        }
    }
    ~RollingPile() override {
        // The world holds raw pointers, so the objects are taken out before their owning vector is
        // destroyed.
        for (auto& object : objects_) {
            context_.World().removeCollisionObject(object.get());
        }
    }

    // Static because it is called to build the context, before the fixture's other members exist.
    static PhysicsSettings Settings() {
        PhysicsSettings settings;
        settings.gravity = {0, -100, 0};
        return settings;
    }

    btRigidBody* AddSphere(btVector3 at) {
        btVector3 inertia;
        sphereShape_.calculateLocalInertia(0.01f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(0.01f, nullptr, &sphereShape_, inertia);
        info.m_startWorldTransform.setOrigin(at);
        info.m_rollingFriction = 0.002f;
        auto body = std::make_unique<btRigidBody>(info);
        // The caller gets a plain pointer for lookups; ownership moves to the fixture's list.
        btRigidBody* raw = body.get();
        context_.World().addRigidBody(raw);
        objects_.push_back(std::move(body));
        return raw;
    }

    void AddStill(btCollisionShape& shape, btVector3 at, bool kinematic) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            // Adds the kinematic flag to the ones the body already has, and keeps the plank from
            // ever falling asleep.
            body->setCollisionFlags(body->getCollisionFlags() |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        context_.World().addRigidBody(body.get());
        objects_.push_back(std::move(body));
    }

    // The rolling friction Bullet's contacts between a and b carry, or -1 when they touch nowhere.
    float RollingFrictionBetween(const btCollisionObject* a, const btCollisionObject* b) {
        btDispatcher& dispatcher = *context_.World().getDispatcher();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
            // Bullet may store the two bodies in either order, so both are tried.
            const bool pair = (m.getBody0() == a && m.getBody1() == b) ||
                              (m.getBody0() == b && m.getBody1() == a);
            // A manifold can exist while only the bounding boxes overlap, so it counts only once
            // it has a point.
            if (pair && m.getNumContacts() > 0) {
                return m.getContactPoint(0).m_combinedRollingFriction;
            }
        }
        // Distinct from 0, so the check for two spheres fails if they do not touch at all instead
        // of passing by accident.
        return -1;
    }

    // Declared first and so destroyed last, after the shapes and objects its world was given.
    BulletContext context_;
    btBoxShape floorShape_{{4, 1, 4}};
    btBoxShape plankShape_{{1, 0.05f, 1}};
    btSphereShape sphereShape_{0.1f};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    btRigidBody* lowest_ = nullptr;
    btRigidBody* upper_ = nullptr;
    btRigidBody* onPlank_ = nullptr;
};

TEST_F(RollingPile, RollingFrictionActsAgainstStillCollidersAndNotBetweenMovingBodies) {
    const btCollisionObject* floor = objects_[0].get();
    const btCollisionObject* plank = objects_[1].get();
    EXPECT_GT(RollingFrictionBetween(lowest_, floor), 0) << "a sphere on the static floor";
    EXPECT_GT(RollingFrictionBetween(onPlank_, plank), 0) << "a sphere on a kinematic plank";
    EXPECT_EQ(RollingFrictionBetween(upper_, lowest_), 0) << "a sphere resting on another";
}

}  // namespace
}  // namespace engine
