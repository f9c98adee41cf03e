/*
 * Builds fruit, vegetable and sweet meshes from a recipe's names, flags and counts. A generator
 * typically describes a body as radius and height over t from 0 to 1, has it revolved or swept
 * into a surface, and gathers that and the smaller parts in one MeshBuilder. Build then yields the
 * mesh and FitUnit scales it, so sizes inside a generator matter only relative to each other.
 * Colours travel either as functions of position and surface coordinates or as one override for a
 * whole part.
 */
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/mesh/MeshGenerator.h"
#include "platform/mesh/MeshShapes.h"
#include "platform/mesh/MeshSweeps.h"

// Fruit, vegetables and sweets. Each spans 1 unit along its longest axis, centred on its bounds.
// The body takes the instance colour; stems, leaves, crusts and wrappers keep colours of their own.

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// These four are passed by address as a part's override colour, in place of the colours the part
// was built with.
constexpr Color kStem = Fixed(0.42f, 0.28f, 0.14f);
constexpr Color kLeaf = Fixed(0.33f, 0.68f, 0.24f);
constexpr Color kCrust = Fixed(0.86f, 0.62f, 0.32f);
constexpr Color kBread = Fixed(0.97f, 0.87f, 0.64f);

// Eases from 0 at a to 1 at b and holds those values outside. The two must differ, since their gap
// is the divisor. With a 0, b 1 and x 0.25 the result is 0.0625 * 2.5, about 0.16.
float Smooth(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// Sphere-like profile helpers: t from the bottom pole (0) to the top pole (1).
float SinT(float t) {
    // Radius factor, 1 at the middle. Profiles raise it to a power below 1 for blunter ends: at t
    // 0.1 it is 0.31, and 0.31 to the power 0.3 is about 0.70.
    return std::sin(kPi * t);
}
// Height factor: -1 at t 0, 0 at t 0.5 and 1 at t 1. The minus sign makes profiles run from bottom
// to top.
float CosT(float t) {
    return -std::cos(kPi * t);
}

MeshData Stem(float length, float radius, float bend) {
    return SweepMesh(
        [=](float t) {
            return Vec3{bend * t * t, length * t, 0};
        },
        [=](float t) { return radius * std::pow(SinT(t), 0.3f); },
        [](float) {
            return Vec3{1, 0, 0};
        },
        10, 8);
}

MeshData Leaf() {
    return SphereMesh(0.5f, 16);
}

// top is the height of the body where the stem comes out. The stem starts 0.06 below it so that no
// gap shows, and the leaf, a flattened sphere, sits a little above and to the side.
void AddStemAndLeaf(MeshBuilder& b, float top, bool stem, bool leaf, float stemLength = 0.22f) {
    if (stem) {
        Put(b, Stem(stemLength, 0.028f, 0.05f), {0, top - 0.06f, 0}, {}, Vec3::One(), &kStem);
    }
    if (leaf) {
        Put(b, Leaf(), {0.12f, top + 0.04f, 0.02f}, Quat::Euler({0, 20, 25}), {0.26f, 0.03f, 0.12f},
            &kLeaf);
    }
}

// The shape picks one of six body families. The options are read for every shape but not used by
// all: ribs act in the first family alone, stripes in the first two, and corn and banana ignore
// both the stem and the leaf flag.
MeshData Fruit(MeshRecipe& s) {
    // The last branch takes whatever the others do not name, so a shape added to this list without
    // a branch of its own comes out as a banana.
    std::string shape =
        s.Choice("shape", "apple",
                 {"apple", "orange", "lemon", "lime", "pear", "peach", "strawberry", "pumpkin",
                  "watermelon", "coconut", "banana", "potato", "carrot", "corn", "cucumber"});
    bool round = shape == "orange" || shape == "lime";
    bool stemDefault =
        shape == "apple" || shape == "pear" || shape == "pumpkin" || shape == "peach" || round;
    bool leafDefault = shape == "apple" || shape == "pear" || shape == "peach" || shape == "lime" ||
                       shape == "strawberry";
    // The shape only sets the defaults; a recipe can still ask for a stem on a lemon or an apple
    // without a leaf.
    bool stem = s.Flag("stem", stemDefault), leaf = s.Flag("leaf", leafDefault);
    int ribs = s.Integer("ribs", shape == "pumpkin" ? 8 : 0, 0, 24);
    int stripes = s.Integer("stripes", shape == "watermelon" ? 10 : 0, 0, 32);

    MeshBuilder b;
    const Quat lying = Quat::Euler({0, 0, 90});
    // Mottled shading that dips by up to depth as Noise falls to 0: depth 0.12 with a noise value
    // of 0.5 gives 0.94. The returned function copies depth and scale, so it can outlive this
    // call.
    auto pores = [](float depth, float scale) {
        return [=](Vec3 p, float, float) { return Shade(1 - depth + depth * Noise(p * scale)); };
    };
    // Radius multiplier around the body, 1 on a rib and 1 - depth in a groove. With 8 ribs the
    // first groove lies at u 1/16. A whole number of ribs gives the same value at u 0 and u 1, so
    // the surface closes. Zero ribs yields an empty function, meaning no modulation.
    auto ribbed = [ribs](float depth) -> std::function<float(float)> {
        if (ribs == 0)
            return {};
        return [=](float u) {
            return 1 - depth +
                   depth * std::pow(std::abs(std::cos(kPi * static_cast<float>(ribs) * u)), 0.5f);
        };
    };
    auto striped = [stripes](float u, float v) {
        // Shifts the stripe edges by up to 0.03 of a stripe's period along the body, so they
        // waver.
        float wave = 0.03f * std::sin(v * 40);
        // Adding 10 keeps the argument positive where the wave dips below zero at u 0; fmod would
        // otherwise return a negative value and count it as dark. With 10 stripes and no wave, u
        // 0.03 leaves 0.3 and is dark, u 0.07 leaves 0.7 and is light.
        bool dark = std::fmod(u * static_cast<float>(stripes) + wave + 10.0f, 1.0f) < 0.45f;
        return dark ? Shade(0.55f) : Shade(1.0f);
    };
    // Stripes replace the mottling altogether, so shadeNoise counts only when there are none.
    auto stripedColor = [&](float shadeNoise) -> MeshBuilder::ColorFn {
        if (stripes == 0)
            return pores(shadeNoise, 24);
        return [=](Vec3, float u, float v) { return striped(u, v); };
    };

    if (shape == "apple" || shape == "pumpkin" || round || shape == "peach" || shape == "coconut") {
        float height = shape == "pumpkin" ? 0.36f : (shape == "apple" ? 0.45f : 0.47f);
        float dimple = shape == "apple" || shape == "pumpkin" ? 0.13f : 0.03f;
        auto profile = [=](float t) {
            // The apple's extra fullness reaches 0.525 at the middle, and the min below cuts it
            // back to 0.5, leaving a slightly flattened waist.
            float r = 0.5f * SinT(t) * (shape == "apple" ? 1 + 0.05f * SinT(t) : 1.0f);
            // Two bell curves press the poles inwards, the lower one half as deep. For an apple
            // the top sinks from 0.45 to 0.32 and the bottom rises from -0.45 to -0.385.
            float y = height * CosT(t) - dimple * std::exp(-std::pow((1 - t) / 0.14f, 2.0f)) +
                      0.5f * dimple * std::exp(-std::pow(t / 0.1f, 2.0f));
            return Vec2{std::min(r, 0.5f), y};
        };
        std::function<float(float)> rib = ribbed(0.09f);
        if (shape == "peach")
            rib = [](float u) {
                // Distance to the seam measured both ways round, so the groove is symmetric across
                // u 0 and u 1. It is 5% deep and fades within a few hundredths of a turn. This
                // replaces any ribs the recipe asked for.
                float d = std::min(u, 1 - u);
                return 1 - 0.05f * std::exp(-std::pow(d / 0.04f, 2.0f));
            };
        // The coconut overrides this next with coarser, stronger mottling, so stripes have no
        // effect on it.
        MeshBuilder::ColorFn color = stripedColor(round ? 0.12f : 0.05f);
        if (shape == "coconut")
            color = pores(0.35f, 30);
        b.Append(RevolveMesh(profile, 24, 48, rib, color), {});
        // Half the dimple is taken off because the stem stands in it: for an apple, top is 0.385
        // and the stem starts at 0.325, right by the dimple floor at 0.32.
        AddStemAndLeaf(b, height - dimple * 0.5f, stem, leaf, shape == "pumpkin" ? 0.2f : 0.16f);
        if (shape == "coconut") {
            for (int i = 0; i < 3; ++i) {
                // Three dark spots, 120 degrees apart, near the bottom pole.
                float a = static_cast<float>(i) * 2 * kPi / 3;
                Vec3 d = Vec3{0.12f * std::cos(a), -0.46f, 0.12f * std::sin(a)};
                Color dark = Fixed(0.2f, 0.13f, 0.08f);
                Put(b, SphereMesh(0.5f, 12), d, {}, {0.07f, 0.04f, 0.07f}, &dark);
            }
        }
    } else if (shape == "lemon" || shape == "watermelon" || shape == "potato" ||
               shape == "cucumber") {
        float girth = shape == "lemon"        ? 0.36f
                      : shape == "watermelon" ? 0.36f
                      : shape == "potato"     ? 0.3f
                                              : 0.19f;
        // Length is 1 for all four shapes and girth is the largest radius before the adjustments.
        // The lemon narrows by up to 25% towards its tips; the sixth power leaves the middle
        // alone, with under half a percent at c 0.5. The potato's noise depends on c only, so it
        // bulges along its length while its cross sections stay round.
        auto profile = [=](float t) {
            float c = CosT(t);
            float r = girth * std::pow(SinT(t), shape == "lemon" ? 0.8f : 1.0f);
            if (shape == "lemon")
                r *= 1 - 0.25f * std::pow(std::abs(c), 6.0f);
            if (shape == "potato")
                r *= 0.85f + 0.3f * Noise(Vec3{c * 3, 0.5f, 0.5f});
            return Vec2{r, 0.5f * c};
        };
        MeshBuilder::ColorFn color = stripedColor(shape == "potato" ? 0.4f : 0.1f);
        // The profile stands along y, so it is turned to lie along x.
        b.Append(RevolveMesh(profile, 28, 48, {}, color), Mat4::TRS({}, lying, Vec3::One()));
        // Neither part is on by default for these shapes; they appear only when the recipe sets
        // the flag.
        if (leaf)
            Put(b, Leaf(), {0.44f, 0.06f, 0}, Quat::Euler({0, 0, 20}), {0.22f, 0.03f, 0.1f},
                &kLeaf);
        if (stem)
            Put(b, Stem(0.08f, 0.025f, 0), {0.48f, 0, 0}, lying, Vec3::One(), &kStem);
    } else if (shape == "pear") {
        auto profile = [](float t) {
            float h = 0.5f * CosT(t);
            // The width factor falls from 0.44 below h -0.15 to 0.22 above h 0.35, which makes the
            // neck; halfway, at h 0.1, it is 0.33.
            return Vec2{SinT(t) * (0.44f - 0.22f * Smooth(-0.15f, 0.35f, h)), h};
        };
        b.Append(RevolveMesh(profile, 28, 48, {}, pores(0.08f, 24)), {});
        AddStemAndLeaf(b, 0.5f, stem, leaf);
    } else if (shape == "strawberry" || shape == "carrot") {
        bool carrot = shape == "carrot";
        auto profile = [=](float t) {
            // Both shapes taper downwards through a factor that grows with t. At the middle the
            // carrot's is 0.575, giving a radius of 0.115, and the strawberry's is 0.65, giving
            // about 0.30.
            float r = carrot ? 0.2f * std::pow(SinT(t), 0.5f) * (0.15f + 0.85f * t)
                             : 0.46f * std::pow(SinT(t), 0.8f) * (0.3f + 0.7f * Smooth(0, 1, t));
            return Vec2{r, (carrot ? 0.4f : 0.45f) * CosT(t)};
        };
        auto color = [=](Vec3 p, float, float v) {
            if (carrot)
                return Shade(0.9f + 0.1f * std::sin(v * 60));
            // The product passes 0.6 only where all three sines are large, which leaves small
            // separate spots for seeds.
            float seed = std::sin(p.x * 60) * std::sin(p.y * 60) * std::sin(p.z * 60);
            return seed > 0.6f ? Fixed(1.0f, 0.9f, 0.55f) : Shade(1.0f);
        };
        b.Append(RevolveMesh(profile, 28, 48, {}, color), {});
        // A carrot gets its three green stalks whatever the flag says; a strawberry gets six
        // leaves only with the flag set.
        if (carrot || leaf) {
            // A crown of leaves on top.
            for (int i = 0; i < (carrot ? 3 : 6); ++i) {
                float a = static_cast<float>(i) * 2 * kPi / (carrot ? 3.0f : 6.0f);
                Vec3 out{std::cos(a), 0, std::sin(a)};
                // The angle is negated because a right-handed turn about +y carries +x towards -z,
                // while out goes towards +z as a grows.
                Quat turn = Quat::AngleAxis(-a * kRadToDeg, {0, 1, 0});
                if (carrot)
                    Put(b, Stem(0.32f, 0.03f, 0.12f), {0, 0.35f, 0}, turn * Quat::Euler({0, 0, 15}),
                        Vec3::One(), &kLeaf);
                else
                    Put(b, Leaf(), out * 0.12f + Vec3{0, 0.43f, 0}, turn * Quat::Euler({0, 0, -15}),
                        {0.22f, 0.03f, 0.08f}, &kLeaf);
            }
        }
    } else if (shape == "corn") {
        auto profile = [](float t) {
            return Vec2{0.2f * std::pow(SinT(t), 0.7f) * (1 - 0.2f * t), 0.45f * CosT(t)};
        };
        auto kernels = [](Vec3, float u, float v) {
            // The absolute value of the product makes 32 bumps around and 22 along. The 64 and 44
            // steps given to RevolveMesh are twice those counts, so change them together.
            float k = std::sin(u * 2 * kPi * 16) * std::sin(v * kPi * 22);
            return Shade(0.8f + 0.2f * std::abs(k));
        };
        b.Append(RevolveMesh(profile, 44, 64, {}, kernels), Mat4::TRS({}, lying, Vec3::One()));
        for (float side : {-1.0f, 1.0f})
            Put(b, Leaf(), {0.3f, 0, side * 0.1f}, Quat::Euler({0, side * 8, 0}),
                {0.5f, 0.06f, 0.12f}, &kLeaf);
    } else {  // banana
        auto curve = [](float t) {
            // An arc of radius 0.55 over 0.95 radians each way. Its middle lies at y -0.15 and its
            // ends near 0.08, so the tips curve upwards.
            float a = (t * 2 - 1) * 0.95f;
            return Vec3{0.55f * std::sin(a), 0.4f - 0.55f * std::cos(a), 0};
        };
        auto color = [](Vec3, float, float v) {
            return v < 0.07f || v > 0.93f ? Fixed(0.35f, 0.25f, 0.12f) : Shade(1.0f);
        };
        b.Append(SweepMesh(
                     curve, [](float t) { return 0.14f * std::pow(SinT(t), 0.6f); },
                     [](float) {
                         return Vec3{0, 0, 1};
                     },
                     28, 10, false, color),
                 {});
    }
    MeshData mesh = std::move(b).Build();
    // Fitting comes last because stems and leaves widen the extent; a longer stem can therefore
    // shrink the body.
    FitUnit(mesh);
    return mesh;
}

MeshData SwirlDisc(float radius, float thickness) {
    auto profile = [=](float t) {
        float r = radius * std::pow(SinT(t), 0.35f);
        return Vec2{r, thickness * 0.5f * CosT(t)};
    };
    auto swirl = [=](Vec3 p, float, float) {
        // Five white arms wind outwards. From centre to rim the phase shifts by 9 radians, which
        // turns an arm by 9/5, about 103 degrees. The factor 5 has to stay whole, or the pattern
        // would break where atan2 jumps from pi to -pi.
        float a = std::atan2(p.z, p.x), r = std::sqrt(p.x * p.x + p.z * p.z) / radius;
        return std::sin(5 * a + 9 * r) > 0 ? Fixed(1, 1, 1) : Shade(1.0f);
    };
    return RevolveMesh(profile, 24, 72, {}, swirl);
}

MeshData Candy(MeshRecipe& s) {
    std::string style =
        s.Choice("style", "wrapped", {"wrapped", "swirl", "lollipop", "drop", "bean", "heart"});
    MeshBuilder b;
    if (style == "wrapped") {
        auto body = [](float t) { return Vec2{0.22f * SinT(t), 0.3f * CosT(t)}; };
        Quat lying = Quat::Euler({0, 0, 90});
        b.Append(RevolveMesh(body, 20, 40), Mat4::TRS({}, lying, Vec3::One()));
        // The two pieces meet at radius 0.2 when t is 0.9; the last tenth runs back to the axis as
        // an almost flat cap.
        auto wrapper = [](float t) {
            // From inside the body out to a crinkled, flared end.
            if (t < 0.9f)
                return Vec2{0.03f + 0.17f * std::pow(t / 0.9f, 1.5f), 0.26f * t / 0.9f};
            return Vec2{0.2f * (1 - t) / 0.1f, 0.265f};
        };
        auto pleats = [](float u) { return 0.75f + 0.25f * std::abs(std::cos(kPi * 9 * u)); };
        Color paper = Shade(0.82f);
        for (float side : {-1.0f, 1.0f}) {
            // Each end is turned to point away from the body. It starts at x 0.24, inside the
            // body's half length of 0.3, so the narrow neck is hidden.
            Quat out = Quat::Euler({0, 0, -90 * side});
            b.Append(RevolveMesh(wrapper, 16, 54, pleats),
                     Mat4::TRS({side * 0.24f, 0, 0}, out, Vec3::One()), &paper);
        }
    } else if (style == "swirl") {
        b.Append(SwirlDisc(0.5f, 0.22f), {});
    } else if (style == "lollipop") {
        b.Append(SwirlDisc(0.32f, 0.14f), Mat4::TRS({0, 0, 0.16f}, {}, Vec3::One()));
        Color stick = Fixed(0.97f, 0.96f, 0.92f);
        // The stick covers z -0.51 to -0.01 and the disc begins at -0.16, so the top 0.15 is
        // buried in the sweet.
        Put(b, CylinderMesh(0.03f, 0.5f, 0.01f, 12), {0, 0, -0.26f}, Quat::Euler({90, 0, 0}),
            Vec3::One(), &stick);
    } else if (style == "drop") {
        auto profile = [](float t) {
            float h = (CosT(t) + 1) / 2;
            return Vec2{0.45f * (1 - 0.35f * h) * std::pow(SinT(t), 0.35f), 0.32f * CosT(t)};
        };
        b.Append(
            RevolveMesh(profile, 22, 40, {},
                        [](Vec3 p, float, float) { return Shade(0.9f + 0.1f * Noise(p * 50)); }),
            {});
    } else if (style == "bean") {
        auto curve = [](float t) {
            // A gentler bend than the banana's: 0.6 radians each way on a radius of 0.6, with a
            // thicker body.
            float a = (t * 2 - 1) * 0.6f;
            return Vec3{0.6f * std::sin(a), 0.3f - 0.6f * std::cos(a) + 0.3f, 0};
        };
        b.Append(SweepMesh(
                     curve, [](float t) { return 0.24f * std::pow(SinT(t), 0.45f); },
                     [](float) {
                         return Vec3{0, 0, 1};
                     },
                     20, 16),
                 {});
    } else {
        std::vector<Vec2> outline;
        for (int i = 0; i < 32; ++i) {
            float a = static_cast<float>(i) / 32 * 2 * kPi;
            // The odd power keeps the sign of the sine, so the outline has both a left and a right
            // half.
            float x = 16 * std::pow(std::sin(a), 3.0f);
            float y =
                13 * std::cos(a) - 5 * std::cos(2 * a) - 2 * std::cos(3 * a) - std::cos(4 * a);
            // Negating x leaves the symmetric heart unchanged but makes its points run
            // counter-clockwise. The 2.5 roughly centres a height that reaches down to -17, and
            // the scale brings x to about 0.47 each way.
            outline.push_back(Vec2{-x, y + 2.5f} * (0.5f / 17));
        }
        const GemRing rings[] = {
            {0.75f, -0.12f}, {0.95f, -0.06f}, {1.0f, 0}, {0.95f, 0.06f}, {0.75f, 0.12f}};
        b.Append(RingStackMesh(outline, rings), {});
    }
    MeshData mesh = std::move(b).Build();
    FitUnit(mesh);
    return mesh;
}

MeshData Pie(MeshRecipe& s) {
    std::string top = s.Choice("top", "lattice", {"lattice", "plain"});
    MeshBuilder b;
    std::vector<LathePoint> dish = {
        {0, -0.16f}, {0.4f, -0.16f, true}, {0.5f, 0.04f, true}, {0.43f, 0.04f, true}, {0, 0.04f}};
    // The dish has a builder of its own so that the finished part can be recoloured as a whole
    // when it is put into the pie.
    MeshBuilder tin;
    tin.Lathe(dish, 48);
    Put(b, std::move(tin).Build(), {}, {}, Vec3::One(), &kCrust);
    // No override here, so the filling keeps the tint. It starts at y 0.01, below the dish's top
    // at 0.04, so it sinks in instead of sharing a face.
    Put(b, CylinderMesh(0.44f, 0.08f, 0.02f, 48), {0, 0.05f, 0});
    Put(b, TorusMesh(0.45f, 0.055f, 48, 12), {0, 0.06f, 0}, {}, Vec3::One(), &kCrust);
    if (top == "lattice") {
        for (int i = -2; i <= 2; ++i) {
            float at = 0.16f * static_cast<float>(i);
            // Half the chord of a circle of radius 0.44 at this offset, so strips end at the rim:
            // 0.44 in the middle and about 0.30 at the outermost, 0.32. The lower bound keeps the
            // root real if the spacing is widened.
            float half = std::sqrt(std::max(0.44f * 0.44f - at * at, 0.01f));
            MeshData strip = RoundedBoxMesh({half, 0.018f, 0.04f}, 0.015f, 2);
            Put(b, strip, {0, 0.1f, at}, {}, Vec3::One(), &kCrust);
            // The crossing strips lie 0.02 higher, less than a strip's thickness of 0.036, so the
            // two sets overlap without sharing faces.
            Put(b, strip, {at, 0.12f, 0}, Quat::Euler({0, 90, 0}), Vec3::One(), &kCrust);
        }
    } else {
        auto dome = [](float t) { return Vec2{0.44f * std::pow(SinT(t), 0.4f), 0.06f * CosT(t)}; };
        b.Append(RevolveMesh(dome, 12, 48), Mat4::TRS({0, 0.1f, 0}, {}, Vec3::One()), &kCrust);
    }
    MeshData mesh = std::move(b).Build();
    FitUnit(mesh);
    return mesh;
}

MeshData Sandwich(MeshRecipe& s) {
    int layers = s.Integer("layers", 2, 1, 3);
    // A triangle with rounded corners, seen from above.
    std::vector<Vec2> outline;
    const Vec2 corners[3] = {{-0.5f, -0.36f}, {0.5f, -0.36f}, {0, 0.5f}};
    for (int c = 0; c < 3; ++c) {
        Vec2 p = corners[c];
        Vec2 centre = p * 0.82f;
        // Each corner is a 120-degree arc centred on the direction from the origin to that corner,
        // in four steps of 30 degrees. Corners and arcs both run counter-clockwise, so the 15
        // points form one ordered outline.
        float from = std::atan2(p.y, p.x) - kPi / 3;
        for (int k = 0; k <= 4; ++k) {
            float a = from + static_cast<float>(k) / 4 * (2 * kPi / 3);
            outline.push_back(centre + Vec2{std::cos(a), std::sin(a)} * 0.09f);
        }
    }
    auto slab = [&](float y0, float y1, float grow) {
        std::vector<Vec2> o;
        o.reserve(outline.size());
        for (Vec2 p : outline)
            o.push_back(p * grow);
        return ExtrudeMesh(o, y0, y1);
    };
    MeshBuilder b;
    // Indexed by layer, so it needs as many entries as the upper limit of layers.
    const Color fillings[3] = {Fixed(0.4f, 0.75f, 0.3f), Fixed(1.0f, 0.82f, 0.25f),
                               Fixed(0.9f, 0.3f, 0.25f)};
    float y = -0.2f;
    Put(b, slab(y, y + 0.12f, 1.0f), {}, {}, Vec3::One(), &kBread);
    y += 0.12f;
    Put(b, slab(y, y + 0.05f, 1.04f), {});  // the tinted filling
    y += 0.05f;
    for (int i = 0; i < layers; ++i) {
        // The growth alternates between 1.02 and 1.04, starting below the tinted slab's 1.04, so
        // the sides of neighbouring slabs do not line up.
        Put(b, slab(y, y + 0.04f, 1.02f + 0.02f * static_cast<float>(i % 2)), {}, {}, Vec3::One(),
            &fillings[i]);
        y += 0.04f;
    }
    Put(b, slab(y, y + 0.12f, 1.0f), {}, {}, Vec3::One(), &kBread);
    MeshData mesh = std::move(b).Build();
    FitUnit(mesh);
    return mesh;
}

MeshData Bagel(MeshRecipe& s) {
    bool seeds = s.Flag("seeds", true);
    MeshBuilder b;
    auto toast = [](Vec3 p, float, float) {
        // Darker towards the top: y 0.2 gives about 0.77 and y -0.2 about 0.99. The heights are
        // those of the torus before Append flattens it.
        return Shade(0.75f + 0.25f * Clamp01(0.5f - p.y * 2.2f));
    };
    b.Append(TorusMesh(0.3f, 0.2f, 40, 20, toast), Mat4::TRS({}, {}, {1, 0.75f, 1}));
    if (seeds) {
        Color seed = Fixed(0.97f, 0.93f, 0.8f);
        MeshData grain = SphereMesh(0.5f, 8);
        for (int i = 0; i < 36; ++i) {
            // Steps of about 137.5 degrees, the golden angle, scatter the seeds without visible
            // rows.
            float a = static_cast<float>(i) * 2.39996f;
            float r = 0.3f + 0.12f * std::sin(static_cast<float>(i) * 1.7f);
            // Height of the bagel's surface at radius r: the tube's circle of radius 0.2,
            // flattened by the same 0.75 as the body. At r 0.3 it is 0.15, and at r 0.42 it is
            // 0.12.
            float h = std::sqrt(std::max(0.04f - (r - 0.3f) * (r - 0.3f), 0.0f)) * 0.75f;
            Put(b, grain, {r * std::cos(a), h, r * std::sin(a)}, Quat::Euler({0, a * kRadToDeg, 0}),
                {0.05f, 0.02f, 0.025f}, &seed);
        }
    }
    MeshData mesh = std::move(b).Build();
    FitUnit(mesh);
    return mesh;
}

// The help texts repeat the choices and ranges that the generators read, so both have to change
// together.
constexpr MeshGenerator kFood[] = {
    {"Fruit",
     "shape=apple|orange|lemon|lime|pear|peach|strawberry|pumpkin|watermelon|coconut|banana|"
     "potato|carrot|corn|cucumber (apple); stem, leaf 0|1; ribs 0..24; stripes 0..32",
     Fruit},
    {"Candy", "style=wrapped|swirl|lollipop|drop|bean|heart (wrapped)", Candy},
    {"Pie", "top=lattice|plain (lattice)", Pie},
    {"Sandwich", "layers 1..3 (2)", Sandwich},
    {"Bagel", "seeds 0|1 (1)", Bagel},
};

}  // namespace

std::span<const MeshGenerator> FoodMeshGenerators() {
    return kFood;
}

}  // namespace engine
