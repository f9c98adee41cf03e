#pragma once

#include "platform/physics/ManifoldAlgorithm.h"

class btCollisionObjectWrapper;
class btManifoldResult;
class btPersistentManifold;
struct btDispatcherInfo;

namespace engine {

/// Contact between a solid sphere and a solid box, worked out directly: the point of the box
/// nearest the sphere's centre, or, with the centre inside, the nearest face. Bullet ships no
/// sphere-box algorithm by default and sends the pair to its general convex one (GJK and a
/// penetration solver), a fifth of a step on a board of beads among box walls. The manifold
/// is kept as Bullet's own algorithms keep theirs: this step's point added, older ones
/// refreshed.
class SphereBoxAlgorithm final : public ManifoldAlgorithm {
public:
    SphereBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                       const btCollisionObjectWrapper* body0,
                       const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
};

}  // namespace engine
