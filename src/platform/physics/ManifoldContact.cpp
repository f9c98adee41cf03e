/*
 * Writes contact points straight into a Bullet persistent manifold and keeps the stored ones in
 * step with their bodies. Adding looks for a stored point close to the new one and overwrites its
 * slot, or else appends; refreshing moves the stored points with the poses, then removes those
 * that no longer hold. Both work in the manifold's body order, which may be the reverse of the
 * result's, so poses, piece ids and wrappers are swapped where the two differ.
 */
#include "platform/physics/ManifoldContact.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <typeinfo>

namespace engine {

namespace {

// The pieces the result names, which Bullet keeps to its result and the classes made from it.
struct PieceIds : btManifoldResult {
    // Named through the derived struct, the protected member yields a pointer to a member of
    // btManifoldResult itself, so it can be read from a plain result without a cast.
    static int Part0(const btManifoldResult& r) { return r.*(&PieceIds::m_partId0); }
    static int Part1(const btManifoldResult& r) { return r.*(&PieceIds::m_partId1); }
    static int Index0(const btManifoldResult& r) { return r.*(&PieceIds::m_index0); }
    static int Index1(const btManifoldResult& r) { return r.*(&PieceIds::m_index1); }
};

// The point of the manifold nearest the new one on body 0, within the breaking distance, as
// btPersistentManifold::getCacheEntry finds it.
int CacheEntry(const btPersistentManifold& manifold, const btVector3& localA) {
    // Distances are compared squared, which saves the roots. The comparison is strict, so a point
    // exactly at the breaking distance does not match, and the answer is -1 when none is nearer.
    btScalar shortest =
        manifold.getContactBreakingThreshold() * manifold.getContactBreakingThreshold();
    int nearest = -1;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btVector3 diff = manifold.getContactPoint(i).m_localPointA - localA;
        const btScalar distance2 = diff.dot(diff);
        if (distance2 < shortest) {
            shortest = distance2;
            nearest = i;
        }
    }
    return nearest;
}

// Whether either body asks for contact features that change how a point is kept or solved.
bool WantsSpecialPoints(const btCollisionObject& a, const btCollisionObject& b) {
    const int flags = btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING |
                      btCollisionObject::CF_HAS_FRICTION_ANCHOR;
    return ((a.getCollisionFlags() | b.getCollisionFlags()) & flags) != 0;
}

}  // namespace

void AddContactPoints(btManifoldResult& result, const btVector3& normalOnB,
                      const btVector3* pointsOnB, const btScalar* depths, int count) {
    const btCollisionObject* object0 = result.getBody0Internal();
    const btCollisionObject* object1 = result.getBody1Internal();
    // Queries hand over results of their own, which take the points elsewhere.
    if (typeid(result) != typeid(btManifoldResult) || WantsSpecialPoints(*object0, *object1)) {
        for (int k = 0; k < count; ++k) {
            result.addContactPoint(normalOnB, pointsOnB[k], depths[k]);
        }
        return;
    }
    btPersistentManifold& manifold = *result.getPersistentManifold();
    const btScalar breaking = manifold.getContactBreakingThreshold();
    // Local points A belong to the manifold's body 0, not the result's. With the wrong pose they
    // would no longer follow their body when it moves.
    const bool swapped = manifold.getBody0() != object0;
    const btTransform& poseA = (swapped ? object1 : object0)->getWorldTransform();
    const btTransform& poseB = (swapped ? object0 : object1)->getWorldTransform();
    // What every point of the call shares: its bodies' materials and pieces, and the friction
    // directions of the one normal.
    const btScalar friction = gCalculateCombinedFrictionCallback(object0, object1);
    const btScalar restitution = gCalculateCombinedRestitutionCallback(object0, object1);
    const btScalar rolling = gCalculateCombinedRollingFrictionCallback(object0, object1);
    const btScalar spinning = gCalculateCombinedSpinningFrictionCallback(object0, object1);
    const int part0 = swapped ? PieceIds::Part1(result) : PieceIds::Part0(result);
    const int part1 = swapped ? PieceIds::Part0(result) : PieceIds::Part1(result);
    const int index0 = swapped ? PieceIds::Index1(result) : PieceIds::Index0(result);
    const int index1 = swapped ? PieceIds::Index0(result) : PieceIds::Index1(result);
    btVector3 lateral1;
    btVector3 lateral2;
    bool lateralKnown = false;
    const bool callAdded = gContactAddedCallback != nullptr &&
                           ((object0->getCollisionFlags() | object1->getCollisionFlags()) &
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) != 0;
    for (int k = 0; k < count; ++k) {
        const btVector3& pointOnB = pointsOnB[k];
        const btScalar depth = depths[k];
        // Only wide gaps are cut off: with a breaking distance of 0.02 a depth of 0.03 is skipped,
        // while an overlap of -0.5 is kept.
        if (depth > breaking) {
            continue;
        }
        // Waits for the first point that is kept, so a call whose points are all too far apart
        // skips this work.
        if (!lateralKnown) {
            btPlaneSpace1(normalOnB, lateral1, lateral2);
            lateralKnown = true;
        }
        // Read before the point goes in: only the first point of an empty manifold counts as new,
        // so later points of the same call do not start the contact again.
        const bool isNew = manifold.getNumContacts() == 0;
        // Depth runs along the normal from B: with the point at height 0, the normal up and depth
        // -0.1, the point on A lies at height -0.1.
        const btVector3 pointA = pointOnB + normalOnB * depth;
        const btVector3 localA = poseA.invXform(pointA);
        const btVector3 localB = poseB.invXform(pointOnB);
        int index = CacheEntry(manifold, localA);
        const auto fill = [&](btManifoldPoint& point) {
            point.m_localPointA = localA;
            point.m_localPointB = localB;
            point.m_positionWorldOnB = pointOnB;
            point.m_positionWorldOnA = pointA;
            point.m_normalWorldOnB = normalOnB;
            point.m_distance1 = depth;
            point.m_combinedFriction = friction;
            point.m_combinedRestitution = restitution;
            point.m_combinedRollingFriction = rolling;
            point.m_combinedSpinningFriction = spinning;
            point.m_partId0 = part0;
            point.m_partId1 = part1;
            point.m_index0 = index0;
            point.m_index1 = index1;
            // A reused slot may carry flags and motion set by a callback, so these go back to what
            // a new point starts with.
            point.m_contactPointFlags = 0;
            point.m_contactMotion1 = 0;
            point.m_contactMotion2 = 0;
            point.m_contactCFM = 0;
            point.m_contactERP = 0;
            point.m_frictionCFM = 0;
            point.m_lateralFrictionDir1 = lateral1;
            point.m_lateralFrictionDir2 = lateral2;
        };
        if (index >= 0) {
            // The slot keeps what the solver and the user left in it: impulses, cache, age.
            fill(manifold.getContactPoint(index));
        } else {
            btManifoldPoint point(localA, localB, normalOnB, depth);
            fill(point);
            // A full manifold gives up one of its points here, so the returned index, not the
            // count, tells where the new one went.
            index = manifold.addManifoldPoint(point);
        }
        if (callAdded) {
            // The point's piece ids already follow the manifold's order, so the wrappers must be
            // put in that order too. The callback gets the stored point itself, hence its changes
            // reach the solver.
            const btCollisionObjectWrapper* wrap0 =
                swapped ? result.getBody1Wrap() : result.getBody0Wrap();
            const btCollisionObjectWrapper* wrap1 =
                swapped ? result.getBody0Wrap() : result.getBody1Wrap();
            btManifoldPoint& point = manifold.getContactPoint(index);
            gContactAddedCallback(point, wrap0, point.m_partId0, point.m_index0, wrap1,
                                  point.m_partId1, point.m_index1);
        }
        if (gContactStartedCallback != nullptr && isNew) {
            gContactStartedCallback(&manifold);
        }
    }
}

