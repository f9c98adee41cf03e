#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A sprite's pixels, drawn by code.
struct SpriteImage {
    int width = 0;
    int height = 0;
    /// Premultiplied RGBA, 8 bits a channel, rows from the bottom up. White shapes: the image's
    /// tint gives the colour, darker greys give an icon its inner detail.
    std::vector<std::uint8_t> rgba;
    /// Pixels at each edge that keep their size when the sprite is stretched (a sliced sprite's
    /// corners); 0 stretches the whole image.
    float border = 0;
};

/// The interface's sprites by name, each drawn on first use and kept for the library's lifetime.
///
/// Shapes: "Square", "Circle", "RoundedRect" (sliced, corner radius 48 px), "Shadow" (sliced soft
/// rounded rectangle), "Ring", "Glow", "Sunrays". Icons, written "Icon:<name>": coin, gift, lock,
/// star, gear, play, video, check, cross, soundOn, soundOff, vibration, heart, arrow, skip, colourAssist; the
/// colour-assist symbols symbolFlower, symbolDot, symbolStripe, symbolTriangle, symbolSquare,
/// symbolDiamond, symbolPlus, symbolMoon, symbolHexagon, symbolDrop, symbolBolt, symbolStar and
/// symbolHeart, each also with "Hollow" or "Split" after its name.
class RenderSprites {
public:
    /// The sprite named `name`; nullptr, with `error` saying why, for an unknown name.
    [[nodiscard]] const SpriteImage* Find(std::string_view name, std::string* error = nullptr);
    /// Every sprite name.
    [[nodiscard]] static std::vector<std::string> Names();

private:
    std::map<std::string, std::unique_ptr<SpriteImage>, std::less<>> cache_;
};

}  // namespace engine
