#include "platform/physics/bullet/TriggerOverlapAlgorithm.h"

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

#include "platform/physics/bullet/BoxSeparation.h"

namespace engine {

namespace {

// How far a point is from the core of a sphere, box or capsule, and how far the shape reaches
// beyond its core, worked out directly: beads are spheres, and most triggers boxes or capsules.
struct CoreDistance {
    btScalar distance;
    btScalar reach;

    /// Gap between the surfaces of a ball about the point and of the shape, negative when they
    /// overlap.
    [[nodiscard]] btScalar Gap(btScalar radius) const { return distance - radius - reach; }
};

std::optional<CoreDistance> DistanceToCore(const btVector3& point, const btConvexShape& other,
                                           const btTransform& pose) {
    const btVector3 local = pose.invXform(point);
    btVector3 nearest(0, 0, 0);
    btScalar reach = 0;
    switch (other.getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            reach = static_cast<const btSphereShape&>(other).getRadius();
            break;
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(other);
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
            nearest[axis] =
                btClamped(local[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            reach = capsule.getRadius();
            break;
        }
        default:
            return std::nullopt;
    }
    return CoreDistance{(local - nearest).length(), reach};
}

// Gap between a ball's surface and a sphere, box or capsule (negative when they overlap).
std::optional<btScalar> BallGap(const btVector3& centre, btScalar radius,
                                const btConvexShape& other, const btTransform& pose) {
    const std::optional<CoreDistance> core = DistanceToCore(centre, other, pose);
    if (!core) {
        return std::nullopt;
    }
    return core->Gap(radius);
}

std::optional<btScalar> AnalyticGap(const btConvexShape& shape0, const btTransform& pose0,
                                    const btConvexShape& shape1, const btTransform& pose1) {
    if (shape0.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        return BallGap(pose0.getOrigin(), static_cast<const btSphereShape&>(shape0).getRadius(),
                       shape1, pose1);
    }
    if (shape1.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        return BallGap(pose1.getOrigin(), static_cast<const btSphereShape&>(shape1).getRadius(),
                       shape0, pose0);
    }
    return std::nullopt;
}

// Shapes laid out about their origin, which lies inside them.
bool IsCentred(const btConvexShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
        case CYLINDER_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE:
            return true;
        default:
            return false;
    }
}

// A sphere about the shape's origin holding all of it; for a box worked out directly, the same
// sphere Bullet's bounds give.
void BoundingSphere(const btConvexShape& shape, btVector3& centre, btScalar& radius) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        centre.setZero();
        radius = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin().length();
        return;
    }
    shape.getBoundingSphere(centre, radius);
}

// Whether `shape` overlaps the sphere, box or capsule `volume`, where its bounds alone tell: its
// bounding sphere clear of the volume, or its centre inside. Most shapes near a trigger are one
// or the other, and need no GJK. Empty when the bounds cannot tell.
std::optional<bool> OverlapFromBounds(const btConvexShape& shape, const btTransform& pose,
                                      const btConvexShape& volume, const btTransform& volumePose) {
    btVector3 centre;
    btScalar radius = 0;
    BoundingSphere(shape, centre, radius);
    const std::optional<CoreDistance> core = DistanceToCore(pose(centre), volume, volumePose);
    if (!core) {
        return std::nullopt;
    }
    if (core->Gap(radius) > 0) {
        return false;
    }
    if (!IsCentred(shape)) {
        return std::nullopt;
    }
    // A box's bounding sphere is about its centre: the distance found is the centre's.
    const bool inside = centre.isZero() ? core->Gap(0) <= 0
                                        : *BallGap(pose.getOrigin(), 0, volume, volumePose) <= 0;
    return inside ? std::optional<bool>(true) : std::nullopt;
}

// Room left for rounding when a direct test stands in for GJK near a surface: poses closer to
// the surface than this are left to GJK.
btScalar Hair(const btTransform& pose, const btTransform& volumePose, btScalar sizes) {
    return btScalar(1e-5) * (sizes + (pose.getOrigin() - volumePose.getOrigin()).length());
}

