#pragma once

#include <LinearMath/btTransform.h>

namespace engine {

/// Two boxes seen from the first one's frame, to ask the fifteen axes that can part them one at
/// a time: 0 to 2 are box 0's face normals, 3 to 5 box 1's, 6 + 3i + j box 0's edge i crossed
/// with box 1's edge j. An axis is said to part the boxes only when Bullet's box-box detector,
/// which measures the same axes in its own rounding and slack, surely finds them apart along
/// it too: it then adds no point, and the pair needs no detector at all.
class BoxPartingAxis {
public:
    /// `half0` and `half1` are the boxes' full half sizes (margins included), the poses their
    /// centres and axes.
    BoxPartingAxis(const btVector3& half0, const btTransform& pose0, const btVector3& half1,
                   const btTransform& pose1);

    /// Whether `axis` (0 to 14) parts the boxes.
    [[nodiscard]] bool Parts(int axis) const;
    /// The first axis that parts the boxes, -1 when none does.
    [[nodiscard]] int Find() const;
    /// Whether `axis` parts the boxes given as for the constructor, worked out for that axis
    /// alone: a third of the work of setting up the frame for all fifteen.
    [[nodiscard]] static bool PartsAlone(int axis, const btVector3& half0, const btTransform& pose0,
                                         const btVector3& half1, const btTransform& pose1);

    /// How many axes there are.
    static constexpr int kAxes = 15;

private:
    btVector3 half0_;
    btVector3 half1_;
    /// Box 1's axes in box 0's frame: r_[i][j] is box 0's axis i against box 1's axis j.
    btMatrix3x3 r_;
    btMatrix3x3 q_;
    /// Box 1's centre in box 0's frame.
    btVector3 p_;
    /// Room for the detector's rounding differing from ours.
    btScalar slack_;
};

}  // namespace engine
