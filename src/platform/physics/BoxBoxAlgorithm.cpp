#include "platform/physics/BoxBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/BoxPartingAxis.h"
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
    const auto* box0 = static_cast<const btBoxShape*>(body0->getCollisionShape());
    const auto* box1 = static_cast<const btBoxShape*>(body1->getCollisionShape());
    const btTransform& pose0 = body0->getWorldTransform();
    const btTransform& pose1 = body1->getWorldTransform();
    const btVector3 half0 = box0->getHalfExtentsWithMargin();
    const btVector3 half1 = box1->getHalfExtentsWithMargin();
    // The last parting axis alone first; boxes in touch last step rarely part now, so that past
    // it they go to the detector, and only the others are asked every axis.
    int parting =
        partingAxis_ >= 0 && BoxPartingAxis::PartsAlone(partingAxis_, half0, pose0, half1, pose1)
            ? partingAxis_
            : -1;
    if (parting < 0 && manifold_.Get()->getNumContacts() == 0) {
        parting = BoxPartingAxis(half0, pose0, half1, pose1).Find();
    }
    if (parting >= 0) {
        partingAxis_ = parting;
    } else {
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = pose0;
        input.m_transformB = pose1;
        btBoxBoxDetector detector(box0, box1);
        DirectResult direct(*result);
        detector.getClosestPoints(input, direct, info.m_debugDraw);
    }
    if (manifold_.Owned()) {
        RefreshContactPoints(*result);
    }
}

}  // namespace engine
