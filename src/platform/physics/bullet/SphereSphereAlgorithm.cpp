#include "platform/physics/bullet/SphereSphereAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine {

SphereSphereAlgorithm::SphereSphereAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                             const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1)
    : ManifoldAlgorithm(info, body0, body1) {}

void SphereSphereAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                             const btCollisionObjectWrapper* body1,
                                             const btDispatcherInfo&, btManifoldResult* result) {
    const auto& sphere0 = static_cast<const btSphereShape&>(*body0->getCollisionShape());
    const auto& sphere1 = static_cast<const btSphereShape&>(*body1->getCollisionShape());
    const btVector3 centre1 = body1->getWorldTransform().getOrigin();
    const btVector3 between = body0->getWorldTransform().getOrigin() - centre1;
    const btScalar length = between.length();
    const btScalar distance = length - (sphere0.getRadius() + sphere1.getRadius());

    result->setPersistentManifold(manifold_.Get());
    // A new point only where the balls touch, as Bullet's own algorithm finds them; one kept
    // from before stays while it is within the manifold's breaking distance.
    if (distance <= result->m_closestPointDistanceThreshold) {
        // The normal from body 1 towards body 0, and the point on body 1; centres at one place
        // part along x, as Bullet's own algorithm does.
        const btVector3 normal = length > SIMD_EPSILON ? between / length : btVector3(1, 0, 0);
        result->addContactPoint(normal, centre1 + normal * sphere1.getRadius(), distance);
    }
    if (manifold_.Owned() && manifold_.Get()->getNumContacts() > 0) {
        result->refreshContactPoints();
    }
}

}  // namespace engine
