/*
 * Collides two boxes, running Bullet's detector only when a remembered separating axis no longer
 * keeps them apart. Each detector run that leaves the manifold empty stores an axis from a full
 * search, and the next call tests that axis alone. While the test holds, the axis is kept and no
 * points are added.
 */
#include "platform/physics/BoxBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/BoxPartingAxis.h"

namespace engine {

BoxBoxAlgorithm::BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1)
    : ManifoldAlgorithm(info, body0, body1) {}

void BoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1,
                                       const btDispatcherInfo& info, btManifoldResult* result) {
    result->setPersistentManifold(manifold_.Get());
    // The casts are unchecked, so both shapes must be btBoxShape.
    const auto* box0 = static_cast<const btBoxShape*>(body0->getCollisionShape());
    const auto* box1 = static_cast<const btBoxShape*>(body1->getCollisionShape());
    const btTransform& pose0 = body0->getWorldTransform();
    const btTransform& pose1 = body1->getWorldTransform();
    if (!StillParted(*box0, pose0, *box1, pose1)) {
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = pose0;
        input.m_transformB = pose1;
        btBoxBoxDetector detector(box0, box1);
        // Adds points through the result, so the manifold must be set before this. Older points
        // not yet refreshed away count as contacts below, so boxes that have just parted can go
        // through the detector once more.
        detector.getClosestPoints(input, *result, info.m_debugDraw);
        // Boxes the detector found apart are most likely apart next step too: the axis that
        // parts them is kept to be asked alone.
        partingAxis_ = manifold_.Get()->getNumContacts() == 0
                           ? BoxPartingAxis(box0->getHalfExtentsWithMargin(), pose0,
                                            box1->getHalfExtentsWithMargin(), pose1)
                                 .Find()
                           : -1;
    }
    // Runs on the skipped path too; a manifold not owned here is left unrefreshed.
    if (manifold_.Owned()) {
        result->refreshContactPoints();
    }
}

bool BoxBoxAlgorithm::StillParted(const btBoxShape& box0, const btTransform& pose0,
                                  const btBoxShape& box1, const btTransform& pose1) const {
    // The sign test must come first: PartsAlone would take -1 for a face axis and read column -1.
    return partingAxis_ >= 0 &&
           BoxPartingAxis::PartsAlone(partingAxis_, box0.getHalfExtentsWithMargin(), pose0,
                                      box1.getHalfExtentsWithMargin(), pose1);
}

}  // namespace engine
