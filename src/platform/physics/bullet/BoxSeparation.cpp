#include "platform/physics/bullet/BoxSeparation.h"

#include <algorithm>

namespace engine {

btScalar BoxSeparation(const btVector3& half0, const btTransform& pose0, const btVector3& half1,
                       const btTransform& pose1) {
    // Box 1's axes (the columns of r) and the offset of its centre, in box 0's frame.
    const btMatrix3x3 r = pose0.getBasis().transposeTimes(pose1.getBasis());
    const btVector3 p = (pose1.getOrigin() - pose0.getOrigin()) * pose0.getBasis();
    btMatrix3x3 q;
    for (int i = 0; i < 3; ++i) {
        q[i] = r[i].absolute();
    }
    btScalar most = -BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
        most = std::max(most, btFabs(p[i]) - half0[i] - q[i].dot(half1));
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar across = p.x() * r[0][j] + p.y() * r[1][j] + p.z() * r[2][j];
        const btScalar reach =
            half0.x() * q[0][j] + half0.y() * q[1][j] + half0.z() * q[2][j] + half1[j];
        most = std::max(most, btFabs(across) - reach);
    }
    // Axis i of box 0 crossed with axis j of box 1; edges side by side give no axis of their
    // own, the faces' axes cover them.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const btScalar length2 = r[i1][j] * r[i1][j] + r[i2][j] * r[i2][j];
            if (length2 < btScalar(1e-6)) {
                continue;
            }
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const btScalar across = p[i2] * r[i1][j] - p[i1] * r[i2][j];
            const btScalar reach = half0[i1] * q[i2][j] + half0[i2] * q[i1][j] +
                                   half1[j1] * q[i][j2] + half1[j2] * q[i][j1];
            most = std::max(most, (btFabs(across) - reach) / btSqrt(length2));
        }
    }
    return most;
}

}  // namespace engine
