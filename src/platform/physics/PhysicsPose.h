#pragma once

#include "platform/core/Math.h"

namespace engine {

/// A placement without scale: where a body or collider is and how it is turned.
struct PhysicsPose {
    /// Position in world units.
    Vec3 position;
    /// Rotation as a unit quaternion.
    Quat rotation;

    constexpr bool operator==(const PhysicsPose&) const = default;
};

}  // namespace engine
