#include "platform/physics/ShapePairDispatcher.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <new>

#include "platform/physics/BoxBoxAlgorithm.h"
#include "platform/physics/SphereBoxAlgorithm.h"
#include "platform/physics/TriggerOverlapAlgorithm.h"

namespace engine {

namespace {

bool IsTrigger(const btCollisionObjectWrapper& wrap) {
    return !wrap.getCollisionObject()->hasContactResponse();
}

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

}  // namespace

btCollisionAlgorithm* ShapePairDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                         const btCollisionObjectWrapper* body1,
                                                         btPersistentManifold* sharedManifold,
                                                         ebtDispatcherQueryType queryType) {
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && (IsTrigger(*body0) || IsTrigger(*body1)) &&
        body0->getCollisionShape()->isConvex() && body1->getCollisionShape()->isConvex()) {
        btCollisionAlgorithmConstructionInfo info(this, 0);
        info.m_manifold = sharedManifold;
        void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
        return new (memory) TriggerOverlapAlgorithm(info, *body0, *body1);
    }
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && IsSphereAndBox(*body0, *body1)) {
        btCollisionAlgorithmConstructionInfo info(this, 0);
        info.m_manifold = sharedManifold;
        void* memory = allocateCollisionAlgorithm(sizeof(SphereBoxAlgorithm));
        return new (memory) SphereBoxAlgorithm(info, body0, body1);
    }
    if (queryType == BT_CONTACT_POINT_ALGORITHMS && AreBoxes(*body0, *body1)) {
        btCollisionAlgorithmConstructionInfo info(this, 0);
        info.m_manifold = sharedManifold;
        void* memory = allocateCollisionAlgorithm(sizeof(BoxBoxAlgorithm));
        return new (memory) BoxBoxAlgorithm(info, body0, body1);
    }
    return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, queryType);
}

}  // namespace engine
