#pragma once

#include "platform/core/Math.h"

namespace engine {

class Scene;

/// Scene-wide physics settings the game changes at run time.
namespace Physics {
/// Sets the global gravity (world units per second squared).
void SetGravity(Scene& scene, Vec3 gravity);
[[nodiscard]] Vec3 Gravity(const Scene& scene);
/// Whether bodies on layers `a` and `b` collide.
void IgnoreLayerCollision(Scene& scene, int a, int b, bool ignore = true);
}  // namespace Physics

}  // namespace engine