// A box across a box trigger's surface. GJK meets the cores rounded by the margins, which lie
// inside the full boxes and around the cores: full boxes apart are apart, cores that overlap
// overlap.
std::optional<bool> BoxesOverlap(const btBoxShape& box, const btTransform& pose,
                                 const btBoxShape& volume, const btTransform& volumePose) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btVector3 volumeHalf = volume.getHalfExtentsWithMargin();
    const btScalar hair = Hair(pose, volumePose, half.length() + volumeHalf.length());
    if (BoxSeparation(half, pose, volumeHalf, volumePose) > hair) {
        return false;
    }
    if (BoxSeparation(box.getHalfExtentsWithoutMargin(), pose, volume.getHalfExtentsWithoutMargin(),
                      volumePose) < -hair) {
        return true;
    }
    return std::nullopt;
}

// A box across a capsule trigger's surface: the box's core within reach of the point of the
// capsule's axis nearest the box's centre overlaps; the full box clear of the box around the
// capsule is apart.
std::optional<bool> BoxInCapsule(const btBoxShape& box, const btTransform& pose,
                                 const btCapsuleShape& volume, const btTransform& volumePose) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const int axis = volume.getUpAxis();
    const btScalar radius = volume.getRadius();
    const btScalar halfHeight = volume.getHalfHeight();
    const btScalar hair = Hair(pose, volumePose, half.length() + halfHeight + radius);
    btVector3 onAxis(0, 0, 0);
    onAxis[axis] = btClamped(volumePose.invXform(pose.getOrigin())[axis], -halfHeight, halfHeight);
    const btVector3 local = pose.invXform(volumePose(onAxis));
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    btVector3 nearest = local;
    nearest.setMax(-core);
    nearest.setMin(core);
    if ((local - nearest).length() < radius + box.getMargin() - hair) {
        return true;
    }
    btVector3 around(radius, radius, radius);
    around[axis] += halfHeight;
    if (BoxSeparation(half, pose, around, volumePose) > hair) {
        return false;
    }
    return std::nullopt;
}

// Whether a box overlaps a box or capsule trigger, where their geometry tells without GJK.
std::optional<bool> BoxOverlap(const btConvexShape& shape, const btTransform& pose,
                               const btConvexShape& volume, const btTransform& volumePose) {
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) {
        return std::nullopt;
    }
    const auto& box = static_cast<const btBoxShape&>(shape);
    switch (volume.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return BoxesOverlap(box, pose, static_cast<const btBoxShape&>(volume), volumePose);
        case CAPSULE_SHAPE_PROXYTYPE:
            return BoxInCapsule(box, pose, static_cast<const btCapsuleShape&>(volume), volumePose);
        default:
            return std::nullopt;
    }
}

// Whether `shape` overlaps the trigger `volume` where GJK is not needed: by their bounds, or for
// a box by its exact geometry.
std::optional<bool> OverlapWithoutGjk(const btConvexShape& shape, const btTransform& pose,
                                      const btConvexShape& volume, const btTransform& volumePose) {
    if (const std::optional<bool> bounded = OverlapFromBounds(shape, pose, volume, volumePose)) {
        return bounded;
    }
    return BoxOverlap(shape, pose, volume, volumePose);
}

