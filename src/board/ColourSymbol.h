#pragma once

#include "data/BallColorScheme.h"
#include "platform/core/Math.h"

namespace engine {
class Object;
}

namespace magbeads {

/// Where a colour-assist symbol sits on the thing it marks, in world units at scale 1.
struct ColourSymbolPlacement {
    /// Width and height of the symbol.
    float size = 0.1f;
    /// Distance from the object's origin towards the camera.
    float lift = 0.1f;
    /// Offset along the camera's right and up axes.
    engine::Vec2 shift{0, 0};
};

/// Pins the colour-assist symbol of `scheme` on `target`, facing the camera, when `shown`; takes
/// it off when not, or when the scheme has no symbol. Adds nothing to an object that has never
/// been marked and is not to be.
void ShowColourSymbol(engine::Object& target, const BallColorScheme* scheme, bool shown,
                      const ColourSymbolPlacement& placement);

}  // namespace magbeads
