#include "platform/physics/bullet/SphereContacts.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine {

namespace {

const btSphereShape* SphereOf(const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    return shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE
               ? static_cast<const btSphereShape*>(shape)
               : nullptr;
}

// How far a point is from one just found: on the sphere's surface straight below its centre
// along the point's normal, with the other side's point along that normal. A point left from an
// earlier step has turned with the sphere or stayed behind it.
btScalar Staleness(const btManifoldPoint& point, const btCollisionObject& sphere, btScalar radius,
                   bool sphereIs0) {
    // The normal points from body 1 towards body 0.
    const btVector3 out = sphereIs0 ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
    const btVector3& onSphere = sphereIs0 ? point.m_positionWorldOnA : point.m_positionWorldOnB;
    const btVector3& onOther = sphereIs0 ? point.m_positionWorldOnB : point.m_positionWorldOnA;
    const btVector3 turned = onSphere - (sphere.getWorldTransform().getOrigin() + out * radius);
    const btVector3 gap = onOther - onSphere;
    const btVector3 sideways = gap - out * gap.dot(out);
    return turned.length2() + sideways.length2();
}

void KeepFreshest(btPersistentManifold& manifold, const btCollisionObject& sphere, btScalar radius,
                  bool sphereIs0) {
    int best = 0;
    btScalar bestStaleness = Staleness(manifold.getContactPoint(0), sphere, radius, sphereIs0);
    for (int p = 1; p < manifold.getNumContacts(); ++p) {
        const btScalar staleness =
            Staleness(manifold.getContactPoint(p), sphere, radius, sphereIs0);
        if (staleness < bestStaleness) {
            best = p;
            bestStaleness = staleness;
        }
    }
    for (int p = manifold.getNumContacts() - 1; p >= 0; --p) {
        if (p != best) {
            manifold.removeContactPoint(p);
        }
    }
}

}  // namespace

void KeepFreshSphereContact(btPersistentManifold& manifold) {
    if (manifold.getNumContacts() < 2) {
        return;
    }
    const btCollisionObject& body0 = *manifold.getBody0();
    const btCollisionObject& body1 = *manifold.getBody1();
    // A compound or a mesh meets a sphere at one point per piece, all in one manifold.
    if (!body0.getCollisionShape()->isConvex() || !body1.getCollisionShape()->isConvex()) {
        return;
    }
    if (const btSphereShape* sphere = SphereOf(body0)) {
        KeepFreshest(manifold, body0, sphere->getRadius(), true);
    } else if (const btSphereShape* other = SphereOf(body1)) {
        KeepFreshest(manifold, body1, other->getRadius(), false);
    }
}

bool IsBallPair(const btCollisionObject& a, const btCollisionObject& b) {
    const int typeA = a.getCollisionShape()->getShapeType();
    const int typeB = b.getCollisionShape()->getShapeType();
    return (typeA == SPHERE_SHAPE_PROXYTYPE &&
            (typeB == SPHERE_SHAPE_PROXYTYPE || typeB == BOX_SHAPE_PROXYTYPE)) ||
           (typeB == SPHERE_SHAPE_PROXYTYPE && typeA == BOX_SHAPE_PROXYTYPE);
}

}  // namespace engine
