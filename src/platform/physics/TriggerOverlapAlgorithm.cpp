/*
 * Answers whether two convex shapes overlap by leaving a contact in the manifold when they do and
 * adding none when they don't. Pairs with a sphere against a sphere, box or capsule are settled by
 * arithmetic; the others go to GJK on the shapes without their margins. The contact's normal and
 * depth are rough on several paths, so readers should rely on its presence, not its geometry.
 */
#include "platform/physics/TriggerOverlapAlgorithm.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <optional>

namespace engine {

namespace {

// Gap between a sphere's surface and a sphere, box or capsule (negative when they overlap),
// worked out directly: beads are spheres, and most triggers boxes or capsules.
std::optional<btScalar> SphereGap(const btSphereShape& sphere, const btVector3& centre,
                                  const btConvexShape& other, const btTransform& pose) {
    // In the other shape's frame each supported shape is a core (a point, a smaller box or a
    // segment) grown by reach; nearest is the core's point closest to the centre.
    const btVector3 local = pose.invXform(centre);
    btVector3 nearest(0, 0, 0);
    btScalar reach = 0;
    switch (other.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            reach = static_cast<const btSphereShape&>(other).getRadius();
            break;
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(other);
            // The core leaves out the margin, which reach adds back, so this box has rounded
            // edges. With a half extent of 1 and a margin of 0.04, a sphere of radius 0.25 centred
            // 1.2 along x gives 0.24 - 0.25 - 0.04 = -0.05.
            const btVector3& half = box.getHalfExtentsWithoutMargin();
            nearest = local;
            nearest.setMax(-half);
            nearest.setMin(half);
            reach = box.getMargin();
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(other);
            const int axis = capsule.getUpAxis();
            // The other two coordinates stay zero, which keeps the point on the capsule's axis;
            // beyond an end it stops at the centre of the cap.
            nearest[axis] =
                btClamped(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            reach = capsule.getRadius();
            break;
        }
        default:
            // No value means "not handled here" and sends the pair to GJK; it does not mean the
            // shapes are apart.
            return std::nullopt;
    }
    // With the centre inside the core the length is zero, so the gap stops at minus the radius and
    // reach: the sign holds, but it is not the full depth.
    return (local - nearest).length() - sphere.getRadius() - reach;
}

std::optional<btScalar> AnalyticGap(const btConvexShape& shape0, const btTransform& pose0,
                                    const btConvexShape& shape1, const btTransform& pose1) {
    if (shape0.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        return SphereGap(static_cast<const btSphereShape&>(shape0), pose0.getOrigin(), shape1,
                         pose1);
    }
    // The gap is the same whichever shape is asked first, so swapping the arguments needs no
    // change of sign.
    if (shape1.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        return SphereGap(static_cast<const btSphereShape&>(shape1), pose1.getOrigin(), shape0,
                         pose0);
    }
    return std::nullopt;
}

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper& body0,
                                                 const btCollisionObjectWrapper& body1)
    : btCollisionAlgorithm(info), manifold_(*m_dispatcher, info.m_manifold, body0, body1) {}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1,
                                               const btDispatcherInfo&, btManifoldResult* result) {
    // Nothing here refreshes old points, so one left from an earlier step would go on reporting an
    // overlap that has ended. A manifold that isn't owned is left alone, as it may hold points of
    // others.
    if (manifold_.Owned()) {
        manifold_.Get()->clearManifold();  // only this step's answer counts
    }
    result->setPersistentManifold(manifold_.Get());
    const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
    const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
    const btTransform& pose0 = body0->getWorldTransform();
    const btTransform& pose1 = body1->getWorldTransform();
    // This tests whether there is an answer, not whether the gap is nonzero. An answer is final: a
    // positive gap returns without a contact and never reaches GJK.
    if (const std::optional<btScalar> gap = AnalyticGap(*shape0, pose0, *shape1, pose1)) {
        if (*gap <= 0) {
            const btVector3 between = pose0.getOrigin() - pose1.getOrigin();
            // Centres that coincide give no direction, and normalizing would divide by zero, so up
            // stands in.
            const btVector3 normal =
                between.length2() > SIMD_EPSILON ? between.normalized() : btVector3(0, 1, 0);
            result->addContactPoint(normal, pose1.getOrigin(), *gap);
        }
        return;
    }
    // GJK measures between the cores, so both margins come off its distance. With margins of 0.04
    // each, cores 0.05 apart give -0.03, an overlap; cores 0.1 apart give 0.02, none.
    const btScalar margins = shape0->getMargin() + shape1->getMargin();
    btGjkEpaSolver2::sResults gjk;
    if (btGjkEpaSolver2::Distance(shape0, pose0, shape1, pose1,
                                  pose1.getOrigin() - pose0.getOrigin(), gjk)) {
        const btScalar gap = gjk.distance - margins;
        if (gap <= 0) {
            // From shape 1 towards shape 0, as Bullet's normals on body B point.
            btVector3 normal = gjk.witnesses[0] - gjk.witnesses[1];
            normal = normal.length2() > SIMD_EPSILON ? normal.normalized() : btVector3(0, 1, 0);
            // The witness lies on shape 1's core; moving it along the normal by the margin brings
            // it to the outer surface.
            result->addContactPoint(normal, gjk.witnesses[1] + normal * shape1->getMargin(), gap);
        }
        return;
    }
    // The cores overlap (or GJK gave up, which happens only when they all but touch).
    result->addContactPoint(btVector3(0, 1, 0), pose1.getOrigin(), -margins);
}

// A fraction of 1 lets the bodies move through the whole step: this pair never cuts a motion
// short.
btScalar TriggerOverlapAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*,
                                                        const btDispatcherInfo&,
                                                        btManifoldResult*) {
    return 1;
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    manifold_.AppendTo(manifolds);
}

}  // namespace engine
