#pragma once

#include <functional>
#include <span>

#include "platform/core/Math.h"
#include "platform/mesh/MeshBuilder.h"
#include "platform/mesh/MeshData.h"

namespace engine {

/// Shaped solids for themed objects, in model units.

/// A surface of revolution about y: `profile(t)` gives (radius, y) from the bottom pole (t = 0,
/// radius 0) to the top pole (t = 1, radius 0); `ribs(u)` scales the radius around the turn
/// (u from 0 to 1), 1 for a round section.
MeshData RevolveMesh(const std::function<Vec2(float t)>& profile, int rings, int segments,
                     const std::function<float(float u)>& ribs = {},
                     const MeshBuilder::ColorFn& color = {});

/// A tube along `curve(t)`, t from 0 to 1, of radius `radius(t)`; the radius should reach 0 at
/// both ends, which closes the tube with rounded tips. `up(t)` is a direction the section's
/// first axis leans towards (it need not be square to the curve). A curve with `loop` set returns
/// to its start and closes on itself.
MeshData SweepMesh(const std::function<Vec3(float t)>& curve,
                   const std::function<float(float t)>& radius,
                   const std::function<Vec3(float t)>& up, int steps, int sides, bool loop = false,
                   const MeshBuilder::ColorFn& color = {});

/// A flat-shaded solid of rings of one closed outline (xz, counter-clockwise seen from above):
/// each ring is (scale of the outline, height, turn of the ring in outline steps); capped at the
/// first and last ring. Rings run from the bottom up.
struct GemRing {
    float scale;
    float y;
    float turn = 0;
};
MeshData RingStackMesh(std::span<const Vec2> outline, std::span<const GemRing> rings,
                       Color color = MeshBuilder::kTint);

/// Moves and scales a mesh so that its bounds are centred on the origin and span 1 unit along
/// their longest axis.
void FitUnit(MeshData& mesh);

/// Appends `part` placed at `position` with `rotation` and `scale`; `color`, when given, replaces
/// the part's colours.
void Put(MeshBuilder& b, const MeshData& part, Vec3 position, Quat rotation = {},
         Vec3 scale = Vec3::One(), const Color* color = nullptr);

/// Smooth value noise in [0, 1] at a point, for organic shading.
float Noise(Vec3 p);

/// A colour that keeps its own shade and ignores the instance colour.
constexpr Color Fixed(float r, float g, float b) {
    return {r, g, b, 0};
}
/// A colour that darkens or lightens the instance colour by `shade`.
constexpr Color Shade(float shade) {
    return {shade, shade, shade, 1};
}

}  // namespace engine
