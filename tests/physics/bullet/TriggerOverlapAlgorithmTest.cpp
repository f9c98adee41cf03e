#include "platform/physics/bullet/TriggerOverlapAlgorithm.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "physics/PhysicsTestContext.h"
#include "platform/physics/bullet/BulletContext.h"

namespace engine {
namespace {

// Overlap as GJK sees it: the distance of the cores against the margins, or cores that overlap.
bool GjkOverlap(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                const btTransform& poseB) {
    btGjkEpaSolver2::sResults result;
    if (!btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, poseB.getOrigin() - poseA.getOrigin(),
                                   result)) {
        return true;
    }
    return result.distance - a.getMargin() - b.getMargin() <= 0;
}

// A trigger and a solid collision object in the context's world, moved about and tested.
class TriggerPair {
public:
    TriggerPair(btConvexShape& trigger, btConvexShape& shape) : context_(PhysicsSettings{}) {
        trigger_.setCollisionShape(&trigger);
        trigger_.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        shape_.setCollisionShape(&shape);
        // The dynamics world files plain collision objects as static, which never meet.
        context_.World().addCollisionObject(&trigger_, btBroadphaseProxy::DefaultFilter,
                                            btBroadphaseProxy::AllFilter);
        context_.World().addCollisionObject(&shape_, btBroadphaseProxy::DefaultFilter,
                                            btBroadphaseProxy::AllFilter);
    }
    ~TriggerPair() {
        context_.World().removeCollisionObject(&shape_);
        context_.World().removeCollisionObject(&trigger_);
    }
    TriggerPair(const TriggerPair&) = delete;
    TriggerPair& operator=(const TriggerPair&) = delete;

    // Whether the trigger reports the shape at `pose`, as the world's trigger events read it.
    bool Overlaps(const btTransform& pose) {
        shape_.setWorldTransform(pose);
        context_.World().performDiscreteCollisionDetection();
        btDispatcher& dispatcher = *context_.World().getDispatcher();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                if (manifold.getContactPoint(p).getDistance() <= 0) {
                    return true;
                }
            }
        }
        return false;
    }

    void PlaceTrigger(const btTransform& pose) { trigger_.setWorldTransform(pose); }

    // The points the trigger leaves for the shape at `pose`.
    std::vector<btManifoldPoint> PointsAt(const btTransform& pose) {
        shape_.setWorldTransform(pose);
        context_.World().performDiscreteCollisionDetection();
        std::vector<btManifoldPoint> points;
        btDispatcher& dispatcher = *context_.World().getDispatcher();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
            for (int p = 0; p < manifold.getNumContacts(); ++p) {
                points.push_back(manifold.getContactPoint(p));
            }
        }
        return points;
    }

private:
    BulletContext context_;
    btCollisionObject trigger_;
    btCollisionObject shape_;
};

btConvexHullShape Icosahedron(btScalar radius) {
    const btScalar g = (1 + std::sqrt(btScalar(5))) / 2;
    const btScalar s = radius / std::sqrt(1 + g * g);
    btConvexHullShape hull;
    for (btScalar a : {-s, s}) {
        for (btScalar b : {-g * s, g * s}) {
            hull.addPoint({0, a, b}, false);
            hull.addPoint({a, b, 0}, false);
            hull.addPoint({b, 0, a}, false);
        }
    }
    hull.recalcLocalAabb();
    hull.setMargin(0.004f);
    return hull;
}

