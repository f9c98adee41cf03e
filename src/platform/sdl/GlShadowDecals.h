#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderList.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlShadowMap.h"
#include "platform/sdl/GlStillCache.h"

namespace engine {

/// The shadows of what moves, laid over the still part of the world that the cache drew: for
/// each moving caster a screen rectangle holding where its shadow can fall, in which each pixel
/// finds its world position from the cache's depth and darkens by the moving shadow map, as the
/// mesh shader would have darkened a surface facing up. Each pixel darkens once.
class GlShadowDecals {
public:
    GlShadowDecals();
    ~GlShadowDecals();
    GlShadowDecals(const GlShadowDecals&) = delete;
    GlShadowDecals& operator=(const GlShadowDecals&) = delete;

    /// Starts this frame's rectangles, for a view of `viewProjection` and the light along
    /// `light`; nothing lies lower than `floorY`.
    void Begin(const Mat4& viewProjection, Vec3 light, float floorY);
    /// Adds the rectangle of a caster whose world bounds are `box`.
    void AddCaster(const LightBounds& box);
    /// Darkens the bound framebuffer's bottom-left `width` x `height` pixels (whose depth and
    /// stencil came from `cache`) where `moving` shadows them. Problems go to `problems`.
    void Draw(const GlStillCache& cache, const GlShadowMap& moving, const RenderLight& light,
              int taps, int width, int height, std::vector<std::string>& problems);

private:
    GlProgram* Program(int taps, std::vector<std::string>& problems);

    std::array<std::unique_ptr<GlProgram>, 2> programs_;  // by shadow taps: 4, 1
    GLuint array_ = 0, buffer_ = 0;
    std::size_t capacity_ = 0;
    std::vector<float> rects_;  // x0, y0, x1, y1 in clip space, per caster
    Mat4 viewProjection_;
    Vec3 light_{0, -1, 0};
    float floorY_ = 0;
};

/// The inverse of `m`, or the identity when it has none.
[[nodiscard]] Mat4 Inverted(const Mat4& m);

}  // namespace engine
