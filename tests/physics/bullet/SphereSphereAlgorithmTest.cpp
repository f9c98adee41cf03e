#include "platform/physics/bullet/SphereSphereAlgorithm.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/bullet/BulletContext.h"

namespace engine {
namespace {

constexpr float kRadius = 0.05f;

// A ball resting on a fixed ball straight below it, in the context's own world under the game's
// gravity: a contact that neither slides nor turns.
class BallOnBall : public testing::Test {
protected:
    BallOnBall() : context_(Settings()) {
        btRigidBody::btRigidBodyConstructionInfo fixed(0, nullptr, &shape_);
        base_ = Add(std::make_unique<btRigidBody>(fixed), {0, 0, 0});
        btVector3 inertia;
        shape_.calculateLocalInertia(0.01f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(0.01f, nullptr, &shape_, inertia);
        top_ = static_cast<btRigidBody*>(
            Add(std::make_unique<btRigidBody>(info), {0, 2 * kRadius - 0.001f, 0}));
        top_->setActivationState(DISABLE_DEACTIVATION);
    }
    ~BallOnBall() override {
        for (auto& object : objects_) {
            context_.World().removeCollisionObject(object.get());
        }
    }

    static PhysicsSettings Settings() {
        PhysicsSettings settings;
        settings.gravity = {0, -100, 0};
        return settings;
    }

    btCollisionObject* Add(std::unique_ptr<btRigidBody> body, btVector3 at) {
        body->getWorldTransform().setOrigin(at);
        btRigidBody* raw = body.get();
        context_.World().addRigidBody(raw);
        objects_.push_back(std::move(body));
        return raw;
    }

    void Step() { context_.World().stepSimulation(1.0f / 60.0f, 0); }

    // One step with the upper ball still, `gap` above the base.
    void HoldAt(float gap) {
        top_->getWorldTransform().setOrigin({0, 2 * kRadius + gap, 0});
        top_->setLinearVelocity(btVector3(0, 0, 0));
        top_->setAngularVelocity(btVector3(0, 0, 0));
        Step();
    }

    // The manifold between the two balls, or null.
    const btPersistentManifold* Contact() const {
        btDispatcher& dispatcher = *context_.World().getDispatcher();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() > 0) {
                return m;
            }
        }
        return nullptr;
    }

    BulletContext context_;
    btSphereShape shape_{kRadius};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    btCollisionObject* base_ = nullptr;
    btRigidBody* top_ = nullptr;
};

TEST_F(BallOnBall, ARestingContactKeepsItsPointAndImpulseFromStepToStep) {
    for (int step = 0; step < 30; ++step) {
        Step();
    }
    const btPersistentManifold* contact = Contact();
    ASSERT_NE(contact, nullptr);
    ASSERT_EQ(contact->getNumContacts(), 1);
    const btManifoldPoint& point = contact->getContactPoint(0);
    // Bullet's own algorithm made a new point, with no impulse to start from, every step.
    EXPECT_GE(point.getLifeTime(), 25);
    // The ball's weight over a step, within the solver's slack.
    EXPECT_NEAR(point.getAppliedImpulse(), 0.01f * 100 / 60, 0.004f);
    EXPECT_NEAR(top_->getWorldTransform().getOrigin().y(), 2 * kRadius, 0.002f);
    EXPECT_NEAR(point.m_normalWorldOnB.y(), base_ == contact->getBody1() ? 1.0f : -1.0f, 1e-4f);
}

TEST_F(BallOnBall, AContactIsForgottenOnceTheBallsPartBeyondTheBreakingDistance) {
    for (int step = 0; step < 10; ++step) {
        Step();
    }
    ASSERT_NE(Contact(), nullptr);
    struct Case {
        const char* name;
        float gap;
        bool kept;
    };
    // Bullet's breaking distance, 0.02 units, whatever the balls' size.
    const Case cases[] = {{"touching", 0, true},
                          {"just apart", 0.005f, true},
                          {"within the breaking distance", 0.015f, true},
                          {"beyond it", 0.03f, false}};
    // Held still without weight, so that only the gap decides.
    top_->setGravity(btVector3(0, 0, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HoldAt(0);
        HoldAt(c.gap);
        EXPECT_EQ(Contact() != nullptr, c.kept);
    }
}

}  // namespace
}  // namespace engine