// Bead-sized shapes against the game's kinds of trigger, at poses from deep inside through the
// surface to well outside, turned every way: the trigger must answer as GJK does.
TEST(TriggerOverlapAlgorithmTest, AnyConvexShapeOverlapsATriggerExactlyWhenGjkSaysSo) {
    btBoxShape compartment({0.6f, 0.3f, 0.5f});
    compartment.setMargin(0.004f);
    btCapsuleShape tube(0.35f, 0.8f);
    btSphereShape ball(0.4f);
    btBoxShape coin({0.1f, 0.03f, 0.1f});
    coin.setMargin(0.004f);
    btBoxShape cube({0.1f, 0.1f, 0.1f});
    cube.setMargin(0.004f);
    btCylinderShape disc({0.1f, 0.04f, 0.1f});
    btConvexHullShape gem = Icosahedron(0.12f);
    struct Case {
        const char* name;
        btConvexShape* trigger;
        btConvexShape* shape;
    } cases[] = {
        {"coin in a compartment", &compartment, &coin},
        {"disc in a compartment", &compartment, &disc},
        {"gem in a compartment", &compartment, &gem},
        {"coin in a tube", &tube, &coin},
        {"cube in a compartment", &compartment, &cube},
        {"cube in a tube", &tube, &cube},
        {"gem in a tube", &tube, &gem},
        {"coin in a ball", &ball, &coin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerPair pair(*c.trigger, *c.shape);
        const btTransform triggerPose(btQuaternion(btVector3(1, 2, 3).normalized(), 0.4f),
                                      btVector3(0.5f, 0.2f, -0.3f));
        pair.PlaceTrigger(triggerPose);
        std::mt19937 random(11);
        std::uniform_real_distribution<btScalar> unit(-1, 1);
        int inside = 0;
        int outside = 0;
        for (int i = 0; i < 600; ++i) {
            const btVector3 direction = btVector3(unit(random), unit(random), unit(random));
            const btScalar reach = 0.9f * (static_cast<btScalar>(i % 60) / 60);
            const btQuaternion turn(btVector3(unit(random), unit(random), 1).normalized(),
                                    3 * unit(random));
            const btTransform pose(turn, triggerPose.getOrigin() + direction * reach);
            const bool expected = GjkOverlap(*c.trigger, triggerPose, *c.shape, pose);
            ASSERT_EQ(pair.Overlaps(pose), expected) << "pose " << i;
            (expected ? inside : outside) += 1;
        }
        EXPECT_GT(inside, 50);
        EXPECT_GT(outside, 50);
    }
}

// Shapes passing through triggers step by step, by each way of telling: the one point a pair
// keeps from step to step holds this step's answer alone, field for field the point a pair
// met for the first time at that pose leaves.
TEST(TriggerOverlapAlgorithmTest, APairsPointEachStepIsTheOneANewPairWouldLeave) {
    btBoxShape compartment({0.6f, 0.3f, 0.5f});
    compartment.setMargin(0.004f);
    btCapsuleShape tube(0.35f, 0.8f);
    btSphereShape bead(0.1f);
    btBoxShape cube({0.1f, 0.1f, 0.1f});
    cube.setMargin(0.004f);
    btConvexHullShape gem = Icosahedron(0.12f);
    struct Case {
        const char* name;
        btConvexShape* trigger;
        btConvexShape* shape;
    } cases[] = {
        {"bead through a compartment", &compartment, &bead},
        {"cube through a tube", &tube, &cube},
        {"gem through a compartment", &compartment, &gem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerPair kept(*c.trigger, *c.shape);
        int overlapping = 0;
        for (int step = 0; step < 60; ++step) {
            const btScalar t = static_cast<btScalar>(step) / 60;
            const btTransform pose(btQuaternion(btVector3(1, 1, 0).normalized(), 3 * t),
                                   btVector3(-1.2f + 2.4f * t, 0.1f, 0.2f * t));
            TriggerPair fresh(*c.trigger, *c.shape);
            const std::vector<btManifoldPoint> expected = fresh.PointsAt(pose);
            const std::vector<btManifoldPoint> actual = kept.PointsAt(pose);
            ASSERT_EQ(actual.size(), expected.size()) << "step " << step;
            for (std::size_t p = 0; p < expected.size(); ++p) {
                SCOPED_TRACE(testing::Message() << "step " << step);
                const btManifoldPoint& a = actual[p];
                const btManifoldPoint& e = expected[p];
                EXPECT_EQ(a.m_distance1, e.m_distance1);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(a.m_normalWorldOnB[k], e.m_normalWorldOnB[k]);
                    EXPECT_EQ(a.m_localPointA[k], e.m_localPointA[k]);
                    EXPECT_EQ(a.m_localPointB[k], e.m_localPointB[k]);
                    EXPECT_EQ(a.m_positionWorldOnA[k], e.m_positionWorldOnA[k]);
                    EXPECT_EQ(a.m_positionWorldOnB[k], e.m_positionWorldOnB[k]);
                }
                EXPECT_EQ(a.m_partId0, e.m_partId0);
                EXPECT_EQ(a.m_index1, e.m_index1);
                EXPECT_EQ(a.m_lifeTime, e.m_lifeTime);
                EXPECT_EQ(a.m_appliedImpulse, e.m_appliedImpulse);
                ++overlapping;
            }
        }
        EXPECT_GT(overlapping, 10);
    }
}

// A body of two pieces (a box and a cylinder, so that both go through the trigger's bounds test)
// with only one piece inside a box trigger: the trigger names that piece alone.
TEST(TriggerOverlapAlgorithmTest, ATriggerNamesThePieceOfABodyThatIsInside) {
    PhysicsSettings settings;
    settings.gravity = {};
    PhysicsWorld world(settings);
    ColliderDesc zone;
    zone.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
    zone.isTrigger = true;
    const ColliderId trigger = world.CreateCollider(zone);
    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        BodyDesc body;
        body.pose.position = {side * 0.6f, 0, 0};
        body.useGravity = false;
        const BodyId id = world.CreateBody(body);
        // The piece inside comes second, so that a lost piece index would name the other.
        ColliderDesc piece;
        piece.body = id;
        piece.shape = ShapeDesc::Cylinder(0.1f, 0.2f);
        piece.pose.position = {side * 0.3f, 0, 0};
        const ColliderId outside = world.CreateCollider(piece);
        piece.shape = ShapeDesc::Box({0.1f, 0.1f, 0.1f});
        piece.pose.position = {-side * 0.3f, 0, 0};
        const ColliderId inside = world.CreateCollider(piece);
        test::RecordingListener events;
        world.Step(&events);
        EXPECT_EQ(events.Count(TriggerPhase::Enter, trigger, inside), 1);
        EXPECT_EQ(events.Mentions(outside), 0);
        world.DestroyBody(id);
        world.Step(nullptr);
    }
}

}  // namespace
}  // namespace engine
