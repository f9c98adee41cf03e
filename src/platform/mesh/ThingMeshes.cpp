/*
 * Turns recipes into meshes for a table of named solids that is handed out as a span at the end.
 * Each generator reads its options from the recipe, gathers coloured parts in a local MeshBuilder
 * and passes that builder to Finish, which builds and rescales the result. Sizes inside a
 * generator therefore matter only relative to each other. Small helpers supply the curves,
 * outlines and seams that the generators feed to the sweep, revolve and ring-stack functions. The
 * generators share only constants, so they do not depend on the order they run in.
 */
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/mesh/MeshGenerator.h"
#include "platform/mesh/MeshShapes.h"
#include "platform/mesh/MeshSweeps.h"

// Gems, balls, drinks, presents, fish, planets, faces and viruses. Each spans 1 unit along its
// longest axis, centred on its bounds; the body takes the instance colour and details keep their
// own colours.

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color kSilver = Fixed(0.82f, 0.84f, 0.88f);
constexpr Color kInk = Fixed(0.1f, 0.08f, 0.08f);
constexpr Color kWhite = Fixed(0.98f, 0.98f, 0.98f);

// Radius curve for profiles: 0 at t = 0, 1 at t = 0.5, then back down towards 0.
float SinT(float t) {
    return std::sin(kPi * t);
}
// Height curve that pairs with SinT. The minus sign makes it run from -1 at t = 0 to 1 at t = 1,
// the bottom-to-top order RevolveMesh expects.
float CosT(float t) {
    return -std::cos(kPi * t);
}

MeshData Finish(MeshBuilder&& b) {
    MeshData mesh = std::move(b).Build();
    FitUnit(mesh);
    return mesh;
}

// The first point is not repeated at the end, because the outlines built from it close on
// themselves. Points turn from +x towards the second coordinate, and the other Gem outlines keep
// the same direction.
std::vector<Vec2> Circle(int n, float radius) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(n) * 2 * kPi;
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

// A seam or lace: a thin tube along a closed curve on a sphere.
MeshData Seam(const std::function<Vec3(float)>& onSphere, float radius, int steps = 64) {
    // The radius can stay constant because a looped sweep joins its own start and has no tips to
    // taper. The outward direction of the ball serves as `up`, which keeps the six-sided section
    // from twisting along the way.
    return SweepMesh(
        onSphere, [=](float) { return radius; }, [=](float t) { return onSphere(t).Normalized(); },
        steps, 6, true);
}

std::function<Vec3(float)> SphereCircle(Vec3 axis, float offset, float sphere) {
    // The circle where the plane at `offset` along `axis` cuts a sphere, lifted a hair above it.
    Vec3 n = axis.Normalized();
    // Any direction not parallel to n would do for the cross product. y is used unless n is within
    // about 26 degrees of it, where the product would shrink towards zero; x takes over there.
    Vec3 e1 = (std::abs(n.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}).Cross(n).Normalized();
    Vec3 e2 = n.Cross(e1);
    // Pythagoras gives the circle's radius: offset 0.3 on a sphere of 0.502 gives sqrt(0.252 -
    // 0.09), about 0.402. The floor keeps the root real when the plane misses the sphere, leaving
    // a tiny circle of radius 0.001.
    float r = std::sqrt(std::max(sphere * sphere - offset * offset, 1e-6f));
    // Captures by value, since the returned function outlives these locals.
    return [=](float t) {
        float a = t * 2 * kPi;
        return n * offset + (e1 * std::cos(a) + e2 * std::sin(a)) * r;
    };
}

