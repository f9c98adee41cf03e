#pragma once

#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/mesh/MeshBuilder.h"
#include "platform/mesh/MeshData.h"

namespace engine {

/// Basic solids in model units, centred on the origin with y as their axis; the named meshes are
/// put together from these.

/// A smooth sphere of `radius` with `segments` around and half as many from pole to pole.
MeshData SphereMesh(float radius, int segments = 32, const MeshBuilder::ColorFn& color = {});
/// A subdivided icosahedron of `radius`; `flat` shades each facet on its own.
MeshData IcosphereMesh(float radius, int subdivisions, bool flat);
/// A box of half sizes `half` with sharp edges.
MeshData BoxMesh(Vec3 half);
/// A box of half sizes `half` whose edges and corners are rounded by `radius`.
MeshData RoundedBoxMesh(Vec3 half, float radius, int cornerSegments = 4);
/// A ring of `minor` tube radius around a circle of `major` radius in the xz plane.
MeshData TorusMesh(float major, float minor, int segments = 40, int sides = 20,
                   const MeshBuilder::ColorFn& color = {});
/// A cylinder of `radius` and `height` whose cap edges are rounded by `bevel`.
MeshData CylinderMesh(float radius, float height, float bevel, int segments = 40);
/// A cone of base `radius` at -height/2 with its tip at +height/2.
MeshData ConeMesh(float radius, float height, int segments = 32);
/// A prism of `outline` (xz, counter-clockwise seen from above, star-shaped about the origin)
/// between heights y0 and y1, flat shaded.
MeshData ExtrudeMesh(std::span<const Vec2> outline, float y0, float y1,
                     Color color = MeshBuilder::kTint);
/// Appends to a lathe profile the arc of the circle of `radius` about `center` (radius, y) from
/// `fromDegrees` to `toDegrees` (counter-clockwise from the +radius direction) in `steps` segments,
/// without repeating a first point that the profile already ends on.
void AddArc(std::vector<LathePoint>& profile, Vec2 center, float radius, float fromDegrees,
            float toDegrees, int steps);

}  // namespace engine
