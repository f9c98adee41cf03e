#pragma once

#include <optional>

#include "platform/core/Math.h"

namespace engine {

/// The view a frame is drawn from. The camera looks along its local +z with local +y up, so the
/// default rotation (90 degrees about x) looks straight down with +z up the screen.
struct RenderCamera {
    /// World position, world units.
    Vec3 position{0, 20, 0};
    /// World rotation.
    Quat rotation = Quat::Euler({90, 0, 0});
    /// Parallel projection instead of perspective.
    bool orthographic = false;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    /// Nearest drawn distance, world units.
    float nearClip = 0.1f;
    /// Farthest drawn distance, world units.
    float farClip = 200;
    /// Colour behind everything.
    Color background{0.48f, 0.71f, 0.92f, 1};

    /// World to view space (x right, y up, z forward), column-major.
    [[nodiscard]] Mat4 View() const;
    /// View to clip space as OpenGL takes it, for a viewport of width / height `aspect`.
    [[nodiscard]] Mat4 Projection(float aspect) const;
    /// Distance of a world point in front of the camera along its view axis, world units.
    [[nodiscard]] float Depth(Vec3 world) const;
    /// Screen position in pixels from the bottom-left corner of a world point; nullopt behind the
    /// camera.
    [[nodiscard]] std::optional<Vec2> WorldToScreen(Vec3 world, Vec2 screenSize) const;
    /// The world point on the plane y = `planeY` under a screen position in pixels from the
    /// bottom-left corner; nullopt when the view ray misses the plane.
    [[nodiscard]] std::optional<Vec3> ScreenToPlane(Vec2 screen, Vec2 screenSize,
                                                    float planeY) const;
    /// Screen pixels covered by one world unit at a world point, across the view.
    [[nodiscard]] float PixelsPerUnit(Vec3 world, Vec2 screenSize) const;
};

}  // namespace engine
