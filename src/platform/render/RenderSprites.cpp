/*
 * Draws the interface's sprites from signed distance functions and keeps the results by name.
 * Builders such as Circle, Box and Polygon return closures that give the distance from a point to
 * an outline, and these combine by min (join) and max (intersect). A Painter evaluates a closure
 * at each pixel centre, turns the distance into coverage, blends in floats and converts to bytes
 * at the end. The tables kShapes and kIcons tie names to drawing functions; Find looks a name up
 * there on its first request and answers from the cache afterwards.
 */
#include "platform/render/RenderSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <span>

#include "platform/core/Math.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Signed distances in the sprite's unit square [-1, 1]^2, y up: negative inside.
using Sdf = std::function<float(Vec2)>;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

Sdf Circle(Vec2 c, float r) {
    return [=](Vec2 p) { return (p - c).Length() - r; };
}

// The radius is taken out of `half`, so rounding the corners does not enlarge the box. With half
// 0.66 and radius 0.1, the point (0.66, 0) gives q = (0.1, -0.56), then 0.1 + 0 - 0.1 = 0, which
// is on the edge.
Sdf Box(Vec2 c, Vec2 half, float radius) {
    return [=](Vec2 p) {
        Vec2 q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
        Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

// Finds the nearest point of the line by projecting p onto it, with h clamped so that the ends
// become round caps of radius r. The two ends must differ, since their squared distance is the
// divisor.
Sdf Segment(Vec2 a, Vec2 b, float r) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
        return (pa - ba * h).Length() - r;
    };
}

// Tracks the squared distance to the nearest edge and takes one root at the end, while `s` flips
// at each edge crossing to tell inside from outside, so either winding works. It needs at least
// one vertex, and neighbours that differ. Unlike Box's radius, `round` grows the shape: a tip at
// 0.72 with round 0.1 reaches 0.82.
Sdf Polygon(std::vector<Vec2> v, float round = 0) {
    return [v = std::move(v), round](Vec2 p) {
        float d = Dot(p - v[0], p - v[0]);
        float s = 1;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            d = std::min(d, Dot(b, b));
            // The edge counts as crossed when it spans p.y and p lies on the matching side of it.
            // One comparison includes equality and the other does not, so a vertex exactly at p.y
            // is not counted for both of its edges.
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * std::sqrt(d) - round;
    };
}

// A band of half width `w` along the circle of radius r about c, between two angles (degrees).
Sdf Arc(Vec2 c, float r, float w, float fromDegrees, float toDegrees) {
    return [=](Vec2 p) {
        Vec2 d = p - c;
        float band = std::abs(d.Length() - r) - w;
        float a = std::atan2(d.y, d.x) * kRadToDeg;
        // Angles are measured from the middle of the arc and wrapped to within 180 degrees, so an
        // arc may run across the seam of atan2. For 30 to 330, mid is 180 and half is 150; a point
        // at -170 differs by -350, which wraps to 10, and off = -140 puts it inside.
        float mid = (fromDegrees + toDegrees) / 2, half = (toDegrees - fromDegrees) / 2;
        float off = std::abs(std::remainder(a - mid, 360.0f)) - half;
        // The overshoot in angle becomes a length along the circle, so that it can be compared
        // with `band`. The ends are cut straight, without the round caps of Segment.
        float cap = off * kDegToRad * r;
        return std::max(band, cap);
    };
}

// Ten corners 36 degrees apart, alternating between the outer and inner radius; starting at 90
// degrees puts a tip at the top. The rounding adds to the reach: outer 0.42 with round 0.03 ends
// at 0.45.
Sdf StarShape(Vec2 c, float outer, float inner, float round) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        float a = (90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return Polygon(std::move(v), round);
}

