#pragma once

#include <string>

#include "platform/core/Math.h"

namespace engine {

/// A named surface look: main colour, "_EmissionColor" and transparency. Renderers hold their own
/// instance, so changing one renderer's colour never changes another's.
struct Material {
    static constexpr const char* kAssetKind = "material";
    /// Name in the scene file's asset table.
    std::string name;
    /// Main colour (alpha is used when `transparent`).
    Color color = Color::White();
    /// Emission colour, added to the lit colour; black for none.
    Color emissionColor = Color::Black();
    /// Drawn after opaque meshes, blended by the colour's alpha.
    bool transparent = false;
    /// 0 matte to 1 shiny.
    float smoothness = 0.5f;
    /// 0 dielectric to 1 metal.
    float metallic = 0;
};

}  // namespace engine
