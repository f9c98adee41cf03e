/*
 * Collects vertices and triangles into one mesh, from single flat faces up to parametric surfaces,
 * lathed profiles and whole placed parts. The larger operations all end in Vertex and Triangle,
 * which append to the shared arrays; indices are offset by the vertex count at the start of a
 * piece, so pieces can be added in any order. Build ends the sequence by moving the mesh out of
 * the builder.
 */
#include "platform/mesh/MeshBuilder.h"

#include <cmath>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Welding key: positions closer than a hundred-thousandth of a unit count as one.
struct WeldKey {
    long long x, y, z;
    bool operator==(const WeldKey&) const = default;
};

// Negative coordinates wrap to large unsigned values, which is well defined. Colliding hashes cost
// only time, since equality compares all three numbers.
struct WeldKeyHash {
    std::size_t operator()(const WeldKey& k) const {
        auto h = static_cast<std::size_t>(k.x) * 73856093u;
        h ^= static_cast<std::size_t>(k.y) * 19349663u;
        h ^= static_cast<std::size_t>(k.z) * 83492791u;
        return h;
    }
};

WeldKey KeyOf(Vec3 p) {
    // Rounds to a grid: x 0.5 and 0.500001 both become 50000.
    return {std::llround(p.x * 1e5f), std::llround(p.y * 1e5f), std::llround(p.z * 1e5f)};
}

// Left unnormalised on purpose: its length is twice the triangle's area, which weights the sums in
// Surface and exposes zero-area triangles.
Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) {
    return (b - a).Cross(c - a);
}

}  // namespace

std::uint32_t MeshBuilder::Vertex(Vec3 position, Vec3 normal, Color color) {
    mesh_.positions.push_back(position);
    // Callers may pass normals of any length, as they are scaled here.
    mesh_.normals.push_back(normal.Normalized());
    mesh_.colors.push_back(color);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void MeshBuilder::FlatTriangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
    Vec3 n = FaceNormal(a, b, c);
    // No vertex is shared with a neighbour, which keeps the edges sharp. The three calls may run
    // in any order, since each index still lands in its own place and the winding holds.
    Triangle(Vertex(a, n, color), Vertex(b, n, color), Vertex(c, n, color));
}

void MeshBuilder::FlatPolygon(std::span<const Vec3> ring, Color color) {
    if (ring.size() < 3)
        return;
    // Newell's normal copes with slightly uneven rings.
    Vec3 n{};
    for (std::size_t i = 0; i < ring.size(); ++i)
        n += ring[i].Cross(ring[(i + 1) % ring.size()]);
    std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const Vec3& p : ring)
        Vertex(p, n, color);
    // A fan from the first corner, which suits convex rings: four corners give triangles 0 1 2 and
    // 0 2 3.
    for (std::uint32_t i = 1; i + 1 < ring.size(); ++i)
        Triangle(first, first + i, first + i + 1);
}

// Samples point on a grid, sums normals by position, then writes vertices and triangles. Both
// segment counts must be at least 1 because they are divisors. Faces look along the u direction
// crossed with the v direction.
void MeshBuilder::Surface(int uSegments, int vSegments, const PointFn& point, const ColorFn& color,
                          bool wrapU) {
    const int columns = uSegments + 1, rows = vSegments + 1;
    std::vector<Vec3> grid(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    auto at = [&](int i, int j) -> Vec3& {
        return grid[static_cast<std::size_t>(j * columns + i)];
    };
    for (int j = 0; j < rows; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(vSegments);
        for (int i = 0; i < columns; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(uSegments);
            // The closing column copies the first, because rounding at a full turn could give it a
            // different key and show a seam in the shading.
            at(i, j) = (wrapU && i == uSegments) ? at(0, j) : point(u, v);
        }
    }
    // Area-weighted face normals gathered per welded position.
    std::unordered_map<WeldKey, Vec3, WeldKeyHash> sums;
    for (int j = 0; j < vSegments; ++j) {
        for (int i = 0; i < uSegments; ++i) {
            Vec3 p00 = at(i, j), p10 = at(i + 1, j), p11 = at(i + 1, j + 1), p01 = at(i, j + 1);
            Vec3 n1 = FaceNormal(p00, p10, p11), n2 = FaceNormal(p00, p11, p01);
            sums[KeyOf(p00)] += n1 + n2;
            sums[KeyOf(p10)] += n1;
            sums[KeyOf(p11)] += n1 + n2;
            sums[KeyOf(p01)] += n2;
        }
    }
    std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (int j = 0; j < rows; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(vSegments);
        for (int i = 0; i < columns; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(uSegments);
            Vec3 p = at(i, j);
            Vec3 n = sums[KeyOf(p)];
            if (n.SqrLength() < 1e-20f)
                n = p;  // a lone degenerate point: face away from the centre
            // Seam and pole points keep separate vertices with a common normal, so a colour
            // function can still see their different u.
            Vertex(p, n, color ? color(p, u, v) : kTint);
        }
    }
    auto index = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * columns + i); };
    for (int j = 0; j < vSegments; ++j) {
        for (int i = 0; i < uSegments; ++i) {
            Vec3 p00 = at(i, j), p10 = at(i + 1, j), p11 = at(i + 1, j + 1), p01 = at(i, j + 1);
            // Skip the zero-area halves of quads that touch a pole.
            if (FaceNormal(p00, p10, p11).SqrLength() > 1e-14f)
                Triangle(index(i, j), index(i + 1, j), index(i + 1, j + 1));
            if (FaceNormal(p00, p11, p01).SqrLength() > 1e-14f)
                Triangle(index(i, j), index(i + 1, j + 1), index(i, j + 1));
        }
    }
}

