#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/PhysicsIds.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsPose.h"
#include "platform/physics/ShapeDesc.h"

namespace engine {

/// Everything needed to create a collider.
struct ColliderDesc {
    ShapeDesc shape;
    /// The body the collider moves with; empty for a static collider.
    BodyId body;
    /// Pose relative to the body, or the world pose of a static collider.
    PhysicsPose pose;
    /// World scale of the owning object, applied to the shape (spheres take the largest
    /// component; capsules and cylinders the largest across their axis for the radius).
    Vec3 scale{1, 1, 1};
    /// A trigger reports enter, stay and leave instead of pushing.
    bool isTrigger = false;
    /// A disabled collider is out of the world: nothing touches it and queries miss it.
    bool enabled = true;
    /// Physics layer, 0 to 31; the world's layer matrix says which layers meet.
    int layer = 0;
    PhysicsMaterial material;
    /// Free for the code that owns the collider; reported with its events.
    std::uint64_t userData = 0;
};

}  // namespace engine
