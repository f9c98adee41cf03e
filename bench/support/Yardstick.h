#pragma once

namespace magbeads::bench {

/// The yardstick the benchmarks' goals are stated against, so that a slow hour on a shared
/// machine moves a figure and its yardstick together: one step of plain Bullet with 101 spheres
/// 0.1 in radius kept awake on a walled box floor, Bullet's sphere-box algorithm registered,
/// Bullet's default solver and settings but the game's gravity and step. Returns the median
/// seconds a step takes over `steps` steps, after the spheres have settled.
[[nodiscard]] double YardstickStepSeconds(int steps = 600);

}  // namespace magbeads::bench
