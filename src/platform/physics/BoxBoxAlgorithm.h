#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

#include "platform/physics/PairManifold.h"

class btCollisionObjectWrapper;
class btManifoldResult;
struct btDispatcherInfo;

namespace engine {

/// Contact between two solid boxes: Bullet's box-box detector and the points Bullet's own
/// algorithm keeps, to the bit, with each point put into the manifold by AddContactPoint
/// instead of Bullet's manifold result, whose copying was a third of the pair's cost on a board
/// of cube beads. The manifold is kept as Bullet keeps it: this step's points added, older ones
/// refreshed.
class BoxBoxAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                    const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    BoxBoxAlgorithm(const BoxBoxAlgorithm&) = delete;
    BoxBoxAlgorithm& operator=(const BoxBoxAlgorithm&) = delete;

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