// Folds the plane at x = 0 so that one half serves both sides, and works in a unit heart whose
// lower tip is at the origin. Because of the 0.5 shift, `c` sits half a `scale` above that tip.
// Results are multiplied by `scale` again, since Coverage needs distances in sprite units.
Sdf HeartShape(Vec2 c, float scale) {
    return [=](Vec2 q) {
        Vec2 p{std::abs(q.x - c.x) / scale, (q.y - c.y) / scale + 0.5f};
        auto dot2 = [](Vec2 v) { return Dot(v, v); };
        // Above the line x + y = 1 the round lobe is nearest. Below it, the distance is to the
        // notch at (0, 1) or to the straight side x = y, whichever is closer, and the sign tells
        // on which side of that line p lies.
        if (p.y + p.x > 1.0f)
            return (std::sqrt(dot2(p - Vec2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f) * scale;
        float m = std::max(p.x + p.y, 0.0f) * 0.5f;
        float d = std::sqrt(std::min(dot2(p - Vec2{0.0f, 1.0f}), dot2(p - Vec2{m, m})));
        return d * (p.x - p.y > 0 ? 1.0f : -1.0f) * scale;
    };
}

// Filling a union in one pass blends each pixel once, so antialiased edges leave no seams where
// parts overlap. The parts are copied because the closure outlives the initializer list. An empty
// list yields 1e9 everywhere and covers nothing.
Sdf Union(std::initializer_list<Sdf> parts) {
    std::vector<Sdf> all(parts);
    return [all](Vec2 p) {
        float d = 1e9f;
        for (const Sdf& s : all)
            d = std::min(d, s(p));
        return d;
    };
}

// Paints antialiased shapes into a premultiplied float image.
class Painter {
public:
    explicit Painter(int size) : size_(size), pixels_(static_cast<std::size_t>(size * size) * 2) {}

    // Lays `shade` (grey level) over the image where the shape covers it.
    void Fill(const Sdf& shape, float shade = 1, float alpha = 1) {
        // This is "over" blending with premultiplied values. Shade 0.82 at half coverage on opaque
        // white gives 0.82 * 0.5 + 1 * 0.5 = 0.91 and alpha 0.5 + 0.5 = 1, so inner details do not
        // thin out the shape beneath.
        Each([&](Vec2 p, float& lum, float& a) {
            float c = Coverage(shape(p)) * alpha;
            lum = shade * c + lum * (1 - c);
            a = c + a * (1 - c);
        });
    }
    // Cuts the shape out of the image.
    void Erase(const Sdf& shape) {
        // Grey and alpha shrink by the same factor, which keeps the pixel premultiplied.
        Each([&](Vec2 p, float& lum, float& a) {
            float keep = 1 - Coverage(shape(p));
            lum *= keep;
            a *= keep;
        });
    }
    // Sets coverage directly from a function of the position.
    void Alpha(const std::function<float(Vec2)>& alpha) {
        // Overwrites whatever was painted before instead of blending. Grey equal to alpha is
        // premultiplied white, and the clamp lets callers add up terms that exceed 1.
        Each([&](Vec2 p, float& lum, float& a) { lum = a = std::clamp(alpha(p), 0.0f, 1.0f); });
    }

    SpriteImage Image(float border) const {
        // Two floats a pixel become four bytes, so the byte count is twice the float count: 8 x 8
        // pixels hold 128 floats and give 256 bytes. Grey is already premultiplied and is copied
        // as it is to red, green and blue.
        SpriteImage img{size_, size_, std::vector<std::uint8_t>(pixels_.size() * 2), border};
        for (std::size_t i = 0; i < pixels_.size() / 2; ++i) {
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255));
            };
            std::uint8_t lum = byte(pixels_[2 * i]), a = byte(pixels_[2 * i + 1]);
            img.rgba[4 * i] = img.rgba[4 * i + 1] = img.rgba[4 * i + 2] = lum;
            img.rgba[4 * i + 3] = a;
        }
        return img;
    }

    float PixelSize() const { return 2.0f / static_cast<float>(size_); }