// Picks an outline and a stack of rings for the cut, then lets RingStackMesh join them into flat
// facets. Only the round cut uses `facets`; the other outlines have a fixed number of points.
MeshData Gem(MeshRecipe& s) {
    std::string cut = s.Choice("cut", "round", {"round", "emerald", "heart", "drop"});
    int facets = s.Integer("facets", 8, 3, 24);
    std::vector<Vec2> outline;
    std::vector<GemRing> rings;
    if (cut == "round") {
        outline = Circle(facets, 0.5f);
        // The two middle rings are turned half an outline step against the point below and the
        // ring above, so the sloping facets interlock as triangles. With 8 facets a step is 45
        // degrees and the turn 22.5. Both middle rings share the same turn, which keeps the band
        // between them upright.
        rings = {{0, -0.42f}, {1, -0.03f, 0.5f}, {1, 0.03f, 0.5f}, {0.62f, 0.2f}};
    } else if (cut == "emerald") {
        outline = {{0.5f, -0.26f}, {0.5f, 0.26f},   {0.38f, 0.36f},   {-0.38f, 0.36f},
                   {-0.5f, 0.26f}, {-0.5f, -0.26f}, {-0.38f, -0.36f}, {0.38f, -0.36f}};
        rings = {{0.35f, -0.3f}, {0.8f, -0.18f}, {1, -0.04f},
                 {1, 0.04f},     {0.84f, 0.13f}, {0.68f, 0.19f}};
    } else {
        for (int i = 0; i < 24; ++i) {
            float a = static_cast<float>(i) / 24 * 2 * kPi;
            Vec2 p;
            if (cut == "heart") {
                // The power is a whole number, so a negative sine is allowed and keeps its sign,
                // giving both halves of the heart.
                float x = 16 * std::pow(std::sin(a), 3.0f);
                float y =
                    13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a);
                // Negating x makes the outline run the same way round as Circle. The curve's
                // lowest point is y = -17 at a = pi, and adding 2.5 moves it to -14.5, roughly
                // level with the top on the other side of zero.
                p = Vec2{-x, y + 2.5f} * (0.5f / 17);
            } else {
                // A drop: round at the bottom, pointed at the top.
                float r = 0.5f * (0.62f + 0.38f * std::cos(a)) *
                          (1 - 0.35f * std::pow(std::max(std::sin(a), 0.0f), 2.0f));
                p = Vec2{-std::sin(a) * r * 0.8f, std::cos(a) * r + 0.05f};
            }
            outline.push_back(p);
        }
        rings = {{0.15f, -0.34f}, {1, -0.04f}, {1, 0.04f}, {0.72f, 0.18f}};
    }
    MeshBuilder b;
    b.Append(RingStackMesh(outline, rings), {});
    return Finish(std::move(b));
}

// A geodesic sphere whose patches of a frequency-3 split are coloured by `patch` (given whether the
// patch touches a corner of the icosahedron), each patch split again for roundness.
MeshData Geodesic(float radius, Color corner, Color other) {
    MeshData ico = IcosphereMesh(1, 0, false);
    MeshBuilder b;
    auto onSphere = [&](Vec3 p) { return p.Normalized(); };
    // Each face is cut into a triangular grid with 3 steps per edge, which gives 6 upright and 3
    // inverted patches.
    for (std::size_t f = 0; f + 2 < ico.indices.size(); f += 3) {
        Vec3 A = ico.positions[ico.indices[f]], B = ico.positions[ico.indices[f + 1]],
             C = ico.positions[ico.indices[f + 2]];
        // Walks i steps from A towards B and j steps towards C: (0, 0) is A, (3, 0) is B and (0,
        // 3) is C. The points are still on the flat face; they are pushed out to the sphere later.
        auto grid = [&](float i, float j, float n) {
            return A + (B - A) * (i / n) + (C - A) * (j / n);
        };
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j + i < 3; ++j) {
                for (int up = 0; up < 2; ++up) {
                    // An inverted patch exists only where there is room before the edge B-C. At i
                    // = 2, j = 0 it would stick out of the face.
                    if (up == 1 && i + j + 1 >= 3)
                        continue;
                    std::array<Vec3, 3> tri =
                        up == 0 ? std::array<Vec3, 3>{grid(static_cast<float>(i),
                                                           static_cast<float>(j), 3),
                                                      grid(static_cast<float>(i + 1),
                                                           static_cast<float>(j), 3),
                                                      grid(static_cast<float>(i),
                                                           static_cast<float>(j + 1), 3)}
                                : std::array<Vec3, 3>{
                                      grid(static_cast<float>(i + 1), static_cast<float>(j), 3),
                                      grid(static_cast<float>(i + 1), static_cast<float>(j + 1), 3),
                                      grid(static_cast<float>(i), static_cast<float>(j + 1), 3)};
                    // The three upright patches at A, B and C. Five faces meet at an icosahedron
                    // corner, so their corner patches join into a pentagon, while the six patches
                    // left on each face form a hexagon: the familiar football pattern.
                    bool touches = (up == 0 && ((i == 0 && j == 0) || i == 2 || j == 2));
                    Color c = touches ? corner : other;
                    // Split the patch 4 x 4 and push every point onto the sphere.
                    const int n = 4;
                    auto at = [&](int a, int bb) {
                        Vec3 p = tri[0] + (tri[1] - tri[0]) * (static_cast<float>(a) / n) +
                                 (tri[2] - tri[0]) * (static_cast<float>(bb) / n);
                        return onSphere(p);
                    };
                    // Yields 10 upright and 6 inverted triangles, 16 per patch. Every corner is
                    // added with the patch's own colour, so colours do not blend across a patch
                    // edge, while the radial normals keep the shading round. The corner order p1,
                    // p3, p2 gives the inverted triangles the same winding as the upright ones.
                    for (int a = 0; a < n; ++a) {
                        for (int bb = 0; bb + a < n; ++bb) {
                            Vec3 p0 = at(a, bb), p1 = at(a + 1, bb), p2 = at(a, bb + 1);
                            b.Triangle(b.Vertex(p0 * radius, p0, c), b.Vertex(p1 * radius, p1, c),
                                       b.Vertex(p2 * radius, p2, c));
                            if (a + bb + 1 < n) {
                                Vec3 p3 = at(a + 1, bb + 1);
                                b.Triangle(b.Vertex(p1 * radius, p1, c),
                                           b.Vertex(p3 * radius, p3, c),
                                           b.Vertex(p2 * radius, p2, c));
                            }
                        }
                    }
                }
            }
        }
    }
    // Returned at the given radius without fitting, as the caller adds it to its own builder.
    return std::move(b).Build();
}

