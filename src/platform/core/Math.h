#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

/// Degrees to radians.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
/// Radians to degrees.
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

/// A 2D vector: pixels or canvas units for the interface.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
};

/// A 3D vector in world units; left-handed, y up.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vec3&) const = default;
    [[nodiscard]] constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    [[nodiscard]] constexpr Vec3 Cross(Vec3 o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    [[nodiscard]] constexpr Vec3 Scale(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    [[nodiscard]] float Length() const { return std::sqrt(Dot(*this)); }
    [[nodiscard]] constexpr float SqrLength() const { return Dot(*this); }
    [[nodiscard]] Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
};

inline float Distance(Vec3 a, Vec3 b) {
    return (a - b).Length();
}
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

/// A rotation as a unit quaternion (x, y, z vector part, w scalar part).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }

    /// The rotation of `degrees` about `axis` (need not be unit length).
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        float h = degrees * kDegToRad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }

    /// Euler angles in degrees, applied z first, then x, then y (the engine's convention).
    static Quat Euler(Vec3 degrees) {
        return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) *
               AngleAxis(degrees.z, {0, 0, 1});
    }

    /// Euler angles in degrees, each in [0, 360), inverse of `Euler`.
    [[nodiscard]] Vec3 EulerAngles() const {
        // Rotation matrix elements needed for the z-x-y decomposition.
        float m12 = 2 * (y * z - w * x);  // row 1, col 2
        float sx = std::clamp(-m12, -1.0f, 1.0f);
        float ax = std::asin(sx);
        float ay = 0, az = 0;
        if (std::abs(sx) < 0.9999f) {
            float m02 = 2 * (x * z + w * y);
            float m22 = 1 - 2 * (x * x + y * y);
            float m10 = 2 * (x * y + w * z);
            float m11 = 1 - 2 * (x * x + z * z);
            ay = std::atan2(m02, m22);
            az = std::atan2(m10, m11);
        } else {
            float m01 = 2 * (x * y - w * z);
            float m00 = 1 - 2 * (y * y + z * z);
            ay = std::atan2(-m01 * sx, m00);  // z folded into y at the poles
            az = 0;
        }
        auto wrap = [](float r) {
            float d = std::fmod(r * kRadToDeg, 360.0f);
            if (d < 0)
                d += 360.0f;
            if (d >= 359.9999f)
                d = 0;
            return d;
        };
        return {wrap(ax), wrap(ay), wrap(az)};
    }

    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 q{x, y, z};
        Vec3 t = q.Cross(v) * 2.0f;
        return v + t * w + q.Cross(t);
    }
    [[nodiscard]] constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    [[nodiscard]] Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    [[nodiscard]] constexpr float Dot(Quat o) const {
        return x * o.x + y * o.y + z * o.z + w * o.w;
    }
    constexpr bool operator==(const Quat&) const = default;
};

/// Angle in degrees between two rotations (atan2 form: exact near zero, unlike acos).
inline float Angle(Quat a, Quat b) {
    Quat d = a.Inverse() * b;
    float v = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return 2.0f * std::atan2(v, std::abs(d.w)) * kRadToDeg;
}

/// Spherical interpolation between two rotations.
Quat Slerp(Quat a, Quat b, float t);

/// A colour: red, green, blue and alpha, each 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

/// A column-major 4x4 matrix (m[column * 4 + row]), as OpenGL takes it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    /// Translation, then rotation, then scale applied to a point (T * R * S).
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    Mat4 operator*(const Mat4& o) const;
    [[nodiscard]] Vec3 MultiplyPoint(Vec3 p) const;
};

}  // namespace engine
