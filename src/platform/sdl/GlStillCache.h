#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/sdl/GlApi.h"

namespace engine {

/// The world's still part, drawn once (colour, and depth as a texture) and copied into the frame
/// each frame, so that only what moves is drawn again.
class GlStillCache {
public:
    GlStillCache() = default;
    ~GlStillCache();
    GlStillCache(const GlStillCache&) = delete;
    GlStillCache& operator=(const GlStillCache&) = delete;

    /// True when the cache holds the picture `key` names at `width` x `height` pixels.
    [[nodiscard]] bool Holds(std::uint64_t key) const { return key == key_; }
    /// Binds the cache for drawing the picture `key` names, cleared to `background`; false when
    /// its framebuffer cannot be made.
    bool Begin(std::uint64_t key, int width, int height, Color background);
    /// Forgets the picture, so that the next frame draws it again.
    void Forget() { key_ = 0; }
    /// Copies colour, depth and stencil of the bottom-left `width` x `height` pixels into
    /// `target`, which must have a depth and stencil buffer of the same format.
    void CopyInto(GLuint target, int width, int height) const;
    /// The depth texture (24-bit depth, 8-bit stencil).
    [[nodiscard]] GLuint Depth() const { return depth_; }
    /// The size the textures were made at, pixels.
    [[nodiscard]] Vec2 Allocated() const {
        return {static_cast<float>(width_), static_cast<float>(height_)};
    }

private:
    bool Make(int width, int height);
    void Release();

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    std::uint64_t key_ = 0;
};

}  // namespace engine