// Leaves the trigger's answer in the manifold: one point where Bullet's manifold result would put
// it (normal and point on body 1 as given to it, the pieces' indices), without the friction,
// restitution and point-cache matching it works out, which nothing reads for a trigger.
void MarkOverlap(btPersistentManifold& manifold, const btCollisionObjectWrapper& body0,
                 const btCollisionObjectWrapper& body1, const btVector3& normal,
                 const btVector3& onBody1, btScalar depth) {
    const bool swapped = manifold.getBody0() != body0.getCollisionObject();
    const btCollisionObjectWrapper& first = swapped ? body1 : body0;
    const btCollisionObjectWrapper& second = swapped ? body0 : body1;
    const btVector3 onBody0 = onBody1 + normal * depth;
    btManifoldPoint point(first.getCollisionObject()->getWorldTransform().invXform(onBody0),
                          second.getCollisionObject()->getWorldTransform().invXform(onBody1),
                          normal, depth);
    point.m_positionWorldOnA = onBody0;
    point.m_positionWorldOnB = onBody1;
    point.m_partId0 = first.m_partId;
    point.m_partId1 = second.m_partId;
    point.m_index0 = first.m_index;
    point.m_index1 = second.m_index;
    manifold.addManifoldPoint(point);
}

}  // namespace

TriggerOverlapAlgorithm::TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                                 const btCollisionObjectWrapper& body0,
                                                 const btCollisionObjectWrapper& body1)
    : btCollisionAlgorithm(info), manifold_(*m_dispatcher, info.m_manifold, body0, body1) {}

void TriggerOverlapAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1,
                                               const btDispatcherInfo&, btManifoldResult* result) {
    btPersistentManifold& manifold = *manifold_.Get();
    if (manifold_.Owned()) {
        manifold.clearManifold();  // only this step's answer counts
    }
    result->setPersistentManifold(&manifold);
    const auto mark = [&](const btVector3& normal, const btVector3& onBody1, btScalar depth) {
        MarkOverlap(manifold, *body0, *body1, normal, onBody1, depth);
    };
    const auto* shape0 = static_cast<const btConvexShape*>(body0->getCollisionShape());
    const auto* shape1 = static_cast<const btConvexShape*>(body1->getCollisionShape());
    const btTransform& pose0 = body0->getWorldTransform();
    const btTransform& pose1 = body1->getWorldTransform();
    if (const std::optional<btScalar> gap = AnalyticGap(*shape0, pose0, *shape1, pose1)) {
        if (*gap <= 0) {
            const btVector3 between = pose0.getOrigin() - pose1.getOrigin();
            const btVector3 normal =
                between.length2() > SIMD_EPSILON ? between.normalized() : btVector3(0, 1, 0);
            mark(normal, pose1.getOrigin(), *gap);
        }
        return;
    }
    const btScalar margins = shape0->getMargin() + shape1->getMargin();
    const bool triggerIs0 = !body0->getCollisionObject()->hasContactResponse();
    const std::optional<bool> bounded = triggerIs0
                                            ? OverlapWithoutGjk(*shape1, pose1, *shape0, pose0)
                                            : OverlapWithoutGjk(*shape0, pose0, *shape1, pose1);
    if (bounded == false) {
        return;
    }
    if (bounded == true) {
        // A stand-in point, as for cores that overlap below: triggers want yes or no.
        mark(btVector3(0, 1, 0), pose1.getOrigin(), -margins);
        return;
    }
    btGjkEpaSolver2::sResults gjk;
    if (btGjkEpaSolver2::Distance(shape0, pose0, shape1, pose1,
                                  pose1.getOrigin() - pose0.getOrigin(), gjk)) {
        const btScalar gap = gjk.distance - margins;
        if (gap <= 0) {
            // From shape 1 towards shape 0, as Bullet's normals on body B point.
            btVector3 normal = gjk.witnesses[0] - gjk.witnesses[1];
            normal = normal.length2() > SIMD_EPSILON ? normal.normalized() : btVector3(0, 1, 0);
            mark(normal, gjk.witnesses[1] + normal * shape1->getMargin(), gap);
        }
        return;
    }
    // The cores overlap (or GJK gave up, which happens only when they all but touch).
    mark(btVector3(0, 1, 0), pose1.getOrigin(), -margins);
}

btScalar TriggerOverlapAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*,
                                                        const btDispatcherInfo&,
                                                        btManifoldResult*) {
    return 1;
}

void TriggerOverlapAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    manifold_.AppendTo(manifolds);
}

}  // namespace engine