// Cuts the profile at its creases and makes one Surface per piece. As each piece sums its own
// normals, shading breaks at the crease. A colour function sees v run from 0 to 1 in each piece,
// not over the whole profile. Fewer than two points add nothing.
void MeshBuilder::Lathe(std::span<const LathePoint> profile, int segments, const ColorFn& color) {
    std::size_t start = 0;
    while (start + 1 < profile.size()) {
        std::size_t end = start + 1;
        while (end + 1 < profile.size() && !profile[end].crease)
            ++end;
        std::span<const LathePoint> piece = profile.subspan(start, end - start + 1);
        // One ring per profile point keeps the authored corners exact.
        int rings = static_cast<int>(piece.size()) - 1;
        auto point = [&](float u, float v) {
            auto k = static_cast<std::size_t>(std::lround(v * static_cast<float>(rings)));
            float a = u * kTwoPi;
            return Vec3{piece[k].radius * std::cos(a), piece[k].y, -piece[k].radius * std::sin(a)};
        };
        Surface(segments, rings, point, color, true);
        // The crease point ends one piece and begins the next.
        start = end;
    }
}

void MeshBuilder::Append(const MeshData& part, const Mat4& transform, const Color* color) {
    const float* m = transform.m;
    // Normals go through the inverse transpose of the upper 3x3 (its cofactor matrix).
    Vec3 c0{m[0], m[1], m[2]}, c1{m[4], m[5], m[6]}, c2{m[8], m[9], m[10]};
    Vec3 r0 = c1.Cross(c2), r1 = c2.Cross(c0), r2 = c0.Cross(c1);
    float det = c0.Dot(r0);
    std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        Vec3 n = part.normals[i];
        // Under a scale of 1, 0.75, 1 the normal 0.6, 0.8, 0 becomes 0.45, 0.8, 0, leaning towards
        // the squashed axis as the surface does. The cofactors carry the determinant's sign, so a
        // mirrored part needs the negation.
        Vec3 tn = r0 * n.x + r1 * n.y + r2 * n.z;
        if (det < 0)
            tn = -tn;
        // An override beats the part's own colours; a part without any counts as all tint,
        // matching what Build strips.
        Color c = color ? *color : (part.colors.empty() ? kTint : part.colors[i]);
        Vertex(transform.MultiplyPoint(part.positions[i]), tn, c);
    }
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        std::uint32_t a = first + part.indices[i], b = first + part.indices[i + 1],
                      c = first + part.indices[i + 2];
        if (det < 0)
            std::swap(b, c);  // a mirroring placement turns the winding inside out
        Triangle(a, b, c);
    }
}

// Consumes the builder, so it is called on an rvalue. A mesh that is entirely tint drops its
// colour array, and readers must accept an empty one.
MeshData MeshBuilder::Build() && {
    bool allTint = true;
    for (const Color& c : mesh_.colors)
        allTint = allTint && c == kTint;
    if (allTint)
        mesh_.colors.clear();
    mesh_.RecomputeBounds();
    return std::move(mesh_);
}

}  // namespace engine
