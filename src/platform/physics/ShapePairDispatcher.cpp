/*
 * Picks the algorithm for each colliding pair, runs the collision pass and records which manifolds
 * it touched. The walk skips pairs that need no test, gets an algorithm for a pair through
 * findAlgorithm when it has none yet, runs it and gathers the manifolds in walked_. While walking_
 * is set, getNewManifold takes a new manifold for the pass's own; otherwise it is listed in
 * madeOutside_ until releaseManifold drops it. walkFresh_ is raised only at the end of the direct
 * walk and lowered by the next pass or by a release, so walked_ has to be read before either.
 */
#include "platform/physics/ShapePairDispatcher.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <typeinfo>

#include "platform/physics/BoxBoxAlgorithm.h"
#include "platform/physics/SphereBoxAlgorithm.h"
#include "platform/physics/SphereContacts.h"
#include "platform/physics/SphereSphereAlgorithm.h"
#include "platform/physics/TriggerOverlapAlgorithm.h"

namespace engine {

namespace {

// Asks the object, not the shape, so that all pieces of a compound trigger count as triggers.
bool IsTrigger(const btCollisionObjectWrapper& wrap) {
    return !wrap.getCollisionObject()->hasContactResponse();
}

// The shape comes from the wrapper: for a piece of a compound that is the piece's own shape, while
// the object's shape is still the whole compound.
bool IsSphereAndBox(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    const int typeA = a.getCollisionShape()->getShapeType();
    const int typeB = b.getCollisionShape()->getShapeType();
    return (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE) ||
           (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE);
}

bool AreBoxes(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    return a.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
           b.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

int ShapeType(const btCollisionObject& object) {
    return object.getCollisionShape()->getShapeType();
}

bool IsCompound(const btCollisionObject& object) {
    return ShapeType(object) == COMPOUND_SHAPE_PROXYTYPE;
}

bool AreSpheres(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    return a.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
           b.getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

}  // namespace

btPersistentManifold* ShapePairDispatcher::getNewManifold(const btCollisionObject* body0,
                                                          const btCollisionObject* body1) {
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(body0, body1);
    if (!walking_) {
        madeOutside_.push_back(manifold);
    }
    // Set after Bullet has made the manifold, since Bullet gives it a threshold scaled to the
    // shapes.
    if (IsBallPair(*body0, *body1)) {
        manifold->setContactBreakingThreshold(gContactBreakingThreshold);
    }
    return manifold;
}

btCollisionAlgorithm* ShapePairDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                         const btCollisionObjectWrapper* body1,
                                                         btPersistentManifold* sharedManifold,
                                                         ebtDispatcherQueryType queryType) {
    // Tested before the solid pairs, or a trigger sphere in a box would get a contact generator.
    // Both shapes must be convex, which a compound or a triangle mesh is not.
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && (IsTrigger(*body0) || IsTrigger(*body1)) &&
        body0->getCollisionShape()->isConvex() && body1->getCollisionShape()->isConvex()) {
        return Make<TriggerOverlapAlgorithm>(sharedManifold, *body0, *body1);
    }
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && IsSphereAndBox(*body0, *body1)) {
        return Make<SphereBoxAlgorithm>(sharedManifold, body0, body1);
    }
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && AreBoxes(*body0, *body1)) {
        return Make<BoxBoxAlgorithm>(sharedManifold, body0, body1);
    }
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && AreSpheres(*body0, *body1)) {
        return Make<SphereSphereAlgorithm>(sharedManifold, body0, body1);
    }
    // Also takes closest point queries. A compound's algorithm asks this dispatcher again for each
    // piece, so that a sphere against a compound's box piece still ends in SphereBoxAlgorithm.
    return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
}

void ShapePairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                    const btDispatcherInfo& info,
                                                    btDispatcher* dispatcher) {
    walkFresh_ = false;
    walking_ = true;
    // Bullet's walk sorts the pairs first when asked to, and takes a near callback set in its
    // place; this one is its default walk and callback, pair for pair.
    if (info.m_deterministicOverlappingPairs ||
        info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE ||
        getNearCallback() != &btCollisionDispatcher::defaultNearCallback ||
        typeid(*pairs) != typeid(btHashedOverlappingPairCache)) {
        // Bullet's callback still finds its algorithms through findAlgorithm above. walking_ stays
        // set meanwhile, so manifolds made here are not listed as outside ones, and walkFresh_
        // stays false because walked_ is not filled.
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        walking_ = false;
        return;
    }
    walked_.resize(0);  // keeps its room, where clear() would free it
    btBroadphasePairArray& array = pairs->getOverlappingPairArray();
    // One result for the whole walk, set afresh for each pair as Bullet's constructor sets it:
    // its constructor is a call into Bullet for every pair.
    btManifoldResult result;
    for (int i = 0; i < array.size(); ++i) {
        btBroadphasePair& pair = array[i];
        auto* object0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* object1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // Bullet's needsCollision, inline.
        if ((!object0->isActive() && !object1->isActive()) || !object0->checkCollideWith(object1) ||
            !object1->checkCollideWith(object0)) {
            // The pair keeps its algorithm and manifold as they were; they are only absent from
            // walked_.
            continue;
        }
        const btCollisionObjectWrapper wrap0(nullptr, object0->getCollisionShape(), object0,
                                             object0->getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper wrap1(nullptr, object1->getCollisionShape(), object1,
                                             object1->getWorldTransform(), -1, -1);
        // Chosen once and kept on the pair: a later change of shape type or contact response does
        // not change the algorithm while the pair holds one.
        if (pair.m_algorithm == nullptr) {
            pair.m_algorithm = findAlgorithm(&wrap0, &wrap1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        if (pair.m_algorithm != nullptr) {
            // The wrappers live for one turn of the loop, so the result must be pointed at the new
            // ones before the algorithm runs.
            result.setBody0Wrap(&wrap0);
            result.setBody1Wrap(&wrap1);
            // Without this, an algorithm that sets no manifold would seem to have left the
            // previous pair's, which would then be listed twice.
            result.setPersistentManifold(nullptr);
            result.setShapeIdentifiersA(-1, -1);
            result.setShapeIdentifiersB(-1, -1);
            result.m_closestPointDistanceThreshold = 0;
            pair.m_algorithm->processCollision(&wrap0, &wrap1, info, &result);
            // An algorithm leaves its one manifold in the result; a compound has one per piece.
            btPersistentManifold* manifold = result.getPersistentManifold();
            // For a compound with three touching pieces the result can name only one of three
            // manifolds, so the algorithm is asked for all of them. This path may add manifolds
            // without points; the other leaves them out.
            if (manifold == nullptr || IsCompound(*object0) || IsCompound(*object1)) {
                pair.m_algorithm->getAllContactManifolds(walked_);
            } else if (manifold->getNumContacts() > 0) {
                walked_.push_back(manifold);
            }
        }
    }
    walking_ = false;
    walkFresh_ = true;
}

void ShapePairDispatcher::releaseManifold(btPersistentManifold* manifold) {
    // A pass's own releases (a compound dropping a piece's pair) come before the walk ends.
    walkFresh_ = false;
    // Dropped before Bullet frees it: a stale pointer would keep the list from emptying, and
    // TakeWalkedManifolds would go on returning null. A manifold made during a pass is not in the
    // list, and remove then changes nothing.
    if (madeOutside_.size() > 0) {
        madeOutside_.remove(manifold);
    }
    btCollisionDispatcher::releaseManifold(manifold);
}

}  // namespace engine
