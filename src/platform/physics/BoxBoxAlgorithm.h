#pragma once

#include "platform/physics/ManifoldAlgorithm.h"

class btCollisionObjectWrapper;
class btManifoldResult;
struct btDispatcherInfo;

namespace engine {

/// Contact between two solid boxes: the points of Bullet's box-box detector and those Bullet's
/// own algorithm keeps, to the bit. The points come from BoxBoxContacts (the detector's own
/// work without its generic set-up) and each goes into the manifold by AddContactPoint instead
/// of Bullet's manifold result. The manifold is kept as Bullet keeps it: this step's points
/// added, older ones refreshed. Most box pairs the broadphase hands over are near but apart: the
/// axis that parted a pair last is asked first, alone (BoxPartingAxis), and a pair it still
/// parts needs no contact search.
class BoxBoxAlgorithm final : public ManifoldAlgorithm {
public:
    BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                    const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

private:
    /// The axis that parted the boxes when last asked, -1 before and while they touch.
    int partingAxis_ = -1;
};

}  // namespace engine
