#pragma once

#include <cstdint>

namespace magbeads {

/// How beads take their scales from a level's scale list.
enum class MultiScaleBallMode : std::int32_t {
    /// Each bead takes a scale chosen at random from the list.
    Random,
    /// Beads take the listed scales in turn.
    Alternate,
};

}  // namespace magbeads
