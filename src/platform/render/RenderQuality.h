#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// How much drawing a frame may cost: the levels a renderer steps between to hold its frame rate.
enum class RenderQuality { Low, Medium, High };

/// What one quality level draws with.
struct QualitySettings {
    /// Samples per pixel of the world target; 1 draws without multisampling.
    int samples = 1;
    /// Side of the shadow map of everything (`splitShadows` off) or of what stands still, texels.
    int shadowSize = 2048;
    /// Side of the shadow map redrawn each frame for what moves (`splitShadows` on), texels.
    int movingShadowSize = 1024;
    /// Shadow map lookups per fragment and map: 25, 4 or 1, each filtered over 2x2 texels.
    int shadowTaps = 25;
    /// Casters that stand still keep their shadow map from frame to frame; only what moves is
    /// drawn again, into a smaller map.
    bool splitShadows = false;
    /// Edges are smoothed by the pass that scales the world to the screen, not by samples (a few
    /// lookups a screen pixel: cheap on a GPU, dear on a software renderer, which low spares).
    bool edgeSmoothing = false;
    /// Lowest and highest share of the screen's width and height the world is drawn at.
    float minScale = 1, maxScale = 1;
};

/// The settings of `level`.
[[nodiscard]] QualitySettings SettingsFor(RenderQuality level);
/// "low", "medium" or "high".
[[nodiscard]] std::string_view QualityName(RenderQuality level);
/// The level named `name` ("low", "medium", "high"), or nothing.
[[nodiscard]] std::optional<RenderQuality> ParseQuality(std::string_view name);

}  // namespace engine