// Patterns come about in two ways: soccer, beach, golf and football build their own surface, while
// the rest start from a plain sphere and lay seam tubes over it.
MeshData Ball(MeshRecipe& s) {
    std::string pattern = s.Choice(
        "pattern", "plain",
        {"plain", "basket", "soccer", "volley", "tennis", "baseball", "beach", "golf", "football"});
    MeshBuilder b;
    const float R = 0.5f;
    // Because p + q = 1, the point already has length 1 for every a: the 4pq sin²(2a) from z
    // cancels the variation in x and y, leaving (p + q)². Change p and q together to keep the
    // curve's shape. The result sits at 0.502, just above the ball's 0.5.
    auto tennisCurve = [R](float t) {
        float a = t * 2 * kPi;
        const float p = 0.72f, q = 0.28f;
        Vec3 c{p * std::cos(a) + q * std::cos(3 * a), p * std::sin(a) - q * std::sin(3 * a),
               2 * std::sqrt(p * q) * std::sin(2 * a)};
        return c.Normalized() * (R * 1.004f);
    };
    if (pattern == "soccer") {
        b.Append(Geodesic(R, Fixed(0.1f, 0.1f, 0.12f), Shade(1.0f)), {});
    } else if (pattern == "beach") {
        // Six crisp lunes of their own colours; the white ones take the instance colour.
        const Color lunes[6] = {Fixed(0.95f, 0.25f, 0.3f), Shade(1.0f), Fixed(0.2f, 0.5f, 0.95f),
                                Fixed(1.0f, 0.82f, 0.2f),  Shade(1.0f), Fixed(0.3f, 0.78f, 0.4f)};
        // Each lune is a separate surface covering 60 degrees, so neighbours do not share colours:
        // k = 1 spans 60 to 120 degrees. v climbs from the bottom pole to the top one.
        for (int k = 0; k < 6; ++k) {
            auto point = [&](float u, float v) {
                float a = (static_cast<float>(k) + u) / 6 * 2 * kPi, th = kPi * v;
                return Vec3{R * std::sin(th) * std::cos(a), -R * std::cos(th),
                            -R * std::sin(th) * std::sin(a)};
            };
            Color c = lunes[k];
            b.Surface(8, 24, point, [c](Vec3, float, float) { return c; });
        }
    } else if (pattern == "golf") {
        // Dimples: every facet of a fine icosphere shaded as a shallow dish.
        MeshData ico = IcosphereMesh(R, 3, false);
        for (std::size_t f = 0; f + 2 < ico.indices.size(); f += 3) {
            Vec3 p[3] = {ico.positions[ico.indices[f]], ico.positions[ico.indices[f + 1]],
                         ico.positions[ico.indices[f + 2]]};
            Vec3 face = (p[1] - p[0]).Cross(p[2] - p[0]).Normalized();
            std::uint32_t v[3];
            // The round normal at a corner leans away from the middle of the facet. Subtracting it
            // from twice the face normal roughly mirrors it, so it leans inwards and the light
            // falls as in a hollow, though the positions stay on the ball. Facets need their own
            // vertices for this, since each one gives a shared corner a different normal.
            for (int k = 0; k < 3; ++k)
                v[k] = b.Vertex(p[k], face * 2.0f - p[k].Normalized());
            b.Triangle(v[0], v[1], v[2]);
        }
    } else if (pattern == "football") {
        auto profile = [](float t) {
            return Vec2{0.3f * std::pow(SinT(t), 0.85f), 0.5f * CosT(t)};
        };
        // Sees the body before it is turned, when its long axis is still y, so taking the absolute
        // value puts one white ring near each end.
        auto bands = [](Vec3 p, float, float) {
            float y = std::abs(p.y);
            return (y > 0.33f && y < 0.38f) ? kWhite : Shade(1.0f);
        };
        // The quarter turn about z lays the long axis along x, where the laces below expect it.
        b.Append(RevolveMesh(profile, 40, 40, {}, bands),
                 Mat4::TRS({}, Quat::Euler({0, 0, 90}), Vec3::One()));
        Put(b, RoundedBoxMesh({0.16f, 0.015f, 0.012f}, 0.01f, 2), {0, 0.3f, 0}, {}, Vec3::One(),
            &kWhite);
        // Seven stitches, 0.045 apart from x = -0.135 to 0.135, cross the long lace at the body's
        // widest radius, 0.3.
        for (int i = -3; i <= 3; ++i)
            Put(b, RoundedBoxMesh({0.012f, 0.015f, 0.045f}, 0.01f, 2),
                {0.045f * static_cast<float>(i), 0.298f, 0}, {}, Vec3::One(), &kWhite);
    } else {
        // For basket the noise moves the shade between 0.88 and 1, a fine grain on the instance
        // colour. The others stay even.
        auto pebbles = [&](Vec3 p, float, float) {
            return pattern == "basket" ? Shade(0.88f + 0.12f * Noise(p * 60)) : Shade(1.0f);
        };
        b.Append(SphereMesh(R, 48, pebbles), {});
        Color seam = pattern == "baseball" ? Fixed(0.85f, 0.15f, 0.15f)
                     : pattern == "tennis" ? kWhite
                                           : Fixed(0.12f, 0.09f, 0.07f);
        // Seam centre lines run at 0.502, so about half of each tube is sunk in the ball and the
        // rest stands out as a ridge.
        const float lift = R * 1.004f;
        if (pattern == "basket") {
            for (Vec3 axis : {Vec3{0, 1, 0}, Vec3{1, 0, 0}})
                Put(b, Seam(SphereCircle(axis, 0, lift), 0.012f), {}, {}, Vec3::One(), &seam);
            // Two smaller circles at z = -0.3 and 0.3 join the two great circles.
            for (float side : {-1.0f, 1.0f})
                Put(b, Seam(SphereCircle({0, 0, side}, 0.3f, lift), 0.012f), {}, {}, Vec3::One(),
                    &seam);
        } else if (pattern == "volley") {
            // Three axes with two parallel circles each give six seams, 0.34 apart in each pair.
            for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
                for (float offset : {-0.17f, 0.17f})
                    Put(b, Seam(SphereCircle(axis, offset, lift), 0.008f), {}, {}, Vec3::One(),
                        &seam);
        } else if (pattern == "tennis" || pattern == "baseball") {
            // The winding curve gets 96 steps instead of the default 64 used for plain circles.
            Put(b, Seam(tennisCurve, pattern == "tennis" ? 0.016f : 0.012f, 96), {}, {},
                Vec3::One(), &seam);
        }
    }
    return Finish(std::move(b));
}

