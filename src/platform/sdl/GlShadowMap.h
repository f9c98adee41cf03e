#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/sdl/GlApi.h"

namespace engine {

/// The box the light's view must hold, in the light's space (x and y across the light, z along
/// it): grown point by point.
struct LightBounds {
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};

    void Grow(Vec3 p);
    [[nodiscard]] bool Empty() const { return lo.x > hi.x; }
};

/// The view matrix of a directional light travelling along `direction` (not zero).
[[nodiscard]] Mat4 LightView(Vec3 direction);

/// A square depth texture seen from the light, with the projection that fills it.
class GlShadowMap {
public:
    /// Needs a current GL context; nullptr, with `error`, when the framebuffer is incomplete.
    static std::unique_ptr<GlShadowMap> Create(int size, std::string* error);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    /// Aims the map: `view` from `LightView`; `across` gives the x and y range of the casters,
    /// `along` the z range of everything that may cast or catch a shadow.
    void Fit(const Mat4& view, const LightBounds& across, const LightBounds& along);
    /// Binds, clears and sets up the map for drawing depth.
    void Begin() const;

    [[nodiscard]] GLuint Texture() const { return texture_; }
    [[nodiscard]] int Size() const { return size_; }
    /// World to shadow map clip space.
    [[nodiscard]] const Mat4& ViewProjection() const { return viewProjection_; }
    /// World units one texel spans.
    [[nodiscard]] float TexelWorld() const { return texelWorld_; }

private:
    explicit GlShadowMap(int size) : size_(size) {}

    int size_;
    GLuint framebuffer_ = 0, texture_ = 0;
    Mat4 viewProjection_;
    float texelWorld_ = 0;
};

}  // namespace engine
