#pragma once

#include <LinearMath/btTransform.h>

namespace engine {

/// How far apart two boxes are across the axis that parts them most, of the fifteen that can
/// part two boxes (the faces of each and the crossings of their edges): positive when the boxes
/// are apart (a lower bound of their distance), zero or less when they overlap. `half0` and
/// `half1` are the boxes' half sizes, the poses their centres and axes.
[[nodiscard]] btScalar BoxSeparation(const btVector3& half0, const btTransform& pose0,
                                     const btVector3& half1, const btTransform& pose1);

}  // namespace engine
