#pragma once

#include "platform/physics/ManifoldAlgorithm.h"

class btCollisionObjectWrapper;
class btManifoldResult;
struct btDispatcherInfo;

namespace engine {

/// Contact between two solid boxes: Bullet's box-box detector and the points Bullet's own
/// algorithm keeps, to the bit, with each point put into the manifold by AddContactPoint
/// instead of Bullet's manifold result, whose copying was a third of the pair's cost on a board
/// of cube beads. The manifold is kept as Bullet keeps it: this step's points added, older ones
/// refreshed. Most box pairs the broadphase hands over are near but apart: the axis that parted
/// a pair last is asked first, and the detector is not run for a pair some axis parts
/// (BoxPartingAxis), where it would find nothing.
class BoxBoxAlgorithm final : public ManifoldAlgorithm {
public:
    BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                    const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

private:
    /// The axis that parted the boxes when last asked, -1 before.
    int partingAxis_ = -1;
};

}  // namespace engine
