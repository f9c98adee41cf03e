#include "platform/components/MeshRenderer.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Screen.h"

namespace engine {

void MeshRenderer::Describe(FieldList<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::sharedMaterial);
}

void MeshRenderer::Awake() {
    if (sharedMaterial)
        material = *sharedMaterial;
}

void MeshRenderer::SetMaterial(const std::shared_ptr<const Material>& m) {
    sharedMaterial = m;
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
// The camera looks along its local +z; screen x is its local +x, screen y its local +y.
struct View {
    Vec3 origin, right, up, forward;
    float halfH, halfW;  // extent of the view at distance 1 (perspective) or absolute (ortho)
};

View MakeView(const Camera& cam) {
    const Transform& t = cam.GetObject().GetTransform();
    Quat r = t.Rotation();
    Vec2 screen = ScreenOf(cam.GetScene());
    float aspect = screen.y > 0 ? screen.x / screen.y : 1;
    float halfH =
        cam.orthographic ? cam.orthographicSize : std::tan(cam.fieldOfView * 0.5f * kDegToRad);
    return {t.Position(), r * Vec3{1, 0, 0}, r * Vec3{0, 1, 0}, r * Vec3{0, 0, 1},
            halfH,        halfH * aspect};
}
}  // namespace

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    View v = MakeView(*this);
    Vec2 screen = ScreenOf(GetScene());
    Vec3 d = world - v.origin;
    float z = d.Dot(v.forward);
    float x = d.Dot(v.right), y = d.Dot(v.up);
    if (!orthographic) {
        if (z <= 1e-6f)
            z = 1e-6f;
        x /= z;
        y /= z;
    }
    float nx = x / v.halfW, ny = y / v.halfH;  // -1..1
    return {(nx * 0.5f + 0.5f) * screen.x, (ny * 0.5f + 0.5f) * screen.y};
}

Vec3 Camera::ScreenToPlane(Vec2 screenPos, float planeY) const {
    View v = MakeView(*this);
    Vec2 screen = ScreenOf(GetScene());
    float nx = screen.x > 0 ? screenPos.x / screen.x * 2 - 1 : 0;
    float ny = screen.y > 0 ? screenPos.y / screen.y * 2 - 1 : 0;
    Vec3 origin = v.origin, dir = v.forward;
    if (orthographic) {
        origin = origin + v.right * (nx * v.halfW) + v.up * (ny * v.halfH);
    } else {
        dir = (v.forward + v.right * (nx * v.halfW) + v.up * (ny * v.halfH)).Normalized();
    }
    if (std::abs(dir.y) < 1e-6f)
        return origin;
    float t = (planeY - origin.y) / dir.y;
    return origin + dir * t;
}

}  // namespace engine
