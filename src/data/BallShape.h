#pragma once

#include <cstdint>

namespace magbeads {

/// Shape of a level's plain beads; picks the bead template.
enum class BallShape : std::int32_t {
    Sphere,
    Cube,
    Capsule,
    Coin,
    Donut,
    Ring,
    Star,
    Icosphere,
    Cylinder,
    Pyramid
};

/// Number of `BallShape` values.
inline constexpr int kBallShapeCount = 10;

}  // namespace magbeads
