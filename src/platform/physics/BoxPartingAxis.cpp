#include "platform/physics/BoxPartingAxis.h"

namespace engine {

namespace {

// The detector widens the boxes along the edge crossings by this much of each cosine, and takes
// an edge crossing as parting only past SIMD_EPSILON.
constexpr btScalar kCrossingWidening = btScalar(1e-5);

// Room for the detector's rounding differing from ours: single-precision rounding of sums of a
// few products of these sizes is far below it.
btScalar Slack(const btVector3& offset, const btVector3& half0, const btVector3& half1) {
    return btScalar(1e-5) * (btFabs(offset.x()) + btFabs(offset.y()) + btFabs(offset.z()) +
                             half0.x() + half0.y() + half0.z() + half1.x() + half1.y() + half1.z());
}

}  // namespace

BoxPartingAxis::BoxPartingAxis(const btVector3& half0, const btTransform& pose0,
                               const btVector3& half1, const btTransform& pose1)
    : half0_(half0),
      half1_(half1),
      r_(pose0.getBasis().transposeTimes(pose1.getBasis())),
      p_((pose1.getOrigin() - pose0.getOrigin()) * pose0.getBasis()) {
    for (int i = 0; i < 3; ++i) {
        q_[i] = r_[i].absolute();
    }
    slack_ = Slack(p_, half0, half1);
}

bool BoxPartingAxis::Parts(int axis) const {
    if (axis < 3) {
        return btFabs(p_[axis]) - (half0_[axis] + q_[axis].dot(half1_)) > slack_;
    }
    if (axis < 6) {
        const int j = axis - 3;
        const btScalar across = p_.x() * r_[0][j] + p_.y() * r_[1][j] + p_.z() * r_[2][j];
        const btScalar reach =
            half0_.x() * q_[0][j] + half0_.y() * q_[1][j] + half0_.z() * q_[2][j] + half1_[j];
        return btFabs(across) - reach > slack_;
    }
    const int i = (axis - 6) / 3;
    const int j = (axis - 6) % 3;
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    const int j1 = (j + 1) % 3;
    const int j2 = (j + 2) % 3;
    const btScalar across = p_[i2] * r_[i1][j] - p_[i1] * r_[i2][j];
    const btScalar reach = half0_[i1] * (q_[i2][j] + kCrossingWidening) +
                           half0_[i2] * (q_[i1][j] + kCrossingWidening) +
                           half1_[j1] * (q_[i][j2] + kCrossingWidening) +
                           half1_[j2] * (q_[i][j1] + kCrossingWidening);
    return btFabs(across) - reach > SIMD_EPSILON + slack_;
}

int BoxPartingAxis::Find() const {
    for (int axis = 0; axis < kAxes; ++axis) {
        if (Parts(axis)) {
            return axis;
        }
    }
    return -1;
}

bool BoxPartingAxis::PartsAlone(int axis, const btVector3& half0, const btTransform& pose0,
                                const btVector3& half1, const btTransform& pose1) {
    const btMatrix3x3& basis0 = pose0.getBasis();
    const btMatrix3x3& basis1 = pose1.getBasis();
    const btVector3 offset = pose1.getOrigin() - pose0.getOrigin();
    // The same sums as Parts, in world space: the axis against the offset of the centres, and
    // each box's reach along it from its axes' cosines with it; along a box's own face normal
    // that box reaches its half size.
    const btScalar slack = Slack(offset, half0, half1);
    if (axis < 3) {
        const btVector3 normal = basis0.getColumn(axis);
        return btFabs(normal.dot(offset)) -
                   (half0[axis] + (normal * basis1).absolute().dot(half1)) >
               slack;
    }
    if (axis < 6) {
        const btVector3 normal = basis1.getColumn(axis - 3);
        return btFabs(normal.dot(offset)) -
                   ((normal * basis0).absolute().dot(half0) + half1[axis - 3]) >
               slack;
    }
    const int i = (axis - 6) / 3;
    const int j = (axis - 6) % 3;
    const btVector3 direction = basis0.getColumn(i).cross(basis1.getColumn(j));
    const btScalar widening = kCrossingWidening * (half0.x() + half0.y() + half0.z() - half0[i] +
                                                   half1.x() + half1.y() + half1.z() - half1[j]);
    const btScalar reach = (direction * basis0).absolute().dot(half0) +
                           (direction * basis1).absolute().dot(half1) + widening;
    return btFabs(direction.dot(offset)) - reach > SIMD_EPSILON + slack;
}

}  // namespace engine
