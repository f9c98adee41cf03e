#pragma once

#include <string>

namespace engine {

/// A named picture for interface images and sprite renderers, drawn by code from a generator
/// text such as "RoundedRect" or "Icon:coin".
struct Sprite {
    static constexpr const char* kAssetKind = "sprite";
    /// Name in the scene file's asset table.
    std::string name;
    /// Generator text the sprite library understands.
    std::string generator;
};

}  // namespace engine
