#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace magbeads {

/// A flat rectangle on the board, in the board's frame (x across, z along).
struct SweepRect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

/// The waypoints of one sweep over `floor`, rows along x `spacing` apart, that leave `hole`
/// (the compartment the swept kind goes to) for last, so that the beads lifted there are let go
/// where they were: the band below the hole, the side left of it, the band above it and the
/// side right of it (a band too thin to sweep is left out and the sides joined through the
/// other), then the hole. No move between bands crosses the hole. Each band starts at its
/// corner nearest to where the last one ended, the first at its corner nearest `from`.
[[nodiscard]] std::vector<engine::Vec3> SweepPath(SweepRect floor, SweepRect hole, float spacing,
                                                  engine::Vec3 from);

}  // namespace magbeads
