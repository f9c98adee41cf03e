/*
 * Chooses the narrow-phase algorithm for a pair: two convex shapes, at least one of them on an
 * object without contact response, get a TriggerOverlapAlgorithm, and the rest get Bullet's own
 * choice.
 */
#include "platform/physics/TriggerDispatcher.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <new>

#include "platform/physics/TriggerOverlapAlgorithm.h"

namespace engine {

namespace {

bool IsTrigger(const btCollisionObjectWrapper& wrap) {
    return !wrap.getCollisionObject()->hasContactResponse();
}

}  // namespace

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1,
                                                       btPersistentManifold* sharedManifold,
                                                       ebtDispatcherQueryType queryType) {
    // Closest-point queries want a real distance, so they stay with Bullet even for triggers.
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && (IsTrigger(*body0) || IsTrigger(*body1)) &&
        body0->getCollisionShape()->isConvex() && body1->getCollisionShape()->isConvex()) {
        btCollisionAlgorithmConstructionInfo info(this, 0);
        info.m_manifold = sharedManifold;
        // Bullet destroys an algorithm and returns its memory through the dispatcher, so it has to
        // come from the dispatcher's allocator and not from plain new.
        void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
        return new (memory) TriggerOverlapAlgorithm(info, *body0, *body1);
    }
    return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
}

}  // namespace engine