private:
    // A ramp one pixel wide, centred on the outline: 0.5 on it, 1 from half a pixel inside and 0
    // from half a pixel outside. This holds only for distances in sprite units, so a shape that
    // scales its input must scale its result back.
    float Coverage(float d) const { return Clamp01(0.5f - d / PixelSize()); }

    void Each(const std::function<void(Vec2, float&, float&)>& f) {
        for (int y = 0; y < size_; ++y) {
            for (int x = 0; x < size_; ++x) {
                // Samples the pixel's centre: at size 8 the first is 0.5 * 0.25 - 1 = -0.875. Row
                // 0 has the lowest y, which gives SpriteImage its bottom-up rows.
                Vec2 p{(static_cast<float>(x) + 0.5f) * PixelSize() - 1,
                       (static_cast<float>(y) + 0.5f) * PixelSize() - 1};
                auto i = static_cast<std::size_t>(y * size_ + x) * 2;
                f(p, pixels_[i], pixels_[i + 1]);
            }
        }
    }

    int size_;
    std::vector<float> pixels_;  // premultiplied grey and alpha
};

constexpr int kIconSize = 256;

SpriteImage Square() {
    Painter p(8);
    p.Alpha([](Vec2) { return 1.0f; });
    return p.Image(0);
}

SpriteImage CircleSprite() {
    Painter p(kIconSize);
    // One pixel short of the full radius, so that the antialiased edge fades out before the sprite
    // ends.
    p.Fill(Circle({0, 0}, 1 - p.PixelSize()));
    return p.Image(0);
}

SpriteImage RoundedRect() {
    // 128 px with a 48 px corner radius; the middle 16 px stretch.
    Painter p(128);
    float r = 48.0f / 64.0f;
    p.Fill(Box({0, 0}, {1 - p.PixelSize() * 0.5f, 1 - p.PixelSize() * 0.5f}, r));
    return p.Image(56);
}

SpriteImage Shadow() {
    // A soft rounded rectangle fading out over its 56 px border.
    Painter p(128);
    Sdf box = Box({0, 0}, {0.55f, 0.55f}, 0.3f);
    p.Alpha([&](Vec2 q) {
        // t rises from 0 at 0.3 inside the box to 1 at 0.45 outside it. The box reaches 0.55, so
        // along the axes the fade ends exactly at the sprite's edge, 1.0. The cubic eases both
        // ends, taking alpha smoothly from 0.5 to 0.
        float t = Clamp01((box(q) + 0.3f) / 0.75f);
        return 0.5f * (1 - t * t * (3 - 2 * t));
    });
    return p.Image(60);
}

SpriteImage Ring() {
    Painter p(kIconSize);
    p.Fill([](Vec2 q) { return std::abs(q.Length() - 0.9f) - 0.08f; });
    return p.Image(0);
}

SpriteImage Glow() {
    Painter p(kIconSize);
    p.Alpha([](Vec2 q) {
        // Falls to zero at radius 1 with no slope left, so no rim shows, and the clamp keeps the
        // corners empty. At radius 0.5 the alpha is 0.75 squared, 0.5625.
        float t = Clamp01(1 - Dot(q, q));
        return t * t;
    });
    return p.Image(0);
}

SpriteImage Sunrays() {
    // Twelve soft rays fading towards the rim.
    Painter p(kIconSize);
    p.Alpha([&](Vec2 q) {
        float r = q.Length();
        float a = std::atan2(q.y, q.x);
        // Each sector spans 30 degrees. A ray takes a quarter of it on either side of its middle,
        // so rays and gaps are equally wide; multiplying the angle by the radius below makes it a
        // length for the one-pixel edge.
        float sector = 2 * kPi / 12;
        float off = std::abs(std::remainder(a, sector)) - sector * 0.25f;
        float edge = Clamp01(0.5f - off * std::max(r, 1e-3f) / p.PixelSize());
        float fade = Clamp01(1 - r);
        return edge * fade * fade * 0.9f + Clamp01(1 - r * 3.0f) * 0.6f;
    });
    return p.Image(0);
}

using IconDraw = void (*)(Painter&);

