#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/RenderCamera.h"

namespace engine {

/// Size of the interface canvas the layout is authored for, canvas units.
inline constexpr Vec2 kCanvasReferenceSize{1242, 2688};

/// The sun: one directional light with soft sky and ground fill.
struct RenderLight {
    /// The way the light travels, world space (need not be unit length).
    Vec3 direction{0.35f, -1.0f, -0.45f};
    /// Colour of the direct light.
    Color color{1.0f, 0.97f, 0.92f, 1};
    /// Strength of the direct light.
    float intensity = 0.9f;
    /// Fill light from above.
    Color skyColor{0.80f, 0.86f, 0.96f, 1};
    /// Fill light from below.
    Color groundColor{0.58f, 0.54f, 0.52f, 1};
    /// Strength of the fill light.
    float ambientIntensity = 0.55f;
    /// Solid meshes cast soft shadows.
    bool shadows = true;
    /// How dark a full shadow is, 0 (none) to 1 (no direct light at all).
    float shadowStrength = 0.75f;
};

/// One drawn copy of a mesh and its material instance.
struct MeshInstance {
    /// Model to world matrix.
    Mat4 model;
    /// Main colour; the mesh's tinted vertices take it. Alpha below 1 draws it see-through.
    Color color = Color::White();
    /// Emission colour, added to the lit colour; black for none.
    Color emission = Color::Black();
    /// Drawn with the see-through meshes (after the solid ones, farthest first) even at alpha 1.
    bool transparent = false;
    /// 0 matte to 1 shiny.
    float smoothness = 0.5f;
    /// 0 dielectric to 1 metal.
    float metallic = 0;
    /// Darkens what lies under it in the light (solid meshes only).
    bool castShadows = true;

