#pragma once

#include "platform/physics/ManifoldAlgorithm.h"

class btCollisionObjectWrapper;
class btBoxShape;
class btManifoldResult;
class btTransform;
struct btDispatcherInfo;

namespace engine {

/// Contact between two solid boxes: Bullet's box-box detector, except for pairs that an axis
/// parted when last asked. Most box pairs the broadphase hands over are near but apart, and the
/// axis that parted a pair mostly still does: it is asked first, alone (BoxPartingAxis), and a
/// pair it still parts needs no detector.
class BoxBoxAlgorithm final : public ManifoldAlgorithm {
public:
    BoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                    const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;

private:
    /// Whether the axis that parted the boxes when last asked parts them still.
    [[nodiscard]] bool StillParted(const btBoxShape& box0, const btTransform& pose0,
                                   const btBoxShape& box1, const btTransform& pose1) const;

    /// The axis that parted the boxes when the detector last found them apart, -1 before and
    /// while they touch.
    int partingAxis_ = -1;
};

}  // namespace engine
