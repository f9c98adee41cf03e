/*
 * Builds the basic solids, each in a MeshBuilder of its own that Build uses up at the end. The
 * sphere, torus, cylinder and cone write a (radius, y) profile, with AddArc laying down the curved
 * parts, and Lathe turns it about the y axis. The boxes, the icosphere and the prism place their
 * own triangles and so have to get the outward winding right themselves. No state is kept between
 * calls.
 */
#include "platform/mesh/MeshShapes.h"

#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Coordinates along one box axis: the rounded zone sampled evenly in angle, the flat middle whole.
std::vector<float> RoundedSamples(float half, float radius, int cornerSegments) {
    float inner = half - radius;
    std::vector<float> out;
    // The angle falls from 45 degrees to 0, and tan turns equal angle steps into positions on the
    // flat face. With half 1, radius 0.5 and 2 segments this gives -1, -0.707, -0.5, and the
    // second loop mirrors it to 0.5, 0.707, 1.
    for (int i = 0; i <= cornerSegments; ++i) {
        float phi = kPi / 4 * (1.0f - static_cast<float>(i) / static_cast<float>(cornerSegments));
        out.push_back(-(inner + radius * std::tan(phi)));
    }
    for (int i = cornerSegments; i >= 0; --i) {
        float phi = kPi / 4 * (1.0f - static_cast<float>(i) / static_cast<float>(cornerSegments));
        float s = inner + radius * std::tan(phi);
        // When radius equals half there is no flat middle: inner is 0, both loops meet at 0, and a
        // second copy would make a strip of zero width.
        if (s > out.back() + 1e-6f)
            out.push_back(s);
    }
    out.front() = -half;  // exact faces, whatever tan(pi/4) rounds to
    out.back() = half;
    return out;
}

float Axis(Vec3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

Vec3 Unit(int axis, float value) {
    return axis == 0 ? Vec3{value, 0, 0} : (axis == 1 ? Vec3{0, value, 0} : Vec3{0, 0, value});
}

}  // namespace

void AddArc(std::vector<LathePoint>& profile, Vec2 center, float radius, float fromDegrees,
            float toDegrees, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float a = Lerp(fromDegrees, toDegrees, static_cast<float>(i) / static_cast<float>(steps)) *
                  kDegToRad;
        LathePoint p{center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
        // Rounding leaves the cosine of 90 degrees slightly off zero, even negative; a point meant
        // for the axis has to lie exactly on it.
        if (std::abs(p.radius) < 1e-6f)
            p.radius = 0;
        // Only the arc's first point can be dropped. The point already in the profile stays, with
        // its crease flag, which CylinderMesh relies on.
        if (i == 0 && !profile.empty() && std::abs(profile.back().radius - p.radius) < 1e-6f &&
            std::abs(profile.back().y - p.y) < 1e-6f)
            continue;
        profile.push_back(p);
    }
}

MeshData SphereMesh(float radius, int segments, const MeshBuilder::ColorFn& color) {
    std::vector<LathePoint> profile;
    AddArc(profile, {0, 0}, radius, -90, 90, std::max(segments / 2, 2));
    // With a large radius the rounding error can exceed AddArc's 1e-6 tolerance, so the poles are
    // set outright.
    profile.front().radius = profile.back().radius = 0;
    MeshBuilder b;
    b.Lathe(profile, segments, color);
    return std::move(b).Build();
}

MeshData IcosphereMesh(float radius, int subdivisions, bool flat) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                           {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                           {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vec3& p : v)
        p = p.Normalized();
    std::vector<std::array<std::uint32_t, 3>> faces = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (int level = 0; level < subdivisions; ++level) {
        // Remembers each edge's midpoint under its sorted corner pair, so the two faces sharing an
        // edge get one vertex. The first level takes 12 vertices and 20 faces to 42 and 80.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mid;
        auto midpoint = [&](std::uint32_t a, std::uint32_t b) {
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end())
                return it->second;
            v.push_back(((v[a] + v[b]) * 0.5f).Normalized());
            auto index = static_cast<std::uint32_t>(v.size() - 1);
            mid.emplace(key, index);
            return index;
        };
        std::vector<std::array<std::uint32_t, 3>> next;
        for (auto [a, b, c] : faces) {
            std::uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            next.push_back({a, ab, ca});
            next.push_back({b, bc, ab});
            next.push_back({c, ca, bc});
            next.push_back({ab, bc, ca});
        }
        faces = std::move(next);
    }
    MeshBuilder b;
    std::vector<std::uint32_t> smooth;
    if (!flat)
        for (const Vec3& p : v)
            smooth.push_back(b.Vertex(p * radius, p));
    for (auto [i0, i1, i2] : faces) {
        Vec3 a = v[i0], c1 = v[i1], c2 = v[i2];
        // The solid surrounds the origin, so the sum of the corners points outwards. A face wound
        // inwards has two indices swapped, in the loop's copy only.
        if ((c1 - a).Cross(c2 - a).Dot(a + c1 + c2) < 0)
            std::swap(i1, i2);
        if (flat)
            b.FlatTriangle(v[i0] * radius, v[i1] * radius, v[i2] * radius);
        else
            b.Triangle(smooth[i0], smooth[i1], smooth[i2]);
    }
    return std::move(b).Build();
}

