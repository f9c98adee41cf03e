#pragma once

#include <string_view>

#include "data/BallColor.h"
#include "data/SkinObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

/// The magnet tube the player drags over the board. (Declarations the game flow needs.)
class MagTubeController : public engine::DescribedComponent<MagTubeController> {
public:
    static constexpr std::string_view kClassName = "MagTubeController";

    /// Scale above which captured beads are shrunk.
    float downScaleThreshold = 2.5f;

    /// Turns the tube to `color` and empties it.
    void SetMagTubeColor(BallColor color);
    /// Turns the tube to `skinObject` and empties it.
    void SetMagTubeSkin(SkinObject skinObject);
};

}  // namespace magbeads