// Later fills lie over earlier ones, so the order of calls is the depth: bright rim, darker
// groove, lighter face, then the star.
void CoinIcon(Painter& p) {
    p.Fill(Circle({0, 0}, 0.9f));
    p.Fill(Circle({0, -0.03f}, 0.72f), 0.82f);
    p.Fill(Circle({0, 0.02f}, 0.68f), 0.95f);
    p.Fill(StarShape({0, 0}, 0.42f, 0.18f, 0.03f), 0.78f);
}

void GiftIcon(Painter& p) {
    p.Fill(Box({0, -0.36f}, {0.72f, 0.48f}, 0.08f), 0.92f);
    p.Fill(Box({0, 0.22f}, {0.86f, 0.17f}, 0.07f));
    p.Fill(Box({0, -0.22f}, {0.13f, 0.62f}, 0.02f), 0.62f);
    p.Fill(Arc({-0.24f, 0.56f}, 0.17f, 0.065f, -150, 150), 0.62f);
    p.Fill(Arc({0.24f, 0.56f}, 0.17f, 0.065f, 30, 330), 0.62f);
    p.Fill(Circle({0, 0.47f}, 0.1f), 0.62f);
}

void LockIcon(Painter& p) {
    // The bow's straight legs start where the arc ends and share its half width, so they join
    // without a step. It is filled before the body, which covers the lower ends; the keyhole is
    // erased last so that it cuts through the body.
    p.Fill(Union({Arc({0, 0.2f}, 0.4f, 0.1f, 0, 180), Segment({-0.4f, 0.2f}, {-0.4f, -0.05f}, 0.1f),
                  Segment({0.4f, 0.2f}, {0.4f, -0.05f}, 0.1f)}),
           0.85f);
    p.Fill(Box({0, -0.38f}, {0.66f, 0.5f}, 0.14f));
    p.Erase(Circle({0, -0.28f}, 0.13f));
    p.Erase(Box({0, -0.5f}, {0.055f, 0.17f}, 0.04f));
}

void StarIcon(Painter& p) {
    p.Fill(StarShape({0, -0.04f}, 0.9f, 0.4f, 0.06f));
}

void GearIcon(Painter& p) {
    std::vector<Sdf> parts = {Circle({0, 0}, 0.62f)};
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4;
        float c = std::cos(a), s = std::sin(a);
        // The tooth is 0.2 long to either side of a centre 0.74 out, so it spans 0.54 to 0.94 and
        // its root is buried in the disc of radius 0.62.
        Sdf tooth = Box({0, 0}, {0.16f, 0.2f}, 0.05f);
        parts.push_back([=](Vec2 q) {
            // Into the tooth's own frame: its centre 0.72 out along angle a.
            Vec2 local{q.x * s - q.y * c, q.x * c + q.y * s - 0.74f};
            return tooth(local);
        });
    }
    p.Fill([parts](Vec2 q) {
        float d = 1e9f;
        for (const Sdf& s : parts)
            d = std::min(d, s(q));
        return d;
    });
    p.Erase(Circle({0, 0}, 0.27f));
}

void PlayIcon(Painter& p) {
    p.Fill(Polygon({{-0.42f, -0.66f}, {0.72f, 0}, {-0.42f, 0.66f}}, 0.1f));
}

void VideoIcon(Painter& p) {
    p.Fill(Box({-0.17f, 0}, {0.56f, 0.44f}, 0.14f));
    p.Fill(Polygon({{0.32f, 0}, {0.86f, 0.4f}, {0.86f, -0.4f}}, 0.06f));
    p.Fill(Polygon({{-0.38f, -0.2f}, {0.04f, 0}, {-0.38f, 0.2f}}, 0.03f), 0.7f);
}

void CheckIcon(Painter& p) {
    p.Fill(Union({Segment({-0.62f, 0.05f}, {-0.2f, -0.42f}, 0.15f),
                  Segment({-0.2f, -0.42f}, {0.66f, 0.52f}, 0.15f)}));
}