MeshData BoxMesh(Vec3 half) {
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            // Two tangents whose cross product is the outward face normal.
            int t1 = (axis + 1) % 3, t2 = (axis + 2) % 3;
            // Swapping the tangents reverses their cross product: y x z gives +x, z x y gives -x.
            if (sign < 0)
                std::swap(t1, t2);
            Vec3 n = Unit(axis, sign * Axis(half, axis));
            Vec3 a = Unit(t1, Axis(half, t1)), c = Unit(t2, Axis(half, t2));
            std::array<Vec3, 4> ring = {n - a - c, n + a - c, n + a + c, n - a + c};
            b.FlatPolygon(ring);
        }
    }
    return std::move(b).Build();
}

MeshData RoundedBoxMesh(Vec3 half, float radius, int cornerSegments) {
    // A radius beyond the smallest half size would turn the inner box inside out, so it is capped
    // there.
    radius = std::min({radius, half.x, half.y, half.z});
    if (radius <= 0)
        return BoxMesh(half);
    Vec3 inner = half - Vec3::One() * radius;
    MeshBuilder b;
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            int t1 = (axis + 1) % 3, t2 = (axis + 2) % 3;
            if (sign < 0)
                std::swap(t1, t2);
            std::vector<float> s1 = RoundedSamples(Axis(half, t1), radius, cornerSegments);
            std::vector<float> s2 = RoundedSamples(Axis(half, t2), radius, cornerSegments);
            std::uint32_t first = b.VertexCount();
            for (float bj : s2) {
                for (float ai : s1) {
                    // A point on the sharp box, pulled onto the rounded one around the inner box.
                    Vec3 s = Unit(axis, sign * Axis(half, axis)) + Unit(t1, ai) + Unit(t2, bj);
                    Vec3 c{std::clamp(s.x, -inner.x, inner.x), std::clamp(s.y, -inner.y, inner.y),
                           std::clamp(s.z, -inner.z, inner.z)};
                    // The difference is never zero, because along the face axis s lies a full
                    // radius beyond the inner box. The direction is also the surface normal, so
                    // faces meeting at an edge repeat the same normal there.
                    Vec3 d = (s - c).Normalized();
                    b.Vertex(c + d * radius, d);
                }
            }
            // s1 and s2 can differ in length, as an axis whose half size equals the radius has one
            // sample fewer. Vertices were added row by row, so the next row is this many indices
            // on.
            auto columns = static_cast<std::uint32_t>(s1.size());
            for (std::uint32_t j = 0; j + 1 < s2.size(); ++j) {
                for (std::uint32_t i = 0; i + 1 < columns; ++i) {
                    std::uint32_t p00 = first + j * columns + i;
                    b.Triangle(p00, p00 + 1, p00 + columns + 1);
                    b.Triangle(p00, p00 + columns + 1, p00 + columns);
                }
            }
        }
    }
    return std::move(b).Build();
}

MeshData TorusMesh(float major, float minor, int segments, int sides,
                   const MeshBuilder::ColorFn& color) {
    std::vector<LathePoint> profile;
    AddArc(profile, {major, 0}, minor, -180, 180, sides);
    // The arc's two ends are the same point apart from rounding; the copy closes the tube exactly.
    profile.back() = profile.front();
    MeshBuilder b;
    b.Lathe(profile, segments, color);
    return std::move(b).Build();
}

MeshData CylinderMesh(float radius, float height, float bevel, int segments) {
    float h = height / 2;
    bevel = std::clamp(bevel, 0.0f, std::min(radius, h));
    std::vector<LathePoint> profile;
    profile.push_back({0, -h});
    if (bevel > 0) {
        // The arc below starts on this very point and skips it, so the crease set here survives.
        profile.push_back({radius - bevel, -h, true});
        AddArc(profile, {radius - bevel, -h + bevel}, bevel, -90, 0, 4);
        profile.back().crease = true;
        AddArc(profile, {radius - bevel, h - bevel}, bevel, 0, 90, 4);
        // Four steps make five points, so this is where the straight side ends. If the bevel takes
        // the whole half height, the shared point is skipped and only four are added; the index
        // then lands on that shared point, already a crease.
        profile[profile.size() - 5].crease = true;
        profile.back().crease = true;
    } else {
        profile.push_back({radius, -h, true});
        profile.push_back({radius, h, true});
    }
    profile.push_back({0, h});
    MeshBuilder b;
    b.Lathe(profile, segments);
    return std::move(b).Build();
}

MeshData ConeMesh(float radius, float height, int segments) {
    float h = height / 2;
    std::vector<LathePoint> profile = {{0, -h}, {radius, -h, true}};
    for (int i = 1; i <= 4; ++i) {
        float t = static_cast<float>(i) / 4.0f;
        profile.push_back({radius * (1 - t), Lerp(-h, h, t)});
    }
    MeshBuilder b;
    b.Lathe(profile, segments);
    return std::move(b).Build();
}

MeshData ExtrudeMesh(std::span<const Vec2> outline, float y0, float y1, Color color) {
    MeshBuilder b;
    const std::size_t n = outline.size();
    auto at = [&](std::size_t i, float y) { return Vec3{outline[i % n].x, y, outline[i % n].y}; };
    for (std::size_t i = 0; i < n; ++i) {
        // With corner i on +x and corner i + 1 on +z this order gives an upward normal; the lower
        // cap swaps the two corners to face down.
        b.FlatTriangle({0, y1, 0}, at(i + 1, y1), at(i, y1), color);
        b.FlatTriangle({0, y0, 0}, at(i, y0), at(i + 1, y0), color);
        std::array<Vec3, 4> wall = {at(i, y0), at(i, y1), at(i + 1, y1), at(i + 1, y0)};
        b.FlatPolygon(wall, color);
    }
    return std::move(b).Build();
}

}  // namespace engine