MeshData Can(MeshRecipe& s) {
    bool band = s.Flag("band", true);
    MeshBuilder b;
    // Builds each stretch of the profile as its own part in one colour, so colours change at a
    // sharp line instead of blending. The quarter turn lays the can's axis along x. Each stretch
    // must start at the radius and height where the previous one ended, or a gap shows in the
    // wall.
    auto lathe = [&](std::vector<LathePoint> profile, Color c) {
        MeshBuilder part;
        part.Lathe(profile, 40, [c](Vec3, float, float) { return c; });
        b.Append(std::move(part).Build(), Mat4::TRS({}, Quat::Euler({0, 0, 90}), Vec3::One()));
    };
    // The body is made in two stretches that end at these heights. With a band they stop at -0.1
    // and 0.1 and the white strip fills the space between; without one both are 0 and the halves
    // meet directly.
    const float bandLow = band ? -0.1f : 0.0f, bandHigh = band ? 0.1f : 0.0f;
    lathe({{0, -0.4f}, {0.22f, -0.45f, true}, {0.28f, -0.45f, true}, {0.3f, -0.4f, true}}, kSilver);
    lathe({{0.3f, -0.4f}, {0.3f, bandLow}}, Shade(1.0f));
    if (band)
        lathe({{0.3f, bandLow}, {0.3f, bandHigh}}, kWhite);
    lathe({{0.3f, bandHigh}, {0.3f, 0.36f}}, Shade(1.0f));
    lathe({{0.3f, 0.36f},
           {0.26f, 0.43f, true},
           {0.27f, 0.45f, true},
           {0.24f, 0.45f, true},
           {0.22f, 0.42f, true},
           {0, 0.42f}},
          kSilver);
    Put(b, RoundedBoxMesh({0.02f, 0.08f, 0.05f}, 0.015f, 2), {0.43f, 0, 0.06f}, {}, Vec3::One(),
        &kSilver);
    return Finish(std::move(b));
}

