#pragma once

#include <LinearMath/btVector3.h>

class btManifoldResult;

namespace engine {

/// Puts a contact point found by a collision algorithm into its result's manifold, as Bullet's
/// btManifoldResult::addContactPoint does, to the bit: `normalOnB` points from body 1 towards
/// body 0 of the result, `pointOnB` lies on body 1, `depth` is the gap (negative when the bodies
/// overlap). A point that takes the place of an older one is written into that one's slot,
/// instead of being built whole and copied over it as Bullet does for every point; most points
/// of bodies that stay in touch are such points. Results of other kinds (those of contact
/// queries) and bodies with friction anchors or contact stiffness go through Bullet's own.
void AddContactPoint(btManifoldResult& result, const btVector3& normalOnB,
                     const btVector3& pointOnB, btScalar depth);

/// Puts `count` points that share one normal into the result's manifold, one after the other
/// as AddContactPoint does, to the bit, with what they share (the bodies' materials, the
/// friction directions of the normal) worked out once.
void AddContactPoints(btManifoldResult& result, const btVector3& normalOnB,
                      const btVector3* pointsOnB, const btScalar* depths, int count);

/// Brings the points of the result's manifold up to its bodies' poses and drops those that
/// parted or slid past the breaking distance, as btManifoldResult::refreshContactPoints does, to
/// the bit, without Bullet's calls for each point (the breaking distance alone is asked three
/// times a point).
void RefreshContactPoints(btManifoldResult& result);

}  // namespace engine
