#include "platform/physics/BoxBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/ManifoldContact.h"

namespace engine {

namespace {

// Hands the detector's points to AddContactPoint.
class DirectResult final : public btDiscreteCollisionDetectorInterface::Result {
public:
    explicit DirectResult(btManifoldResult& result) : result_(result) {}

    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB,
                         btScalar depth) override {
        AddContactPoint(result_, normalOnB, pointOnB, depth);
    }

private:
    btManifoldResult& result_;
};

}  // namespace

BoxBoxAlgorithm::BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1)
    : ManifoldAlgorithm(info, body0, body1) {}

void BoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1,
                                       const btDispatcherInfo& info, btManifoldResult* result) {
    result->setPersistentManifold(manifold_.Get());
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    input.m_transformA = body0->getWorldTransform();
    input.m_transformB = body1->getWorldTransform();
    btBoxBoxDetector detector(static_cast<const btBoxShape*>(body0->getCollisionShape()),
                              static_cast<const btBoxShape*>(body1->getCollisionShape()));
    DirectResult direct(*result);
    detector.getClosestPoints(input, direct, info.m_debugDraw);
    if (manifold_.Owned()) {
        result->refreshContactPoints();
    }
}

}  // namespace engine