MeshData Bottle(MeshRecipe& s) {
    bool label = s.Flag("label", true);
    Color cap = s.Colour("cap", Fixed(0.9f, 0.9f, 0.9f));
    MeshBuilder b;
    // Works like the helper in Can: one part and one colour per stretch, laid along x, with
    // matching end points.
    auto lathe = [&](std::vector<LathePoint> profile, Color c) {
        MeshBuilder part;
        part.Lathe(profile, 36, [c](Vec3, float, float) { return c; });
        b.Append(std::move(part).Build(), Mat4::TRS({}, Quat::Euler({0, 0, 90}), Vec3::One()));
    };
    // Without a label both heights are -0.05, so the lower and upper body meet there. With one,
    // white fills the stretch from -0.2 to 0.
    const float low = label ? -0.2f : -0.05f, high = label ? 0.0f : -0.05f;
    lathe({{0, -0.5f}, {0.19f, -0.5f, true}, {0.22f, -0.47f}, {0.22f, low}}, Shade(1.0f));
    if (label)
        lathe({{0.22f, low}, {0.22f, high}}, kWhite);
    lathe({{0.22f, high},
           {0.22f, 0.05f},
           {0.2f, 0.13f},
           {0.14f, 0.21f},
           {0.095f, 0.28f},
           {0.08f, 0.36f}},
          Shade(1.0f));
    // Starts at the neck's radius of 0.08 and steps out to 0.095, which gives the cap a small
    // overhang, then runs in to radius 0 to close the top.
    lathe({{0.08f, 0.36f}, {0.095f, 0.36f, true}, {0.095f, 0.5f, true}, {0, 0.5f}}, cap);
    return Finish(std::move(b));
}

// A bow reaches above the box and so raises the bounds; after Finish the box then sits below the
// centre instead of on it.
MeshData Present(MeshRecipe& s) {
    Color ribbon = s.Colour("ribbon", kWhite);
    bool bow = s.Flag("bow", true);
    MeshBuilder b;
    Put(b, RoundedBoxMesh({0.4f, 0.36f, 0.4f}, 0.05f, 3), {});
    // The two ribbon slabs measure 0.01 more than the box in height and in their long direction,
    // so they show on its faces instead of lying hidden inside.
    Put(b, RoundedBoxMesh({0.41f, 0.37f, 0.08f}, 0.02f, 2), {}, {}, Vec3::One(), &ribbon);
    Put(b, RoundedBoxMesh({0.08f, 0.37f, 0.41f}, 0.02f, 2), {}, {}, Vec3::One(), &ribbon);
    if (bow) {
        // One torus serves both loops, placed at mirrored x with opposite tilts of 30 degrees. The
        // small sphere between them forms the knot.
        MeshData loop = TorusMesh(0.1f, 0.035f, 24, 10);
        Put(b, loop, {0.1f, 0.42f, 0}, Quat::Euler({90, 0, 30}), {1, 1, 0.8f}, &ribbon);
        Put(b, loop, {-0.1f, 0.42f, 0}, Quat::Euler({90, 0, -30}), {1, 1, 0.8f}, &ribbon);
        Put(b, SphereMesh(0.05f, 12), {0, 0.39f, 0}, {}, Vec3::One(), &ribbon);
    }
    return Finish(std::move(b));
}