    [[nodiscard]] bool SeeThrough() const { return transparent || color.a < 0.999f; }
};

/// Every instance of one mesh this frame, drawn together.
struct MeshBatch {
    /// Mesh name as the mesh library reads it, such as "Sphere" or "Gem:facets=8".
    std::string mesh;
    std::vector<MeshInstance> instances;
};

/// A flat picture in the world, lying in its model's xz plane and facing +y; drawn unlit and
/// blended with the see-through meshes.
struct WorldSprite {
    /// Model to world matrix.
    Mat4 model;
    /// Extent along local x and z at scale 1, world units.
    Vec2 size{1, 1};
    /// Sprite name, such as "Circle" or "Icon:star".
    std::string sprite = "Circle";
    /// Tint; alpha fades it.
    Color color = Color::White();
};

/// Text floating at a point of the world, drawn upright on the screen over the meshes.
struct WorldText {
    /// Anchor of the text's centre, world units.
    Vec3 position{};
    /// UTF-8 text; '\n' breaks lines.
    std::string text;
    /// Text colour.
    Color color = Color::White();
    /// Font size in world units at the anchor's depth.
    float size = 0.5f;
    /// Bold or regular face.
    bool bold = true;
    /// Border round each letter; alpha 0 for none.
    Color outlineColor = Color::Clear();
    /// Width of the border as a fraction of the font size.
    float outlineWidth = 0.08f;
};

/// How an image's fill amount cuts it.
enum class FillMethod {
    /// From the left edge (origin 0) or the right (origin 1).
    Horizontal,
    /// From the bottom edge (origin 0) or the top (origin 1).
    Vertical,
    /// A sweep about the centre starting at the bottom (origin 0), right (1), top (2) or left (3).
    Radial360,
};

/// A picture on the interface canvas. Canvas units: origin at the bottom-left, y up.
struct CanvasImage {
    /// Centre of the rectangle, canvas units.
    Vec2 center{};
    /// Width and height of the rectangle, canvas units (any scale already applied).
    Vec2 size{100, 100};
    /// Turn about the centre in degrees, counter-clockwise.
    float rotation = 0;
    /// Sprite name, such as "RoundedRect" or "Icon:gift".
    std::string sprite = "Square";
    /// Tint; alpha fades it.
    Color color = Color::White();
    /// How `fillAmount` cuts the image.
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Shown share of the image, 0 to 1.
    float fillAmount = 1;
    /// Where the fill starts (see `FillMethod`).
    int fillOrigin = 0;
    /// The radial fill sweeps clockwise.
    bool fillClockwise = true;
    /// Canvas units per sprite pixel in the fixed border of a sliced sprite (its corners).
    float sliceScale = 1;
    /// Keep the sprite's own proportions inside the rectangle.
    bool preserveAspect = false;
    /// Border drawn behind the image as four copies shifted by `outlineDistance`.
    bool outline = false;
    /// Colour of the border copies; their alpha is also scaled by the image's.
    Color outlineColor{0, 0, 0, 0.5f};
    /// Shift of the border copies, canvas units (x and y, applied in both directions).
    Vec2 outlineDistance{1, 1};
    /// Copy drawn behind the image shifted by `shadowOffset`; alpha 0 for none.
    Color shadowColor = Color::Clear();
    /// Shift of the shadow copy, canvas units.
    Vec2 shadowOffset{0, -8};
};

/// Where text sits in its rectangle.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// Text on the interface canvas. Canvas units: origin at the bottom-left, y up.
struct CanvasText {
    /// UTF-8 text; '\n' breaks lines.
    std::string text;
    /// Centre of the rectangle, canvas units.
    Vec2 center{};
    /// Width and height of the rectangle, canvas units.
    Vec2 size{600, 120};
    /// Turn about the centre in degrees, counter-clockwise.
    float rotation = 0;
    /// Font size (the em), canvas units.
    float fontSize = 60;
    /// Text colour.
    Color color = Color::White();
    /// Where the lines sit in the rectangle.
    TextAlignment alignment = TextAlignment::MiddleCenter;
    /// Bold or regular face.
    bool bold = true;
    /// Break lines at spaces to stay inside the rectangle's width.
    bool wrap = true;
    /// Line advance as a multiple of the font's own.
    float lineSpacing = 1;
    /// Border round each letter; alpha 0 for none.
    Color outlineColor = Color::Clear();
    /// Width of the border, canvas units.
    float outlineWidth = 4;
    /// Copy drawn behind the text shifted by `shadowOffset`; alpha 0 for none.
    Color shadowColor = Color::Clear();
    /// Shift of the shadow copy, canvas units.
    Vec2 shadowOffset{0, -6};
};

/// One element of the canvas; later elements draw over earlier ones.
using CanvasItem = std::variant<CanvasImage, CanvasText>;

/// Everything one frame draws, filled by the scene and read by the renderer. Plain data: it
/// holds no handles, so it can be built, kept and compared without a display.
struct RenderList {
    /// The view the world is drawn from, with the background colour.
    RenderCamera camera;
    /// The sun and the fill light.
    RenderLight light;
    /// Meshes grouped by name; a batch may be empty.
    std::vector<MeshBatch> meshes;
    /// Flat pictures in the world, blended with the see-through meshes.
    std::vector<WorldSprite> sprites;
    /// Text over the world, drawn after the meshes and before the canvas.
    std::vector<WorldText> labels;
    /// Interface elements in drawing order, over everything else.
    std::vector<CanvasItem> canvas;
    /// Screen pixels per canvas unit; 0 fits the reference canvas inside the screen.
    float canvasScale = 0;

    /// Adds an instance to the batch of `mesh`, starting the batch if needed.
    void AddMesh(std::string_view mesh, const MeshInstance& instance);
    /// Empties every list and keeps the batches' storage for the next frame.
    void Clear();
    /// Instances over all batches.
    [[nodiscard]] std::size_t MeshInstanceCount() const;
    /// Screen pixels per canvas unit for a screen of `screenSize` pixels.
    [[nodiscard]] float CanvasScaleFor(Vec2 screenSize) const;
};

/// Screen pixels per canvas unit when the reference canvas is matched to the screen's width
/// (`match` 0), height (1) or a blend between them, as interface scalers do.
[[nodiscard]] float CanvasScaleMatching(Vec2 screenSize, float match);

}  // namespace engine
