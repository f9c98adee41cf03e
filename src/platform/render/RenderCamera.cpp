/*
 * Maps points between world space, OpenGL clip space and screen pixels. The point conversions work
 * out the projection scales themselves instead of using the matrices, so a change to Projection
 * must be matched in WorldToScreen, ScreenToPlane and PixelsPerUnit or drawn and computed
 * positions drift apart.
 */
#include "platform/render/RenderCamera.h"

#include <cmath>

namespace engine {

namespace {

struct Axes {
    Vec3 right, up, forward;
};

Axes AxesOf(Quat r) {
    return {r * Vec3{1, 0, 0}, r * Vec3{0, 1, 0}, r * Vec3{0, 0, 1}};
}

// Cotangent of half the angle: 90 degrees gives 1, 60 about 1.73. The clamp avoids a zero tangent
// and its pole.
float FocalScale(float fieldOfView) {
    return 1.0f / std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * kDegToRad * 0.5f);
}

}  // namespace

Mat4 RenderCamera::View() const {
    Axes a = AxesOf(rotation);
    Mat4 v;
    const Vec3 rows[3] = {a.right, a.up, a.forward};
    for (int r = 0; r < 3; ++r) {
        v.m[0 * 4 + r] = rows[r].x;
        v.m[1 * 4 + r] = rows[r].y;
        v.m[2 * 4 + r] = rows[r].z;
        // Projecting the position on each axis and negating it sends the camera's own position to
        // the view origin.
        v.m[3 * 4 + r] = -rows[r].Dot(position);
    }
    return v;
}

Mat4 RenderCamera::Projection(float aspect) const {
    Mat4 p;
    float n = nearClip, f = std::max(farClip, nearClip + 1e-3f);
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-4f);
        p.m[0] = 1.0f / (h * aspect);
        p.m[5] = 1.0f / h;
        p.m[10] = 2.0f / (f - n);
        p.m[14] = -(f + n) / (f - n);
        return p;
    }
    float s = FocalScale(fieldOfView);
    p.m[0] = s / aspect;
    p.m[5] = s;
    p.m[10] = (f + n) / (f - n);
    // Clip w becomes view z, so the divide by w shrinks distant points; depth n lands on -1 and f
    // on 1.
    p.m[11] = 1;
    p.m[14] = -2 * f * n / (f - n);
    p.m[15] = 0;
    return p;
}

float RenderCamera::Depth(Vec3 world) const {
    return (world - position).Dot(rotation * Vec3{0, 0, 1});
}

std::optional<Vec2> RenderCamera::WorldToScreen(Vec3 world, Vec2 screenSize) const {
    Axes a = AxesOf(rotation);
    Vec3 d = world - position;
    float z = d.Dot(a.forward);
    float aspect = screenSize.x / screenSize.y;
    float x = d.Dot(a.right), y = d.Dot(a.up);
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-4f);
        x /= h * aspect;
        y /= h;
    } else {
        if (z <= 1e-6f)
            return std::nullopt;
        float s = FocalScale(fieldOfView);
        x = x * s / (aspect * z);
        y = y * s / z;
    }
    return Vec2{(x * 0.5f + 0.5f) * screenSize.x, (y * 0.5f + 0.5f) * screenSize.y};
}

std::optional<Vec3> RenderCamera::ScreenToPlane(Vec2 screen, Vec2 screenSize, float planeY) const {
    Axes a = AxesOf(rotation);
    float aspect = screenSize.x / screenSize.y;
    float nx = screen.x / screenSize.x * 2 - 1, ny = screen.y / screenSize.y * 2 - 1;
    Vec3 origin = position, dir = a.forward;
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-4f);
        origin += a.right * (nx * h * aspect) + a.up * (ny * h);
    } else {
        float s = FocalScale(fieldOfView);
        // Reverses WorldToScreen's scaling at depth 1.
        dir = (a.forward + a.right * (nx * aspect / s) + a.up * (ny / s)).Normalized();
    }
    if (std::abs(dir.y) < 1e-6f)
        return std::nullopt;
    float t = (planeY - origin.y) / dir.y;
    // A negative t puts the plane behind the ray's start. From y = 20 straight down to planeY 0, t
    // is 20.
    if (t < 0)
        return std::nullopt;
    return origin + dir * t;
}

float RenderCamera::PixelsPerUnit(Vec3 world, Vec2 screenSize) const {
    if (orthographic)
        return screenSize.y / (2 * std::max(orthographicSize, 1e-4f));
    // The floor keeps the result finite for points at or behind the camera.
    float z = std::max(Depth(world), 1e-4f);
    return screenSize.y * FocalScale(fieldOfView) / (2 * z);
}

}  // namespace engine