MeshData Fish(MeshRecipe& s) {
    int stripes = s.Integer("stripes", 0, 0, 8);
    bool fins = s.Flag("fins", true);
    MeshBuilder b;
    // Lying on its side: long along x, flat along y, head towards +x.
    auto profile = [](float t) {
        return Vec2{0.28f * std::pow(SinT(t), 0.75f) * (1 - 0.25f * t), 0.42f * CosT(t)};
    };
    // p.y runs along the body, as the colours are set before it is turned. White covers the third
    // of each wave where the sine exceeds 0.5. `stripes` sets the frequency and not an exact
    // count: 4 gives a wave of about 0.227, or some 3.7 waves over the body's 0.84.
    auto bands = [stripes](Vec3 p, float, float) {
        if (stripes == 0)
            return Shade(1.0f);
        return std::sin(p.y * kPi * static_cast<float>(stripes) * 2.2f) > 0.5f ? kWhite
                                                                               : Shade(1.0f);
    };
    // The revolved body's axis turns onto +x; its local x, which becomes world y, is squeezed.
    b.Append(RevolveMesh(profile, 28, 36, {}, bands),
             Mat4::TRS({0.05f, 0, 0}, Quat::Euler({0, 0, -90}), {0.42f, 1, 1}));
    Color fin = Shade(0.8f);
    std::vector<Vec2> tail = {{-0.36f, 0}, {-0.52f, 0.26f}, {-0.46f, 0}, {-0.52f, -0.26f}};
    std::vector<Vec2> tailCcw(tail.rbegin(), tail.rend());
    // Two equal rings make a flat plate 0.05 thick with straight sides, shared by the tail and the
    // fins.
    const GemRing thin[] = {{1, -0.025f}, {1, 0.025f}};
    Vec2 tailCentre{-0.45f, 0};
    std::vector<Vec2> tailLocal;
    tailLocal.reserve(std::size(tailCcw));
    for (Vec2 p : tailCcw)
        tailLocal.push_back(p - tailCentre);
    b.Append(RingStackMesh(tailLocal, thin, fin),
             Mat4::TRS({tailCentre.x, 0, tailCentre.y}, {}, Vec3::One()));
    if (fins) {
        std::vector<Vec2> dorsal = {{-0.12f, 0}, {0.12f, 0}, {0.0f, 0.16f}, {-0.18f, 0.14f}};
        std::vector<Vec2> belly = {{-0.08f, 0}, {-0.16f, -0.1f}, {0.04f, -0.02f}};
        for (auto* outline : {&dorsal, &belly}) {
            // Centres the outline on the mean of its corners, and the transform below adds that
            // mean back, so the fin ends up where its coordinates put it.
            Vec2 c{0, 0};
            for (Vec2 p : *outline)
                c = c + p * (1.0f / static_cast<float>(outline->size()));
            std::vector<Vec2> local;
            for (Vec2 p : *outline)
                local.push_back(p - c);
            // Moves the dorsal fin towards +z and the belly fin towards -z. At 0.2 the roots are
            // still inside the body, whose radius there is about 0.24, so no gap opens.
            float edge = outline == &dorsal ? 0.2f : -0.2f;
            b.Append(RingStackMesh(local, thin, fin),
                     Mat4::TRS({c.x, 0, c.y + edge}, {}, Vec3::One()));
        }
    }
    // An eye on each flat side. The pupil reaches 0.125 + 0.015 = 0.14 from the middle plane and
    // the white only 0.1 + 0.03 = 0.13, so the pupil stays visible.
    for (float side : {-1.0f, 1.0f}) {
        Put(b, SphereMesh(0.5f, 16), {0.25f, side * 0.1f, 0.04f}, {}, {0.1f, 0.06f, 0.1f}, &kWhite);
        Put(b, SphereMesh(0.5f, 12), {0.26f, side * 0.125f, 0.04f}, {}, {0.05f, 0.03f, 0.05f},
            &kInk);
    }
    return Finish(std::move(b));
}

MeshData Planet(MeshRecipe& s) {
    std::string kind = s.Choice("kind", "earth", {"earth", "saturn", "sun", "moon"});
    MeshBuilder b;
    if (kind == "earth") {
        // White caps come first, so noise cannot place land at the poles. The two noise weights
        // add up to 1, which keeps n within 0 to 1; raising the 0.56 threshold leaves less land,
        // and the sea takes the instance colour.
        auto land = [](Vec3 p, float, float) {
            if (std::abs(p.y) > 0.43f)
                return kWhite;
            float n = Noise(p * 5.0f + Vec3{3, 1, 7}) * 0.7f + Noise(p * 11.0f) * 0.3f;
            return n > 0.56f ? Fixed(0.35f, 0.7f, 0.3f) : Shade(1.0f);
        };
        b.Append(SphereMesh(0.5f, 64, land), {});
    } else if (kind == "saturn") {
        auto bands = [](Vec3 p, float, float) { return Shade(0.82f + 0.18f * std::sin(p.y * 40)); };
        // Used for both globe and ring, so that the ring stays over the equator. A gap is left
        // between the globe's radius of 0.3 and the ring's inner edge at 0.38.
        Quat tilt = Quat::Euler({22, 0, 8});
        b.Append(SphereMesh(0.3f, 48, bands), Mat4::TRS({}, tilt, Vec3::One()));
        // The last point repeats the first to close the ring's cross-section.
        std::vector<LathePoint> ring = {{0.38f, -0.012f},
                                        {0.5f, -0.012f, true},
                                        {0.5f, 0.012f, true},
                                        {0.38f, 0.012f, true},
                                        {0.38f, -0.012f}};
        MeshBuilder part;
        part.Lathe(ring, 64);
        Color dust = Fixed(0.92f, 0.82f, 0.62f);
        b.Append(std::move(part).Build(), Mat4::TRS({}, tilt, Vec3::One()), &dust);
    } else if (kind == "sun") {
        b.Append(SphereMesh(0.32f, 40), {});
        MeshData ray = ConeMesh(0.07f, 0.2f, 12);
        for (int i = 0; i < 12; ++i) {
            float a = static_cast<float>(i) * 30;
            // The right-hand turn acts first and lays the cone along +x; the left one then swings
            // it to its heading. `out` uses the same angle, so each ray points away from the
            // centre it was moved from.
            Quat turn = Quat::Euler({0, a, 0}) * Quat::Euler({0, 0, -90});
            Vec3 out = Quat::Euler({0, a, 0}) * Vec3{0.4f, 0, 0};
            Put(b, ray, out, turn, Vec3::One(), nullptr);
        }
    } else {
        const Vec3 craters[] = {{0.3f, 0.3f, 0.2f},   {-0.3f, 0.2f, 0.3f},   {0.1f, -0.35f, 0.3f},
                                {-0.2f, 0.4f, -0.2f}, {0.35f, -0.1f, -0.3f}, {-0.4f, -0.2f, -0.1f},
                                {0.0f, 0.1f, -0.48f}, {0.2f, 0.45f, 0.0f}};
        // Craters are only painted and the sphere stays round. Normalizing puts each centre on the
        // surface, so the listed vectors matter only as directions. Within 0.09 the shade drops to
        // 72%, and from there to 0.11 it rises by 8% as a bright rim; overlapping craters
        // multiply.
        auto pits = [&](Vec3 p, float, float) {
            float shade = 0.92f + 0.08f * Noise(p * 20);
            for (Vec3 c : craters) {
                float d = (p - c.Normalized() * 0.5f).Length();
                if (d < 0.09f)
                    shade *= 0.72f;
                else if (d < 0.11f)
                    shade *= 1.08f;
            }
            return Shade(shade);
        };
        b.Append(SphereMesh(0.5f, 64, pits), {});
    }
    return Finish(std::move(b));
}