void CrossIcon(Painter& p) {
    p.Fill(Union({Segment({-0.58f, -0.58f}, {0.58f, 0.58f}, 0.15f),
                  Segment({-0.58f, 0.58f}, {0.58f, -0.58f}, 0.15f)}));
}

// `dx` moves the whole speaker sideways; the muted icon uses it to gain room for the cross.
Sdf Speaker(float dx) {
    return Union({Box({-0.56f + dx, 0}, {0.18f, 0.26f}, 0.05f), Polygon({{-0.52f + dx, 0.26f},
                                                                         {-0.06f + dx, 0.64f},
                                                                         {-0.06f + dx, -0.64f},
                                                                         {-0.52f + dx, -0.26f}},
                                                                        0.04f)});
}

void SoundOnIcon(Painter& p) {
    p.Fill(Speaker(0));
    p.Fill(Arc({-0.06f, 0}, 0.36f, 0.075f, -48, 48));
    p.Fill(Arc({-0.06f, 0}, 0.68f, 0.075f, -52, 52));
}

void SoundOffIcon(Painter& p) {
    p.Fill(Speaker(-0.05f));
    p.Fill(Union({Segment({0.28f, -0.24f}, {0.74f, 0.24f}, 0.085f),
                  Segment({0.28f, 0.24f}, {0.74f, -0.24f}, 0.085f)}));
}

void VibrationIcon(Painter& p) {
    Sdf phone = Box({0, 0}, {0.32f, 0.62f}, 0.12f);
    // The absolute distance turns the solid phone into an outline 0.13 wide, centred on its edge.
    p.Fill([phone](Vec2 q) { return std::abs(phone(q)) - 0.065f; });
    p.Fill(Box({0, -0.44f}, {0.08f, 0.03f}, 0.03f));
    for (float side : {-1.0f, 1.0f}) {
        p.Fill(Segment({side * 0.55f, -0.3f}, {side * 0.55f, 0.3f}, 0.055f));
        p.Fill(Segment({side * 0.76f, -0.17f}, {side * 0.76f, 0.17f}, 0.055f));
    }
}

void HeartIcon(Painter& p) {
    p.Fill(HeartShape({0, -0.06f}, 1.45f));
}

void ArrowIcon(Painter& p) {
    p.Fill(Union({Segment({-0.7f, 0}, {0.2f, 0}, 0.15f),
                  Polygon({{0.08f, 0.52f}, {0.82f, 0}, {0.08f, -0.52f}}, 0.05f)}));
}

void HandIcon(Painter& p) {
    // A hand pointing up with its index finger, drawn dark a little wider first for a rim.
    const auto hand = [](float grow) {
        // `grow` widens each part by the same amount, and the palm's corner radius with it, so the
        // dark copy shows as an even rim. As a union, the rim follows the whole hand and draws no
        // lines between the fingers. The dark copy must be filled first.
        return Union({Segment({-0.12f, -0.05f}, {-0.12f, 0.78f}, 0.13f + grow),
                      Segment({0.1f, -0.05f}, {0.1f, 0.2f}, 0.12f + grow),
                      Segment({0.3f, -0.08f}, {0.3f, 0.14f}, 0.11f + grow),
                      Segment({0.48f, -0.12f}, {0.48f, 0.06f}, 0.1f + grow),
                      Segment({-0.26f, -0.42f}, {-0.42f, -0.05f}, 0.11f + grow),
                      Box({0.16f, -0.42f}, {0.45f + grow, 0.36f + grow}, 0.16f + grow)});
    };
    p.Fill(hand(0.07f), 0.25f);
    p.Fill(hand(0));
}

void SkipIcon(Painter& p) {
    p.Fill(Union({Polygon({{-0.82f, 0.52f}, {-0.16f, 0}, {-0.82f, -0.52f}}, 0.05f),
                  Polygon({{-0.16f, 0.52f}, {0.5f, 0}, {-0.16f, -0.52f}}, 0.05f),
                  Box({0.7f, 0}, {0.09f, 0.56f}, 0.05f)}));
}

