#pragma once

#include "platform/physics/bullet/ManifoldAlgorithm.h"

class btCollisionObjectWrapper;
class btManifoldResult;
struct btDispatcherInfo;

namespace engine {

/// Contact between two solid spheres that keeps its point from step to step. Bullet's own
/// sphere-sphere algorithm empties its manifold every step, so that each contact between two
/// balls starts the solver from nothing: a pile of beads a few layers deep then never gets the
/// impulses that held it a step before, its lower layers sink into each other by a fifth of a
/// radius and jitter by a twentieth of it each step, and it never sleeps. Here this step's point
/// takes the place of last step's (and its impulses), and the manifold is refreshed as Bullet's
/// other algorithms refresh theirs.
class SphereSphereAlgorithm final : public ManifoldAlgorithm {
public:
    SphereSphereAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                          const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
};

}  // namespace engine