MeshData Face(MeshRecipe& s) {
    std::string mood = s.Choice("mood", "smile", {"smile", "laugh", "angry", "love", "like"});
    MeshBuilder b;
    const float R = 0.5f;
    b.Append(SphereMesh(R, 40), {});
    // Features sit on the top of the ball, looking up (+y), with +z the top of the face.
    auto onFace = [R](float x, float z, float lift = 0.0f) {
        Vec3 d{x, std::sqrt(std::max(R * R - x * x - z * z, 0.0f)), z};
        return d.Normalized() * (R + lift);
    };
    // Stands a part on the ball so that its own y axis follows the surface normal; the y scale is
    // therefore its thickness.
    auto place = [&](const MeshData& part, float x, float z, Vec3 scale, const Color* c,
                     float spin = 0) {
        Vec3 at = onFace(x, z);
        Vec3 n = at.Normalized();
        // Tilt +y onto the surface normal.
        Vec3 axis = Vec3{0, 1, 0}.Cross(n);
        // Rounding can push n.y slightly past 1, where acos gives NaN, hence the clamp. At the
        // very top the cross product vanishes and gives no axis, so the part is left untilted.
        float angle = std::acos(std::clamp(n.y, -1.0f, 1.0f)) * kRadToDeg;
        Quat tilt = axis.SqrLength() > 1e-8f ? Quat::AngleAxis(angle, axis) : Quat{};
        Put(b, part, at, tilt * Quat::Euler({0, spin, 0}), scale, c);
    };
    MeshData dot = SphereMesh(0.5f, 16);
    // Positive `sag` bows towards -z, the chin, as in the smile at 0.1. Negative values bow
    // upwards, as in the laughing eyes and the angry mouth. The small exponent keeps the stroke
    // wide for most of its length: a tenth of the way in it already has about 70% of `width`.
    auto arc = [&](float x0, float z0, float x1, float z1, float sag, float width) {
        // A curved stroke over the face from (x0, z0) to (x1, z1), bowing by `sag`.
        auto curve = [=](float t) {
            float x = Lerp(x0, x1, t), z = Lerp(z0, z1, t) - sag * std::sin(kPi * t);
            return onFace(x, z, 0.004f);
        };
        MeshData stroke = SweepMesh(
            curve, [=](float t) { return width * std::pow(SinT(t), 0.3f); },
            [=](float t) { return curve(t).Normalized(); }, 16, 8);
        Put(b, stroke, {}, {}, Vec3::One(), &kInk);
    };
    const Color red = Fixed(0.9f, 0.15f, 0.2f), blush = Fixed(1.0f, 0.55f, 0.6f);
    if (mood == "laugh") {
        arc(-0.22f, 0.1f, -0.08f, 0.1f, -0.05f, 0.022f);
        arc(0.08f, 0.1f, 0.22f, 0.1f, -0.05f, 0.022f);
        // The lower half of an ellipse; the outline closing on itself draws the straight upper
        // lip.
        std::vector<Vec2> mouth;
        for (int i = 0; i <= 12; ++i) {
            float a = kPi + static_cast<float>(i) / 12 * kPi;
            mouth.push_back({0.2f * std::cos(a), 0.16f * std::sin(a) + 0.05f});
        }
        std::vector<Vec2> ccw(mouth.begin(), mouth.end());
        const GemRing slab[] = {{1, -0.03f}, {1, 0.012f}};
        MeshData open = RingStackMesh(ccw, slab);
        Color dark = Fixed(0.45f, 0.12f, 0.12f);
        place(open, 0, -0.12f, Vec3::One(), &dark);
    } else {
        // Hearts replace the eyes here, while the mouth further down is shared with smile and
        // like.
        if (mood == "love") {
            std::vector<Vec2> heart;
            for (int i = 0; i < 20; ++i) {
                float a = static_cast<float>(i) / 20 * 2 * kPi;
                float x = 16 * std::pow(std::sin(a), 3.0f);
                float y =
                    13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a);
                heart.push_back(Vec2{-x, y + 2.5f} * (0.07f / 17));
            }
            const GemRing puff[] = {{0.8f, -0.02f}, {1, 0.0f}, {0.8f, 0.02f}};
            MeshData h = RingStackMesh(heart, puff);
            place(h, -0.15f, 0.1f, Vec3::One(), &red);
            place(h, 0.15f, 0.1f, Vec3::One(), &red);
        } else {
            place(dot, -0.14f, 0.1f, {0.07f, 0.05f, 0.1f}, &kInk);
            place(dot, 0.14f, 0.1f, {0.07f, 0.05f, 0.1f}, &kInk);
        }
        if (mood == "angry") {
            // The brows drop from z = 0.26 at the outside to 0.18 near the middle, with no sag,
            // which makes the frown.
            arc(-0.26f, 0.26f, -0.06f, 0.18f, 0, 0.02f);
            arc(0.06f, 0.18f, 0.26f, 0.26f, 0, 0.02f);
            arc(-0.16f, -0.22f, 0.16f, -0.22f, -0.06f, 0.02f);
        } else {
            arc(-0.2f, -0.1f, 0.2f, -0.1f, 0.1f, 0.022f);
        }
        if (mood == "like") {
            place(dot, -0.27f, -0.05f, {0.1f, 0.02f, 0.07f}, &blush);
            place(dot, 0.27f, -0.05f, {0.1f, 0.02f, 0.07f}, &blush);
        }
    }
    return Finish(std::move(b));
}

