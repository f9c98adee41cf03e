#pragma once

#include <concepts>

#include "platform/core/Math.h"

namespace engine {

/// The value types a tween can animate.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Color> || std::same_as<T, Quat>;

/// The value types a punch can shake.
template <class T>
concept PunchValue = std::same_as<T, Vec2> || std::same_as<T, Vec3>;

/// Straight interpolation from a to b; t may leave 0..1 for overshooting eases.
inline float Interpolate(float a, float b, float t) {
    return Lerp(a, b, t);
}
inline Vec2 Interpolate(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Interpolate(Vec3 a, Vec3 b, float t) {
    return Lerp(a, b, t);
}
inline Color Interpolate(Color a, Color b, float t) {
    return Lerp(a, b, t);
}
/// Rotations take the shorter arc.
inline Quat Interpolate(Quat a, Quat b, float t) {
    return Slerp(a, b, t);
}

}  // namespace engine