// Colour-assist symbols: bold, solid shapes that stay legible a few pixels across and do not
// read as the interface's own icons. Each is white with a dark rim, so that it reads over any
// colour, light or dark, without a tint of its own.
Sdf FlowerShape() {
    // Each petal's centre is 0.36 from the middle and its radius is 0.44, so all four cover the
    // middle and leave no hole.
    return Union({Circle({0.36f, 0}, 0.44f), Circle({-0.36f, 0}, 0.44f), Circle({0, 0.36f}, 0.44f),
                  Circle({0, -0.36f}, 0.44f)});
}

Sdf DotShape() {
    return Circle({0, 0}, 0.55f);
}

Sdf StripeShape() {
    return Box({0, 0}, {0.86f, 0.26f}, 0.1f);
}

Sdf TriangleShape() {
    return Polygon({{-0.84f, -0.62f}, {0.84f, -0.62f}, {0, 0.8f}}, 0.08f);
}

Sdf SquareShape() {
    return Box({0, 0}, {0.66f, 0.66f}, 0.1f);
}

Sdf DiamondShape() {
    return Polygon({{0, -0.9f}, {0.68f, 0}, {0, 0.9f}, {-0.68f, 0}}, 0.06f);
}

Sdf PlusShape() {
    return Union({Box({0, 0}, {0.82f, 0.24f}, 0.06f), Box({0, 0}, {0.24f, 0.82f}, 0.06f)});
}

Sdf MoonShape() {
    const Sdf outer = Circle({0, 0}, 0.8f), bite = Circle({0.4f, 0.24f}, 0.6f);
    // The maximum with the negated distance subtracts the second circle from the first, leaving a
    // crescent.
    return [=](Vec2 q) { return std::max(outer(q), -bite(q)); };
}

Sdf HexagonShape() {
    std::vector<Vec2> corners;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * kPi / 3;
        corners.push_back({0.82f * std::cos(a), 0.82f * std::sin(a)});
    }
    return Polygon(std::move(corners), 0.04f);
}

Sdf DropShape() {
    // The triangle's base corners lie about 0.573 from the circle's centre, just within its radius
    // of 0.58, so the sides run into the round part without a ledge.
    return Union({Circle({0, -0.28f}, 0.58f),
                  Polygon({{-0.52f, -0.04f}, {0.52f, -0.04f}, {0, 0.92f}}, 0.02f)});
}

Sdf BoltShape() {
    return Polygon({{0.18f, 0.92f},
                    {-0.58f, -0.08f},
                    {-0.04f, -0.08f},
                    {-0.2f, -0.92f},
                    {0.58f, 0.12f},
                    {0.04f, 0.12f}},
                   0.03f);
}

Sdf StarSymbolShape() {
    return StarShape({0, -0.06f}, 0.96f, 0.46f, 0.05f);
}

Sdf HeartSymbolShape() {
    return HeartShape({0, -0.08f}, 1.0f);
}

// The settings switch of colour assist: three of its symbols together.
void ColourAssistIcon(Painter& p) {
    p.Fill(Circle({-0.45f, 0.42f}, 0.36f));
    p.Fill(Polygon({{0.1f, 0.1f}, {0.86f, 0.1f}, {0.48f, 0.8f}}, 0.04f));
    p.Fill(Box({0, -0.5f}, {0.34f, 0.34f}, 0.05f));
}

// A hue's symbol comes in three cuts, one for each shade of the hue: solid for the plain colour,
// hollow for the light one and split across the middle for the metallic one.
enum class SymbolCut { Solid, Hollow, Split };

