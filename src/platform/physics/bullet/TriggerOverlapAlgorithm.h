#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>

#include "platform/physics/bullet/PairManifold.h"

class btCollisionObjectWrapper;
class btManifoldResult;
class btPersistentManifold;
struct btDispatcherInfo;

namespace engine {

/// Tells whether a trigger and a convex shape overlap, from their exact shapes (GJK distance of
/// the shapes' cores against their margins), and leaves one point in the pair's manifold when
/// they do: distance 0 or less. Nothing more is needed by trigger events, and it never runs the
/// costly penetration solver for a shape deep inside a trigger. A sphere meets a sphere, box or
/// capsule trigger directly; any other shape first by its bounds, which settle most pairs (the
/// bounding sphere clear of the trigger, or the shape's centre inside). A box across a box or
/// capsule trigger's surface is settled by the axes that can part two boxes (BoxSeparation) and
/// the capsule's axis, GJK deciding the rest.
class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
public:
    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                            const btCollisionObjectWrapper& body0,
                            const btCollisionObjectWrapper& body1);
    TriggerOverlapAlgorithm(const TriggerOverlapAlgorithm&) = delete;
    TriggerOverlapAlgorithm& operator=(const TriggerOverlapAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

private:
    PairManifold manifold_;
};

}  // namespace engine
