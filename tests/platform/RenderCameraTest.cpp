/*
 * Checks the camera's screen calculations against its matrices and against each other, in
 * perspective and orthographic views. World points go to pixels by two routes that must agree,
 * then back from pixels to a horizontal plane. Screen y grows upwards throughout, and a point or
 * plane the camera cannot see gives an empty optional.
 */
#include "platform/render/RenderCamera.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const Vec2 kScreen{1242, 2688};

// Where the GPU puts a world point: projection times view, then the viewport.
Vec2 ThroughMatrices(const RenderCamera& camera, Vec3 p) {
    // The matrix is stored by columns, so m[12], m[13] and m[15] hold the constant terms. Depth is
    // not needed and is left out.
    Mat4 m = camera.Projection(kScreen.x / kScreen.y) * camera.View();
    float x = m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12];
    float y = m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13];
    float w = m.m[3] * p.x + m.m[7] * p.y + m.m[11] * p.z + m.m[15];
    // Dividing by w gives -1 to 1, which is then mapped to pixels: 0 lands at half the screen and
    // 1 at its far edge. The point must lie in front of the camera.
    return {(x / w * 0.5f + 0.5f) * kScreen.x, (y / w * 0.5f + 0.5f) * kScreen.y};
}

// Turned about two axes and moved off the origin, so that swapped axes or a lost offset cannot
// cancel out.
RenderCamera Tilted(bool orthographic) {
    RenderCamera c;
    c.position = {1, 18, -5};
    c.rotation = Quat::Euler({75, 10, 0});
    c.orthographic = orthographic;
    c.orthographicSize = 9;
    c.fieldOfView = 50;
    return c;
}

TEST(RenderCamera, TheDefaultCameraLooksDownWithXRightAndZUp) {
    RenderCamera camera;
    Vec2 centre = *camera.WorldToScreen({0, 0, 0}, kScreen);
    EXPECT_NEAR(centre.x, kScreen.x / 2, 1e-3f);
    EXPECT_NEAR(centre.y, kScreen.y / 2, 1e-3f);
    EXPECT_GT(camera.WorldToScreen({1, 0, 0}, kScreen)->x, centre.x);
    EXPECT_GT(camera.WorldToScreen({0, 0, 1}, kScreen)->y, centre.y);
    EXPECT_NEAR(camera.Depth({0, 0, 0}), 20.0f, 1e-4f);
}

TEST(RenderCamera, MatricesAndScreenMathAgree) {
    for (bool ortho : {false, true}) {
        RenderCamera camera = Tilted(ortho);
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 1, 4}, Vec3{-4, -0.5f, -2}}) {
            Vec2 a = ThroughMatrices(camera, p), b = *camera.WorldToScreen(p, kScreen);
            EXPECT_NEAR(a.x, b.x, 0.05f) << ortho;
            EXPECT_NEAR(a.y, b.y, 0.05f) << ortho;
        }
    }
}

TEST(RenderCamera, ScreenToPlaneInvertsWorldToScreen) {
    for (bool ortho : {false, true}) {
        RenderCamera camera = Tilted(ortho);
        // The points all have y = 0.5, the height of the plane they are sent back to.
        for (Vec3 p : {Vec3{0, 0.5f, 0}, Vec3{3, 0.5f, 6}, Vec3{-4, 0.5f, -3}}) {
            Vec2 s = *camera.WorldToScreen(p, kScreen);
            std::optional<Vec3> back = camera.ScreenToPlane(s, kScreen, 0.5f);
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(Distance(*back, p), 0.0f, 1e-3f) << ortho;
        }
    }
}

TEST(RenderCamera, PointsBehindTheCameraAndPlanesOutOfViewHaveNoAnswer) {
    RenderCamera camera;
    // The default camera is 20 above the origin looking down, so a point at height 30 and a plane
    // at 25 are both behind it.
    EXPECT_FALSE(camera.WorldToScreen({0, 30, 0}, kScreen).has_value());
    EXPECT_FALSE(camera.ScreenToPlane({600, 1300}, kScreen, 25).has_value());
    camera.rotation = Quat::Euler({0, 0, 0});  // looking along +z, parallel to the ground
    EXPECT_FALSE(camera.ScreenToPlane({621, 1344}, kScreen, 0).has_value());
}

TEST(RenderCamera, PixelsPerUnitMatchesTheProjectedSpan) {
    for (bool ortho : {false, true}) {
        RenderCamera camera;
        camera.orthographic = ortho;
        // The unit step runs along z, across the line of sight, so both points have the same depth
        // and the pixel span is the scale itself.
        Vec2 a = *camera.WorldToScreen({0, 0, 0}, kScreen),
             b = *camera.WorldToScreen({0, 0, 1}, kScreen);
        EXPECT_NEAR(camera.PixelsPerUnit({0, 0, 0}, kScreen), b.y - a.y, 0.01f) << ortho;
    }
}

}  // namespace
}  // namespace engine
