/*
 * Feeds the same moving pairs of shapes to two Bullet collision worlds, one with Bullet's stock
 * dispatcher and one with ShapePairDispatcher, and requires equal contacts. PairWorld owns such a
 * world and its two objects; Step places them and runs detection, and Manifolds exposes the
 * result. The test moves both worlds in lockstep, because manifolds carry points over from earlier
 * steps and the two histories have to match. Manifolds and points are paired by index, so their
 * order counts as well as their values.
 */
#include "platform/physics/BoxBoxAlgorithm.h"

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/ShapePairDispatcher.h"

namespace engine {
namespace {

// A collision world holding two objects, with either Bullet's own dispatcher or the engine's.
class PairWorld {
public:
    // The shapes are borrowed and must outlive the world; the test hands the same ones to both
    // worlds. Friction and restitution are set alike in both, so the combined values in the
    // contact points can be compared.
    PairWorld(bool engineDispatcher, btCollisionShape& shape0, btCollisionShape& shape1) {
        dispatcher_ = engineDispatcher ? std::make_unique<ShapePairDispatcher>(&configuration_)
                                       : std::make_unique<btCollisionDispatcher>(&configuration_);
        world_ =
            std::make_unique<btCollisionWorld>(dispatcher_.get(), &broadphase_, &configuration_);
        objects_[0].setCollisionShape(&shape0);
        objects_[1].setCollisionShape(&shape1);
        for (btCollisionObject& object : objects_) {
            object.setFriction(0.4f);
            object.setRestitution(0.1f);
            world_->addCollisionObject(&object);
        }
    }
    // The objects are declared after the world and so are destroyed before it. Taking them out
    // first keeps the world's destructor, which goes through the objects it still holds, from
    // touching dead ones.
    ~PairWorld() {
        for (btCollisionObject& object : objects_) {
            world_->removeCollisionObject(&object);
        }
    }
    PairWorld(const PairWorld&) = delete;
    PairWorld& operator=(const PairWorld&) = delete;

    // Moves the objects, finds their contacts, and gives every point the impulses a solver
    // would have left, so that the points kept show whether they were kept.
    void Step(const btTransform& pose0, const btTransform& pose1, int step) {
        objects_[0].setWorldTransform(pose0);
        objects_[1].setWorldTransform(pose1);
        world_->performDiscreteCollisionDetection();
        for (btPersistentManifold* manifold : Manifolds()) {
            for (int p = 0; p < manifold->getNumContacts(); ++p) {
                btManifoldPoint& point = manifold->getContactPoint(p);
                point.m_appliedImpulse = static_cast<btScalar>(step * 10 + p);
                point.m_appliedImpulseLateral1 = static_cast<btScalar>(step - p);
            }
        }
    }

