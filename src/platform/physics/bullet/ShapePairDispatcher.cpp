/*
 * Chooses, pair by pair, how two shapes are tested and how long their contact points last. Each
 * override handles its special pairs and leaves the rest to Bullet's dispatcher.
 */
#include "platform/physics/bullet/ShapePairDispatcher.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "platform/physics/bullet/SphereContacts.h"
#include "platform/physics/bullet/SphereSphereAlgorithm.h"
#include "platform/physics/bullet/TriggerOverlapAlgorithm.h"

namespace engine {

namespace {

bool IsTrigger(const btCollisionObjectWrapper& wrap) {
    return !wrap.getCollisionObject()->hasContactResponse();
}

// Reads the wrapper's shape, not the object's, because for a compound body the wrapper carries the
// child being tested.
bool AreSpheres(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    return a.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
           b.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

}  // namespace

btPersistentManifold* ShapePairDispatcher::getNewManifold(const btCollisionObject* body0,
                                                          const btCollisionObject* body1) {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(body0, body1);
    // Must follow the base call, which sets the manifold's threshold from the two shapes.
    if (IsBallPair(*body0, *body1)) {
        manifold->setContactBreakingThreshold(gContactBreakingThreshold);
    }
    return manifold;
}

btCollisionAlgorithm* ShapePairDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                         const btCollisionObjectWrapper* body1,
                                                         btPersistentManifold* sharedManifold,
                                                         ebtDispatcherQueryType queryType) {
    // Triggers are tested before spheres, so a trigger sphere meeting a solid sphere gets the
    // overlap test. A concave or compound shape fails isConvex and falls through to Bullet, which
    // asks again here for each child or triangle. Closest-point queries need distances, so they
    // skip both special cases.
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && (IsTrigger(*body0) || IsTrigger(*body1)) &&
        body0->getCollisionShape()->isConvex() && body1->getCollisionShape()->isConvex()) {
        return Make<TriggerOverlapAlgorithm>(sharedManifold, *body0, *body1);
    }
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && AreSpheres(*body0, *body1)) {
        return Make<SphereSphereAlgorithm>(sharedManifold, body0, body1);
    }
    return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
}

}  // namespace engine
