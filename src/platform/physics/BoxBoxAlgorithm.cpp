#include "platform/physics/BoxBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/BoxBoxContacts.h"
#include "platform/physics/BoxPartingAxis.h"
#include "platform/physics/ManifoldContact.h"

namespace engine {

BoxBoxAlgorithm::BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1)
    : ManifoldAlgorithm(info, body0, body1) {}

void BoxBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1,
                                       const btDispatcherInfo& /*info*/, btManifoldResult* result) {
    result->setPersistentManifold(manifold_.Get());
    const auto* box0 = static_cast<const btBoxShape*>(body0->getCollisionShape());
    const auto* box1 = static_cast<const btBoxShape*>(body1->getCollisionShape());
    const btTransform& pose0 = body0->getWorldTransform();
    const btTransform& pose1 = body1->getWorldTransform();
    const btVector3 half0 = box0->getHalfExtentsWithMargin();
    const btVector3 half1 = box1->getHalfExtentsWithMargin();
    // The last parting axis alone first: most pairs the broadphase hands over are near but
    // apart, and an axis that parted them last step mostly still does. Boxes that touched last
    // step go straight to the contact search, whose axes find them parted if they are.
    if (partingAxis_ < 0 || !BoxPartingAxis::PartsAlone(partingAxis_, half0, pose0, half1, pose1)) {
        const BoxBoxContacts contacts = BoxBoxContacts::Find(half0, pose0, half1, pose1);
        partingAxis_ = contacts.partingAxis;
        AddContactPoints(*result, contacts.normalOnB, contacts.pointsOnB, contacts.depths,
                         contacts.count);
    }
    if (manifold_.Owned()) {
        RefreshContactPoints(*result);
    }
}

}  // namespace engine
