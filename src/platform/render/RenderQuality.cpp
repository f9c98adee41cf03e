/*
 * Maps each quality level to its drawing settings and its name, and a name back to its level.
 */
#include "platform/render/RenderQuality.h"

namespace engine {

QualitySettings SettingsFor(RenderQuality level) {
    switch (level) {
        case RenderQuality::Low:
            return {.samples = 1,
                    .shadowSize = 1024,
                    .movingShadowSize = 512,
                    .shadowTaps = 1,
                    .splitShadows = true,
                    .edgeSmoothing = true,
                    .minScale = 0.5f,
                    .maxScale = 0.8f};
        case RenderQuality::Medium:
            return {.samples = 1,
                    .shadowSize = 2048,
                    .movingShadowSize = 1024,
                    .shadowTaps = 4,
                    .splitShadows = true,
                    .edgeSmoothing = true,
                    .minScale = 0.7f,
                    .maxScale = 1};
        // High leaves the switch and shares the return below, so the function also has a result
        // for a value outside the enum.
        case RenderQuality::High:
            break;
    }
    // Fields not named here keep the defaults of QualitySettings, such as splitShadows off and
    // both scales at 1.
    return {.samples = 4, .shadowSize = 2048, .shadowTaps = 25};
}

std::string_view QualityName(RenderQuality level) {
    switch (level) {
        case RenderQuality::Low:
            return "low";
        case RenderQuality::Medium:
            return "medium";
        case RenderQuality::High:
            break;
    }
    return "high";
}

// Comparing against QualityName keeps the spellings in one place. The match is exact, so "High"
// gives nullopt.
std::optional<RenderQuality> ParseQuality(std::string_view name) {
    for (RenderQuality level : {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High})
        if (QualityName(level) == name)
            return level;
    return std::nullopt;
}

}  // namespace engine