Sdf Cut(const Sdf& shape, SymbolCut cut) {
    constexpr float kWall = 0.17f, kGap = 0.1f;
    switch (cut) {
        case SymbolCut::Hollow:
            return [shape](Vec2 q) {
                const float d = shape(q);
                // Keeps the points up to 2 * kWall = 0.34 deep and drops the deeper ones. At d =
                // -0.1 the result is max(-0.1, -0.24) = -0.1, inside; at d = -0.5 it is max(-0.5,
                // 0.16) = 0.16, outside.
                return std::max(d, -(d + 2 * kWall));
            };
        case SymbolCut::Split:
            // Removes the band within kGap of y = 0, 0.2 high in all, measured from the sprite's
            // centre line whatever the shape.
            return [shape](Vec2 q) { return std::max(shape(q), kGap - std::abs(q.y)); };
        case SymbolCut::Solid:
            break;
    }
    return shape;
}

// Shape and cut are template arguments so that each instantiation is a plain function, which fits
// the IconDraw pointers of the constexpr table.
template <Sdf (*Shape)(), SymbolCut CutOf = SymbolCut::Solid>
void Symbol(Painter& p) {
    // Shrunk so that the rim stays inside the sprite.
    constexpr float kScale = 0.84f, kRim = 0.11f;
    // The cut is made before scaling and rimming, so the rim also follows the cut's inner edges. A
    // split's half gap shrinks to 0.1 * 0.84 = 0.084, less than the 0.11 rim, so the gap shows as
    // a dark band and not as a transparent one.
    const Sdf shape = Cut(Shape(), CutOf);
    const Sdf fitted = [shape](Vec2 q) { return shape(q * (1 / kScale)) * kScale; };
    // Subtracting kRim moves the outline outwards by that much. The dark copy goes down first, and
    // the white shape then covers all but the rim.
    p.Fill([fitted](Vec2 q) { return fitted(q) - kRim; }, 0.12f);
    p.Fill(fitted);
}

struct NamedIcon {
    std::string_view name;
    IconDraw draw;
};

// Find compares these names, without the "Icon:" prefix, exactly; Names lists them in this order.
constexpr NamedIcon kIcons[] = {
    {"coin", CoinIcon},
    {"gift", GiftIcon},
    {"lock", LockIcon},
    {"star", StarIcon},
    {"gear", GearIcon},
    {"play", PlayIcon},
    {"video", VideoIcon},
    {"check", CheckIcon},
    {"cross", CrossIcon},
    {"soundOn", SoundOnIcon},
    {"soundOff", SoundOffIcon},
    {"vibration", VibrationIcon},
    {"heart", HeartIcon},
    {"arrow", ArrowIcon},
    {"skip", SkipIcon},
    {"hand", HandIcon},
    {"colourAssist", ColourAssistIcon},
    {"symbolFlower", Symbol<FlowerShape>},
    {"symbolFlowerHollow", Symbol<FlowerShape, SymbolCut::Hollow>},
    {"symbolFlowerSplit", Symbol<FlowerShape, SymbolCut::Split>},
    {"symbolDot", Symbol<DotShape>},
    {"symbolDotHollow", Symbol<DotShape, SymbolCut::Hollow>},
    {"symbolDotSplit", Symbol<DotShape, SymbolCut::Split>},
    {"symbolStripe", Symbol<StripeShape>},
    {"symbolStripeHollow", Symbol<StripeShape, SymbolCut::Hollow>},
    {"symbolStripeSplit", Symbol<StripeShape, SymbolCut::Split>},
    {"symbolTriangle", Symbol<TriangleShape>},
    {"symbolTriangleHollow", Symbol<TriangleShape, SymbolCut::Hollow>},
    {"symbolTriangleSplit", Symbol<TriangleShape, SymbolCut::Split>},
    {"symbolSquare", Symbol<SquareShape>},
    {"symbolSquareHollow", Symbol<SquareShape, SymbolCut::Hollow>},
    {"symbolSquareSplit", Symbol<SquareShape, SymbolCut::Split>},
    {"symbolDiamond", Symbol<DiamondShape>},
    {"symbolDiamondHollow", Symbol<DiamondShape, SymbolCut::Hollow>},
    {"symbolDiamondSplit", Symbol<DiamondShape, SymbolCut::Split>},
    {"symbolPlus", Symbol<PlusShape>},
    {"symbolPlusHollow", Symbol<PlusShape, SymbolCut::Hollow>},
    {"symbolPlusSplit", Symbol<PlusShape, SymbolCut::Split>},
    {"symbolMoon", Symbol<MoonShape>},
    {"symbolMoonHollow", Symbol<MoonShape, SymbolCut::Hollow>},
    {"symbolMoonSplit", Symbol<MoonShape, SymbolCut::Split>},
    {"symbolHexagon", Symbol<HexagonShape>},
    {"symbolHexagonHollow", Symbol<HexagonShape, SymbolCut::Hollow>},
    {"symbolHexagonSplit", Symbol<HexagonShape, SymbolCut::Split>},
    {"symbolDrop", Symbol<DropShape>},
    {"symbolDropHollow", Symbol<DropShape, SymbolCut::Hollow>},
    {"symbolDropSplit", Symbol<DropShape, SymbolCut::Split>},
    {"symbolBolt", Symbol<BoltShape>},
    {"symbolBoltHollow", Symbol<BoltShape, SymbolCut::Hollow>},
    {"symbolBoltSplit", Symbol<BoltShape, SymbolCut::Split>},
    {"symbolStar", Symbol<StarSymbolShape>},
    {"symbolStarHollow", Symbol<StarSymbolShape, SymbolCut::Hollow>},
    {"symbolStarSplit", Symbol<StarSymbolShape, SymbolCut::Split>},
    {"symbolHeart", Symbol<HeartSymbolShape>},
    {"symbolHeartHollow", Symbol<HeartSymbolShape, SymbolCut::Hollow>},
    {"symbolHeartSplit", Symbol<HeartSymbolShape, SymbolCut::Split>},
};

