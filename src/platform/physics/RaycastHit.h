#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsIds.h"

namespace engine {

/// The nearest collider a ray met.
struct RaycastHit {
    ColliderId collider;
    /// Body of the collider, empty when static.
    BodyId body;
    /// Where the ray met the surface, world space.
    Vec3 point;
    /// Surface normal at `point`, unit length.
    Vec3 normal;
    /// Distance from the ray's origin to `point`, world units.
    float distance = 0;
    std::uint64_t userData = 0;
};

}  // namespace engine