void AddContactPoint(btManifoldResult& result, const btVector3& normalOnB,
                     const btVector3& pointOnB, btScalar depth) {
    AddContactPoints(result, normalOnB, &pointOnB, &depth, 1);
}

void RefreshContactPoints(btManifoldResult& result) {
    btPersistentManifold& manifold = *result.getPersistentManifold();
    const int count = manifold.getNumContacts();
    if (count == 0) {
        return;
    }
    const bool swapped = manifold.getBody0() != result.getBody0Internal();
    const btTransform& poseA =
        (swapped ? result.getBody1Internal() : result.getBody0Internal())->getWorldTransform();
    const btTransform& poseB =
        (swapped ? result.getBody0Internal() : result.getBody1Internal())->getWorldTransform();
    for (int i = count - 1; i >= 0; --i) {
        btManifoldPoint& point = manifold.getContactPoint(i);
        point.m_positionWorldOnA = poseA(point.m_localPointA);
        point.m_positionWorldOnB = poseB(point.m_localPointB);
        point.m_distance1 =
            (point.m_positionWorldOnA - point.m_positionWorldOnB).dot(point.m_normalWorldOnB);
        point.m_lifeTime++;
    }
    const btScalar breaking = manifold.getContactBreakingThreshold();
    // Runs from the end because removal moves the last point into the gap: of four points,
    // removing number 1 brings number 3 there, which has been checked already.
    for (int i = count - 1; i >= 0; --i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // Written as a negation so that a distance that is not a number also drops the point.
        if (!(point.m_distance1 <= breaking)) {
            manifold.removeContactPoint(i);
            continue;
        }
        // Slid sideways past the breaking distance.
        const btVector3 projected =
            point.m_positionWorldOnA - point.m_normalWorldOnB * point.m_distance1;
        // What remains once the gap along the normal is taken out. With A at (0.03, 0.01, 0), B at
        // the origin, normal (0, 1, 0) and breaking distance 0.02, the gap of 0.01 passes, but the
        // sideways part squared, 0.0009, exceeds 0.0004 and the point goes.
        const btVector3 sideways = point.m_positionWorldOnB - projected;
        if (sideways.dot(sideways) > breaking * breaking) {
            manifold.removeContactPoint(i);
        } else if (gContactProcessedCallback != nullptr) {
            gContactProcessedCallback(manifold.getContactPoint(i),
                                      const_cast<btCollisionObject*>(manifold.getBody0()),
                                      const_cast<btCollisionObject*>(manifold.getBody1()));
        }
    }
}

}  // namespace engine
