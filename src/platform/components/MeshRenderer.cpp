/*
 * Describes the mesh, sprite and camera components and gives each mesh renderer its own material
 * copy. Camera conversions build a fresh RenderCamera on each call. Moving the object or changing
 * a lens field therefore needs no cache refresh.
 */
#include "platform/components/MeshRenderer.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderCamera.h"
#include "platform/ui/Screen.h"

namespace engine {

void MeshRenderer::Describe(FieldList<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::sharedMaterial)
        .Field("castShadows", &MeshRenderer::castShadows);
}

void MeshRenderer::Awake() {
    // Overwrites anything put in `material` before waking; with no shared material, those values
    // stay.
    if (sharedMaterial)
        material = *sharedMaterial;
}

void MeshRenderer::SetMaterial(const std::shared_ptr<const Material>& m) {
    sharedMaterial = m;
    // A null `m` clears the shared pointer but leaves the last copied values in `material`.
    if (m)
        material = *m;
}

void SpriteRenderer::Describe(FieldList<SpriteRenderer>& f) {
    f.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size);
}

void Camera::Describe(FieldList<Camera>& f) {
    f.Field("backgroundColor", &Camera::backgroundColor)
        .Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView, Range{1, 179})
        .Field("orthographicSize", &Camera::orthographicSize, Range{0.001, 1e6})
        .Field("nearClip", &Camera::nearClip, Range{0.0001, 1e6})
        .Field("farClip", &Camera::farClip, Range{0.001, 1e7});
}

Camera* Camera::Main(Scene& scene) {
    return scene.Root().GetComponentInChildren<Camera>();
}

namespace {
// The drawing's camera, so that pointer maths and pictures agree exactly.
RenderCamera ToRenderCamera(const Camera& cam) {
    RenderCamera rc;
    const Transform& t = cam.GetObject().GetTransform();
    rc.position = t.Position();
    rc.rotation = t.Rotation();
    rc.orthographic = cam.orthographic;
    rc.fieldOfView = cam.fieldOfView;
    rc.orthographicSize = cam.orthographicSize;
    rc.nearClip = cam.nearClip;
    rc.farClip = cam.farClip;
    return rc;
}
}  // namespace

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    // Without a projection the result is (0, 0), also the bottom-left corner.
    return ToRenderCamera(*this).WorldToScreen(world, ScreenOf(GetScene())).value_or(Vec2{});
}

Vec3 Camera::ScreenToPlane(Vec2 screenPos, float planeY) const {
    RenderCamera rc = ToRenderCamera(*this);
    // Without a hit this returns the camera's position, whose y need not equal `planeY`.
    return rc.ScreenToPlane(screenPos, ScreenOf(GetScene()), planeY).value_or(rc.position);
}

}  // namespace engine
