#pragma once

#include <cstdint>

namespace magbeads {

/// Sound family of a collision.
enum class BeadCollisionTypes : std::int32_t { Wood, Glass, Metal, Bead };

}  // namespace magbeads
