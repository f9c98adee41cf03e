#pragma once

#include <cstdint>

namespace magbeads {

/// How bead creation chooses drop positions and colours.
enum class DropMode : std::int32_t {
    /// Compartments in turn; a random colour of the level.
    Random,
    /// Compartments in turn; the colour one step before the drop step (step 0 takes the last).
    Swap,
    /// Compartments of the level's random index list in turn; a random colour.
    RandomFromList,
    /// Compartments of the level's swap index list in turn; the colour at the drop step.
    SwapFromList,
};

}  // namespace magbeads