MeshData Virus(MeshRecipe& s) {
    int spikes = s.Integer("spikes", 14, 0, 48);
    MeshBuilder b;
    b.Append(SphereMesh(0.32f, 40,
                        [](Vec3 p, float, float) { return Shade(0.85f + 0.15f * Noise(p * 18)); }),
             {});
    MeshData knob = SphereMesh(0.06f, 12);
    // With 0 spikes the loop does not run, so the division by `spikes` is never reached.
    for (int i = 0; i < spikes; ++i) {
        // Spread evenly: a Fibonacci lattice on the sphere.
        float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(spikes);
        float r = std::sqrt(1 - y * y), a = static_cast<float>(i) * 2.39996f;
        Vec3 d{r * std::cos(a), y, r * std::sin(a)};
        // The stalk runs from 0.26, inside the body's radius of 0.32, to 0.44, inside the knob
        // centred at 0.45, so both ends are hidden. `up` switches to x for stalks close to y,
        // where it would otherwise run nearly parallel to the curve.
        MeshData stalk = SweepMesh([=](float t) { return d * (0.26f + 0.18f * t); },
                                   [](float t) { return 0.035f * std::pow(SinT(t), 0.3f); },
                                   [=](float) {
                                       return std::abs(d.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
                                   },
                                   6, 8);
        Put(b, stalk, {});
        Color tip = Shade(0.8f);
        Put(b, knob, d * 0.45f, {}, Vec3::One(), &tip);
    }
    return Finish(std::move(b));
}

// The text beside each function repeats its option names, ranges and defaults, so change both
// together. Colours are written in hex there: 0.9 * 255 rounds to 230, which is e6.
constexpr MeshGenerator kThings[] = {
    {"Gem", "cut=round|emerald|heart|drop (round); facets 3..24 (8, round cut)", Gem},
    {"Ball", "pattern=plain|basket|soccer|volley|tennis|baseball|beach|golf|football (plain)",
     Ball},
    {"Can", "band 0|1 (1): a white label band", Can},
    {"Bottle", "label 0|1 (1); cap rrggbb (e6e6e6)", Bottle},
    {"Present", "ribbon rrggbb (fafafa); bow 0|1 (1)", Present},
    {"Fish", "stripes 0..8 (0); fins 0|1 (1)", Fish},
    {"Planet", "kind=earth|saturn|sun|moon (earth)", Planet},
    {"Face", "mood=smile|laugh|angry|love|like (smile)", Face},
    {"Virus", "spikes 0..48 (14)", Virus},
};

}  // namespace

std::span<const MeshGenerator> ThingMeshGenerators() {
    // The table has static storage, so the returned span stays valid for the whole run.
    return kThings;
}

}  // namespace engine
