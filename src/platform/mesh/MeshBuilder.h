#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "platform/core/Math.h"
#include "platform/mesh/MeshData.h"

namespace engine {

/// One point of a lathe profile: radius from the y axis and height, model units.
struct LathePoint {
    float radius = 0;
    float y = 0;
    /// The surface folds here: the rings on either side do not share normals.
    bool crease = false;
};

/// Assembles a `MeshData` from vertices, triangles and shaped patches.
class MeshBuilder {
public:
    /// Colour of a vertex that takes the instance colour unchanged.
    static constexpr Color kTint{1, 1, 1, 1};
    /// A point of a patch for the parameters u, v in [0, 1].
    using PointFn = std::function<Vec3(float u, float v)>;
    /// The colour of a patch vertex at position p and parameters u, v.
    using ColorFn = std::function<Color(Vec3 p, float u, float v)>;

    /// Adds a vertex and returns its index.
    std::uint32_t Vertex(Vec3 position, Vec3 normal, Color color = kTint);
    /// Number of vertices added so far.
    [[nodiscard]] std::uint32_t VertexCount() const {
        return static_cast<std::uint32_t>(mesh_.positions.size());
    }
    /// Adds a triangle of existing vertices, wound outwards.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Adds a flat triangle with vertices of its own.
    void FlatTriangle(Vec3 a, Vec3 b, Vec3 c, Color color = kTint);
    /// Adds a flat convex polygon (fanned from its first corner) with vertices of its own.
    void FlatPolygon(std::span<const Vec3> ring, Color color = kTint);

    /// Adds a smooth patch of u x v quads; the outside is the side of dP/du x dP/dv. Normals are
    /// averaged over the patch's vertices at one position, so seams and poles shade smoothly.
    /// With `wrapU` the last column repeats the first exactly.
    void Surface(int uSegments, int vSegments, const PointFn& point, const ColorFn& color = {},
                 bool wrapU = false);
    /// Adds a surface of revolution about the y axis. The profile runs counter-clockwise in the
    /// (radius, y) plane: from the axis at the bottom, outwards, up and back to the axis.
    void Lathe(std::span<const LathePoint> profile, int segments, const ColorFn& color = {});

    /// Appends a whole mesh placed by `transform`; `color`, when given, replaces its colours.
    void Append(const MeshData& part, const Mat4& transform, const Color* color = nullptr);

    /// The mesh built so far, with its bounds.
    [[nodiscard]] MeshData Build() &&;

private:
    MeshData mesh_;
};

}  // namespace engine
