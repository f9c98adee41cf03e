#pragma once

#include <memory>

#include "platform/assets/Material.h"
#include "platform/assets/Mesh.h"
#include "platform/assets/Sprite.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

/// Draws a mesh at its object's placement with a material instance of its own: the scene sets a
/// shared material, and changing `material` changes this renderer alone.
class MeshRenderer : public DescribedComponent<MeshRenderer> {
public:
    static constexpr std::string_view kClassName = "MeshRenderer";
    static void Describe(FieldList<MeshRenderer>& f);

    std::shared_ptr<const Mesh> mesh;
    /// The scene's material; copied into `material` when the renderer wakes or is given one.
    std::shared_ptr<const Material> sharedMaterial;
    /// This renderer's own material instance.
    Material material;
    /// Darkens what lies under it in the light (solid meshes only); off for parts whose shadow
    /// would read as a second object.
    bool castShadows = true;

    /// Takes a copy of `m` as this renderer's material.
    void SetMaterial(const std::shared_ptr<const Material>& m);

    void Awake() override;
    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

/// A flat picture in the world (tube sprites, beacons), facing up the y axis.
class SpriteRenderer : public DescribedComponent<SpriteRenderer> {
public:
    static constexpr std::string_view kClassName = "SpriteRenderer";
    static void Describe(FieldList<SpriteRenderer>& f);

    std::shared_ptr<const Sprite> sprite;
    Color color = Color::White();
    /// Size in world units at scale 1.
    Vec2 size{1, 1};

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

/// The view: a perspective or orthographic camera at its object's placement, and the colour
/// behind everything.
class Camera : public DescribedComponent<Camera> {
public:
    static constexpr std::string_view kClassName = "Camera";
    static void Describe(FieldList<Camera>& f);

    Color backgroundColor{0.48f, 0.71f, 0.92f, 1};
    bool orthographic = false;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5;
    float nearClip = 0.1f;
    float farClip = 200;

    /// The first active camera in the scene, or nullptr.
    static Camera* Main(Scene& scene);
    /// Screen position in pixels (bottom-left origin) of a world point.
    [[nodiscard]] Vec2 WorldToScreenPoint(Vec3 world) const;
    /// The world point on the horizontal plane y = `planeY` under a screen position.
    [[nodiscard]] Vec3 ScreenToPlane(Vec2 screen, float planeY) const;

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace engine
