/*
 * Works out where a sphere and a box touch and feeds that contact to Bullet's manifold. Each step
 * finds which body is the sphere, gets a normal, a point on the box and a signed gap from Touch,
 * and adds at most one point, turned to suit the order of the bodies. The manifold lives on
 * between steps, so points added earlier stay beside the new one until a refresh drops them.
 */
#include "platform/physics/SphereBoxAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace engine {

namespace {

// The normal has unit length, so onBox + normal * distance is the point of the sphere nearest the
// box, whether the two are apart or overlap.
struct BoxContact {
    /// From the box towards the sphere, world space.
    btVector3 normal;
    /// On the box's surface, world space.
    btVector3 onBox;
    /// Gap between the surfaces, negative when they overlap.
    btScalar distance;
};

BoxContact Touch(const btBoxShape& box, const btTransform& boxPose, const btVector3& centre,
                 btScalar radius) {
    // The box's margin lies inside its outline, so the full half extents are its surface.
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 local = boxPose.invXform(centre);
    btVector3 nearest = local;
    nearest.setMax(-half);
    nearest.setMin(half);
    const btVector3 out = local - nearest;
    const btScalar outside2 = out.length2();
    // Squared length against squared epsilon: a centre on the surface or inside gives no direction
    // to divide by, and takes the face branch below.
    if (outside2 > SIMD_EPSILON * SIMD_EPSILON) {
        const btScalar outside = btSqrt(outside2);
        return {boxPose.getBasis() * (out / outside), boxPose(nearest), outside - radius};
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    // Half extents of 1, a centre at (0.5, 0.9, 0) and a radius of 0.25 give depths 0.5, 0.1 and
    // 1: the y face wins, and the distance is -0.1 - 0.25 = -0.35. Equal depths keep the lower
    // axis.
    btScalar least = half[0] - btFabs(local[0]);
    for (int i = 1; i < 3; ++i) {
        const btScalar depth = half[i] - btFabs(local[i]);
        if (depth < least) {
            least = depth;
            axis = i;
        }
    }
    btVector3 normal(0, 0, 0);
    // Zero counts as positive, so a centre in the very middle still gets a unit normal.
    normal[axis] = local[axis] < 0 ? btScalar(-1) : btScalar(1);
    nearest[axis] = normal[axis] * half[axis];
    return {boxPose.getBasis() * normal, boxPose(nearest), -least - radius};
}

}  // namespace

SphereBoxAlgorithm::SphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                       const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1)
    : ManifoldAlgorithm(info, body0, body1) {}

void SphereBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                          const btCollisionObjectWrapper* body1,
                                          const btDispatcherInfo&, btManifoldResult* result) {
    // The casts below are unchecked: the pair must be one sphere and one box, in either order.
    const bool sphereIs0 = body0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* sphereWrap = sphereIs0 ? body0 : body1;
    const btCollisionObjectWrapper* boxWrap = sphereIs0 ? body1 : body0;
    const auto& sphere = static_cast<const btSphereShape&>(*sphereWrap->getCollisionShape());
    const auto& box = static_cast<const btBoxShape&>(*boxWrap->getCollisionShape());
    const btVector3 centre = sphereWrap->getWorldTransform().getOrigin();
    const btScalar radius = sphere.getRadius();

    result->setPersistentManifold(manifold_.Get());
    const BoxContact contact = Touch(box, boxWrap->getWorldTransform(), centre, radius);
    // A point is added while a small gap remains, so the solver knows of the contact before the
    // surfaces meet.
    const btScalar reach =
        manifold_.Get()->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    if (contact.distance < reach) {
        // The result wants the normal from body 1 towards body 0, and the point on body 1.
        if (sphereIs0) {
            result->addContactPoint(contact.normal, contact.onBox, contact.distance);
        } else {
            // Body 1 is the sphere here, so the point must lie on the sphere and the normal must
            // point to the box.
            result->addContactPoint(-contact.normal, centre - contact.normal * radius,
                                    contact.distance);
        }
    }
    if (manifold_.Owned() && manifold_.Get()->getNumContacts() > 0) {
        result->refreshContactPoints();
    }
}

}  // namespace engine