// Unlike an icon, which draws into a Painter of kIconSize given to it, a shape makes its own image
// and so chooses its size and border.
struct NamedShape {
    std::string_view name;
    SpriteImage (*draw)();
};

constexpr NamedShape kShapes[] = {
    {"Square", Square}, {"Circle", CircleSprite}, {"RoundedRect", RoundedRect}, {"Shadow", Shadow},
    {"Ring", Ring},     {"Glow", Glow},           {"Sunrays", Sunrays},
};

constexpr std::string_view kIconPrefix = "Icon:";

}  // namespace

// The cache owns each image through a unique_ptr, so a returned pointer stays valid while later
// sprites are added. An unknown name is not remembered and searches the tables again next time.
// Calls must not overlap between threads, since a first request writes to cache_.
const SpriteImage* RenderSprites::Find(std::string_view name, std::string* error) {
    if (auto it = cache_.find(name); it != cache_.end())
        return it->second.get();
    std::unique_ptr<SpriteImage> made;
    for (const NamedShape& shape : kShapes)
        if (shape.name == name)
            made = std::make_unique<SpriteImage>(shape.draw());
    if (name.starts_with(kIconPrefix)) {
        std::string_view icon = name.substr(kIconPrefix.size());
        for (const NamedIcon& entry : kIcons) {
            if (entry.name != icon)
                continue;
            Painter p(kIconSize);
            entry.draw(p);
            made = std::make_unique<SpriteImage>(p.Image(0));
        }
    }
    if (!made) {
        if (error)
            *error = "sprite '" + std::string(name) + "' is not one of the drawn sprites";
        return nullptr;
    }
    return cache_.emplace(std::string(name), std::move(made)).first->second.get();
}

// Reads the same tables as Find, so each name returned here can be passed to it unchanged.
std::vector<std::string> RenderSprites::Names() {
    std::vector<std::string> names;
    for (const NamedShape& shape : kShapes)
        names.emplace_back(shape.name);
    for (const NamedIcon& icon : kIcons)
        names.push_back(std::string(kIconPrefix) + std::string(icon.name));
    return names;
}

}  // namespace engine
