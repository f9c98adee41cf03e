/*
 * Builds meshes from the caller's functions and outlines, with a few helpers beside them.
 * RevolveMesh and SweepMesh fold their functions into one point function of u (around) and v
 * (along) and pass it to Surface with wrapU, so the seam column repeats exactly. RingStackMesh
 * instead joins neighbouring rings with flat triangles and caps the ends. No state is kept between
 * calls.
 */
#include "platform/mesh/MeshSweeps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float Hash(int x, int y, int z) {
    // Unsigned arithmetic wraps, so negative cell coordinates work too. The low 16 bits divided by
    // 65535 give a repeatable value from 0 to 1, both included.
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 static_cast<unsigned>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

}  // namespace

MeshData RevolveMesh(const std::function<Vec2(float t)>& profile, int rings, int segments,
                     const std::function<float(float u)>& ribs, const MeshBuilder::ColorFn& color) {
    auto point = [&](float u, float v) {
        Vec2 ry = profile(v);
        // Both ends shrink to the axis whatever the profile says, which closes the surface; only
        // the profile's height counts there.
        float r = (v <= 0 || v >= 1) ? 0.0f : ry.x * (ribs ? ribs(u) : 1.0f);
        float a = u * kTwoPi;
        // The minus on z makes dP/du x dP/dv point outwards when the profile rises with v.
        return Vec3{r * std::cos(a), ry.y, -r * std::sin(a)};
    };
    MeshBuilder b;
    b.Surface(segments, rings, point, color, true);
    return std::move(b).Build();
}

MeshData SweepMesh(const std::function<Vec3(float t)>& curve,
                   const std::function<float(float t)>& radius,
                   const std::function<Vec3(float t)>& up, int steps, int sides, bool loop,
                   const MeshBuilder::ColorFn& color) {
    auto frame = [&](float t, Vec3& n, Vec3& bn) {
        float dt = 1e-3f;
        // On an open curve the step is cut off at the ends. A loop's curve is also asked slightly
        // outside 0 to 1, such as at -0.001, and has to carry on smoothly there.
        float t0 = loop ? t - dt : std::max(t - dt, 0.0f),
              t1 = loop ? t + dt : std::min(t + dt, 1.0f);
        Vec3 tangent = (curve(t1) - curve(t0)).Normalized();
        Vec3 hint = up(t);
        // Removes the hint's part along the tangent. The hint must not be parallel to the curve,
        // or nothing is left to normalise.
        n = (hint - tangent * hint.Dot(tangent)).Normalized();
        bn = tangent.Cross(n);
    };
    auto point = [&](float u, float v) {
        // The last ring of a loop is evaluated at 0 so that it matches the first exactly; an open
        // tube closes to a point at both ends instead.
        float t = loop && v >= 1 ? 0.0f : v;
        float r = (!loop && (v <= 0 || v >= 1)) ? 0.0f : radius(t);
        Vec3 n, bn;
        frame(t, n, bn);
        float a = u * kTwoPi;
        return curve(t) + (n * std::cos(a) + bn * std::sin(a)) * r;
    };
    MeshBuilder b;
    b.Surface(sides, steps, point, color, true);
    return std::move(b).Build();
}

MeshData RingStackMesh(std::span<const Vec2> outline, std::span<const GemRing> rings, Color color) {
    const std::size_t n = outline.size();
    auto at = [&](const GemRing& ring, float index) {
        // A point along the outline at a fractional index, for rings turned between corners.
        float wrapped = std::fmod(index + ring.turn + static_cast<float>(n), static_cast<float>(n));
        auto i = static_cast<std::size_t>(wrapped);
        float f = wrapped - static_cast<float>(i);
        Vec2 p = outline[i % n] * (1 - f) + outline[(i + 1) % n] * f;
        return Vec3{p.x * ring.scale, ring.y, p.y * ring.scale};
    };
    MeshBuilder b;
    for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
        const GemRing &lo = rings[k], &hi = rings[k + 1];
        for (std::size_t i = 0; i < n; ++i) {
            auto fi = static_cast<float>(i);
            Vec3 a = at(lo, fi), c = at(lo, fi + 1), d = at(hi, fi), e = at(hi, fi + 1);
            // A ring of scale 0 is a single point, so each side needs one triangle, not two.
            if (lo.scale <= 0) {
                b.FlatTriangle(a, d, e, color);
            } else if (hi.scale <= 0) {
                b.FlatTriangle(a, d, c, color);
            } else {
                // Outwards for a counter-clockwise outline: (lower i, upper i, upper i+1, lower
                // i+1).
                if ((d - a).Cross(e - a).SqrLength() > 1e-12f)
                    b.FlatTriangle(a, d, e, color);
                if ((e - a).Cross(c - a).SqrLength() > 1e-12f)
                    b.FlatTriangle(a, e, c, color);
            }
        }
    }
    for (const GemRing* ring : {&rings.front(), &rings.back()}) {
        if (ring->scale <= 0)
            continue;
        bool top = ring == &rings.back();
        Vec3 centre{0, ring->y, 0};
        for (std::size_t i = 0; i < n; ++i) {
            Vec3 p = at(*ring, static_cast<float>(i)), q = at(*ring, static_cast<float>(i + 1));
            top ? b.FlatTriangle(centre, q, p, color) : b.FlatTriangle(centre, p, q, color);
        }
    }
    return std::move(b).Build();
}

void FitUnit(MeshData& mesh) {
    mesh.RecomputeBounds();
    Vec3 size = mesh.BoundsSize(), centre = mesh.BoundsCenter();
    float longest = std::max({size.x, size.y, size.z});
    // One factor for all axes leaves the normals valid: size (2, 4, 1) gives 0.25 and becomes
    // (0.5, 1, 0.25). A mesh without extent is only moved.
    float k = longest > 0 ? 1.0f / longest : 1.0f;
    for (Vec3& p : mesh.positions)
        p = (p - centre) * k;
    mesh.RecomputeBounds();
}

void Put(MeshBuilder& b, const MeshData& part, Vec3 position, Quat rotation, Vec3 scale,
         const Color* color) {
    b.Append(part, Mat4::TRS(position, rotation, scale), color);
}

float Noise(Vec3 p) {
    // floor rather than truncation, so -0.3 falls in cell -1 at fraction 0.7.
    int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y)),
        z = static_cast<int>(std::floor(p.z));
    float fx = p.x - static_cast<float>(x), fy = p.y - static_cast<float>(y),
          fz = p.z - static_cast<float>(z);
    // The slope is 0 at both ends, so neighbouring cells join without a kink.
    auto s = [](float t) { return t * t * (3 - 2 * t); };
    float u = s(fx), v = s(fy), w = s(fz);
    auto lerp2 = [&](int dz) {
        float a = Lerp(Hash(x, y, z + dz), Hash(x + 1, y, z + dz), u);
        float b2 = Lerp(Hash(x, y + 1, z + dz), Hash(x + 1, y + 1, z + dz), u);
        return Lerp(a, b2, v);
    };
    return Lerp(lerp2(0), lerp2(1), w);
}

}  // namespace engine
