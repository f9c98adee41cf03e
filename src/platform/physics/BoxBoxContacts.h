#pragma once

#include <LinearMath/btTransform.h>

namespace engine {

/// The points where two solid boxes touch, as Bullet's box-box detector finds them (its
/// fifteen-axis test, its edge-edge point and its face clipping and culling, in its own order of
/// operations, so the same points to the bit) without its generic set-up: no detector object,
/// no copied matrices, no virtual result.
struct BoxBoxContacts {
    /// Most points one pair gives.
    static constexpr int kMostPoints = 4;

    /// The axis that parted the boxes (numbered as in BoxPartingAxis), -1 when they touch.
    int partingAxis = -1;
    /// How many points were found, 0 to kMostPoints.
    int count = 0;
    /// The normal on box 1, pointing from box 1 toward box 0, shared by every point.
    btVector3 normalOnB{0, 0, 0};
    /// The points on box 1, in world space.
    btVector3 pointsOnB[kMostPoints];
    /// The points' signed distances, negative while the boxes overlap.
    btScalar depths[kMostPoints] = {};

    /// Finds the contacts of box 0 (half sizes `half0`, margins included, at `pose0`) and box 1.
    [[nodiscard]] static BoxBoxContacts Find(const btVector3& half0, const btTransform& pose0,
                                             const btVector3& half1, const btTransform& pose1);
};

}  // namespace engine