    // The dispatcher keeps ownership of the manifolds. A pair can have one without contacts, for
    // instance when only the bounds overlap.
    std::vector<btPersistentManifold*> Manifolds() const {
        std::vector<btPersistentManifold*> manifolds;
        for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
            manifolds.push_back(dispatcher_->getManifoldByIndexInternal(i));
        }
        return manifolds;
    }

private:
    btDefaultCollisionConfiguration configuration_;
    btDbvtBroadphase broadphase_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btCollisionWorld> world_;
    btCollisionObject objects_[2];
};

// Compares with exact equality and leaves out the fourth stored number, which btVector3's own ==
// would also look at.
void ExpectSameVector(const btVector3& a, const btVector3& b, const char* field) {
    EXPECT_EQ(a.x(), b.x()) << field;
    EXPECT_EQ(a.y(), b.y()) << field;
    EXPECT_EQ(a.z(), b.z()) << field;
}

// `m_lifeTime` counts the refreshes a point has survived, so two points in the same place still
// differ if only one of them was carried over.
void ExpectSamePoint(const btManifoldPoint& a, const btManifoldPoint& b) {
    ExpectSameVector(a.m_localPointA, b.m_localPointA, "local point on A");
    ExpectSameVector(a.m_localPointB, b.m_localPointB, "local point on B");
    ExpectSameVector(a.m_positionWorldOnA, b.m_positionWorldOnA, "point on A");
    ExpectSameVector(a.m_positionWorldOnB, b.m_positionWorldOnB, "point on B");
    ExpectSameVector(a.m_normalWorldOnB, b.m_normalWorldOnB, "normal");
    ExpectSameVector(a.m_lateralFrictionDir1, b.m_lateralFrictionDir1, "friction direction 1");
    ExpectSameVector(a.m_lateralFrictionDir2, b.m_lateralFrictionDir2, "friction direction 2");
    EXPECT_EQ(a.m_distance1, b.m_distance1);
    EXPECT_EQ(a.m_combinedFriction, b.m_combinedFriction);
    EXPECT_EQ(a.m_combinedRestitution, b.m_combinedRestitution);
    EXPECT_EQ(a.m_combinedRollingFriction, b.m_combinedRollingFriction);
    EXPECT_EQ(a.m_combinedSpinningFriction, b.m_combinedSpinningFriction);
    EXPECT_EQ(a.m_partId0, b.m_partId0);
    EXPECT_EQ(a.m_partId1, b.m_partId1);
    EXPECT_EQ(a.m_index0, b.m_index0);
    EXPECT_EQ(a.m_index1, b.m_index1);
    EXPECT_EQ(a.m_contactPointFlags, b.m_contactPointFlags);
    EXPECT_EQ(a.m_appliedImpulse, b.m_appliedImpulse);
    EXPECT_EQ(a.m_appliedImpulseLateral1, b.m_appliedImpulseLateral1);
    EXPECT_EQ(a.m_lifeTime, b.m_lifeTime);
}

// Bead-sized boxes tumbling across and into each other and across a floor plank, one pair
// with a box that is a turned piece of a compound: every point, its place in the manifold and
// what it keeps from the last step are the same as Bullet's own box-box algorithm gives.
TEST(BoxBoxAlgorithmTest, ContactsAreBulletsOwnToTheBit) {
    // btBoxShape takes half extents: the cube is 0.2 wide, the coin 0.04 thick and the plank 4 by
    // 4. The margin lies inside these sizes.
    btBoxShape cube({0.1f, 0.1f, 0.1f});
    cube.setMargin(0.004f);
    btBoxShape coin({0.1f, 0.02f, 0.1f});
    coin.setMargin(0.004f);
    btBoxShape plank({2, 0.1f, 2});
    plank.setMargin(0.004f);
    btCompoundShape holder;
    holder.addChildShape(btTransform(btQuaternion(btVector3(0, 0, 1), 0.3f), {0.05f, 0, 0}), &cube);
    struct Case {
        const char* name;
        btCollisionShape* shape0;
        btCollisionShape* shape1;
    } cases[] = {
        {"two cubes", &cube, &cube},
        {"a coin and a cube", &coin, &cube},
        {"a cube on a plank", &plank, &cube},
        {"a piece of a compound and a cube", &holder, &cube},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PairWorld bullet(false, *c.shape0, *c.shape1);
        PairWorld engine(true, *c.shape0, *c.shape1);
        // The fixed seed restarts the same sequence for each case. The order of the draws within
        // one argument list may vary between compilers, which does no harm because both worlds get
        // the same pose.
        std::mt19937 random(3);
        std::uniform_real_distribution<btScalar> unit(-1, 1);
        int points = 0;
        for (int run = 0; run < 20; ++run) {
            const btVector3 axis = btVector3(unit(random), unit(random), unit(random)).normalized();
            const btVector3 spin = btVector3(unit(random), 1, unit(random)).normalized();
            const btVector3 start(0.3f * unit(random), 0.3f, 0.3f * unit(random));
            for (int step = 0; step < 40; ++step) {
                // The second body's height is 0.3 * (1 - 2t) + 0.1t = 0.3 - 0.5t: 0.3 at step 0,
                // 0.05 at step 20 and about -0.19 at step 39. Its sideways offset reaches zero at
                // step 20 and then changes sign. Adding the run number to the angle starts each
                // run in a different orientation.
                const btScalar t = static_cast<btScalar>(step) / 40;
                const btTransform pose0(btQuaternion(axis, 0.2f * unit(random)), {0, 0, 0});
                // Falls through the other from above, turning slowly.
                const btTransform pose1(btQuaternion(spin, 2 * t + static_cast<btScalar>(run)),
                                        start * (1 - 2 * t) + btVector3(0, 0.1f, 0) * t);
                bullet.Step(pose0, pose1, step);
                engine.Step(pose0, pose1, step);
                const auto expected = bullet.Manifolds();
                const auto actual = engine.Manifolds();
                // Ends the test on a mismatch, since the loops below index both lists by the
                // expected sizes.
                ASSERT_EQ(actual.size(), expected.size()) << "run " << run << " step " << step;
                for (std::size_t m = 0; m < expected.size(); ++m) {
                    ASSERT_EQ(actual[m]->getNumContacts(), expected[m]->getNumContacts())
                        << "run " << run << " step " << step;
                    for (int p = 0; p < expected[m]->getNumContacts(); ++p) {
                        SCOPED_TRACE(testing::Message()
                                     << "run " << run << " step " << step << " point " << p);
                        ExpectSamePoint(actual[m]->getContactPoint(p),
                                        expected[m]->getContactPoint(p));
                        ++points;
                    }
                }
            }
        }
        // Guards against passing with hardly any contact: a case has 20 * 40 = 800 steps, and more
        // than 500 points must have been compared.
        EXPECT_GT(points, 500);
    }
}

}  // namespace
}  // namespace engine
