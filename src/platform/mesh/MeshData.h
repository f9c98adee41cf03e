#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

/// Triangles of one mesh in model units, ready to draw or to feed a collider.
/// Triangles wind so that (b - a) x (c - a) points out of the solid.
struct MeshData {
    /// Vertex positions in model units.
    std::vector<Vec3> positions;
    /// Unit vertex normals, one per position.
    std::vector<Vec3> normals;
    /// Empty, or one per position: the vertex's own colour in rgb and, in alpha, how far the
    /// instance colour tints it (1 takes the instance colour, 0 keeps the vertex colour as is).
    std::vector<Color> colors;
    /// Three vertex indices per triangle.
    std::vector<std::uint32_t> indices;
    /// Smallest corner of the axis-aligned bounds, model units.
    Vec3 boundsMin{};
    /// Largest corner of the axis-aligned bounds, model units.
    Vec3 boundsMax{};

    [[nodiscard]] std::size_t VertexCount() const { return positions.size(); }
    [[nodiscard]] std::size_t TriangleCount() const { return indices.size() / 3; }
    [[nodiscard]] Vec3 BoundsSize() const { return boundsMax - boundsMin; }
    [[nodiscard]] Vec3 BoundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
    /// Sets the bounds from the positions (both zero when there are none).
    void RecomputeBounds();
    /// Enclosed volume from the winding, model units cubed; negative when the winding is inside
    /// out.
    [[nodiscard]] float SignedVolume() const;
};

}  // namespace engine
