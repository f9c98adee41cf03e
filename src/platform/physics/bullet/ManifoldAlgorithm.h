#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

#include "platform/physics/bullet/PairManifold.h"

namespace engine {

/// The common part of the engine's solid shape-pair algorithms: contacts go into one
/// PairManifold, and they never sweep (no time of impact).
class ManifoldAlgorithm : public btActivatingCollisionAlgorithm {
public:
    ManifoldAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
        : btActivatingCollisionAlgorithm(info, body0, body1),
          manifold_(*m_dispatcher, info.m_manifold, *body0, *body1) {}
    ManifoldAlgorithm(const ManifoldAlgorithm&) = delete;
    ManifoldAlgorithm& operator=(const ManifoldAlgorithm&) = delete;

    btScalar calculateTimeOfImpact(btCollisionObject* /*body0*/, btCollisionObject* /*body1*/,
                                   const btDispatcherInfo& /*info*/,
                                   btManifoldResult* /*result*/) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        manifold_.AppendTo(manifolds);
    }

protected:
    PairManifold manifold_;
};

}  // namespace engine
