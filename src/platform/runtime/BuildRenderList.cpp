/*
 * Flattens a scene into a RenderList in two passes. The world pass walks the object tree for
 * meshes, sprites, badges and labels and stops at canvases; the canvas pass then takes the
 * canvases by sortingOrder and appends their images and texts. The camera is filled in before
 * either pass because badges are turned towards it. The list is cleared first, so nothing carries
 * over from the previous build.
 */
#include "platform/runtime/BuildRenderList.h"

#include <algorithm>
#include <cmath>

#include "platform/components/Badge.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// A badge's quad faces the camera: its local up axis (the sprite's face) points back at the
// camera and its local z runs up the screen.
void AddBadge(const Object& o, const Badge& b, RenderList& out) {
    const Transform& t = o.GetTransform();
    // Only the x scale counts, so a badge stays square on an unevenly scaled object, and a
    // mirrored object still gives a positive size.
    const float scale = std::abs(t.LossyScale().x);
    const Quat facing = out.camera.rotation * Quat::AngleAxis(-90, {1, 0, 0});
    const Quat& view = out.camera.rotation;
    // The shift runs along the camera's right and up axes, and the negated lift brings the badge
    // nearer to the camera.
    const Vec3 offset = view * Vec3{b.shift.x, b.shift.y, -b.lift};
    WorldSprite s;
    // The matrix has unit scale because the size below already includes the object's scale; using
    // it in both would apply it twice.
    s.model = Mat4::TRS(t.Position() + offset * scale, facing, Vec3::One());
    s.size = {b.size * scale, b.size * scale};
    s.sprite = b.sprite ? b.sprite->generator : "Circle";
    s.color = b.color;
    out.sprites.push_back(std::move(s));
}

void AddWorld(Object& o, RenderList& out) {
    // Returning here skips the children too, so an inactive object hides its whole subtree.
    if (!o.ActiveSelf())
        return;
    if (o.GetComponent<Canvas>() != nullptr)
        return;  // drawn in the canvas pass
    for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component& c = o.ComponentAt(i);
        // A disabled component is skipped on its own; the object's other components and its
        // children are still visited.
        if (!c.Enabled())
            continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(&c)) {
            // A renderer without a mesh draws nothing, whereas a sprite renderer or badge without
            // a sprite falls back to "Circle".
            if (!mr->mesh)
                continue;
            MeshInstance inst;
            inst.model = o.GetTransform().LocalToWorld();
            inst.color = mr->material.color;
            inst.emission = mr->material.emissionColor;
            inst.transparent = mr->material.transparent;
            inst.smoothness = mr->material.smoothness;
            inst.metallic = mr->material.metallic;
            inst.castShadows = mr->castShadows;
            out.AddMesh(mr->mesh->generator, inst);
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(&c)) {
            WorldSprite s;
            s.model = o.GetTransform().LocalToWorld();
            s.size = sr->size;
            s.sprite = sr->sprite ? sr->sprite->generator : "Circle";
            s.color = sr->color;
            out.sprites.push_back(std::move(s));
        } else if (auto* badge = dynamic_cast<Badge*>(&c)) {
            AddBadge(o, *badge, out);
        } else if (auto* wl = dynamic_cast<WorldLabel*>(&c)) {
            if (wl->text.empty())
                continue;
            WorldText t;
            t.position = o.GetTransform().Position();
            t.text = wl->text;
            t.color = wl->color;
            t.size = wl->size;
            t.outlineColor = {0, 0, 0, 0.45f};
            out.labels.push_back(std::move(t));
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        AddWorld(o.Child(i), out);
}

void AddCanvas(Object& o, RenderList& out, float alpha) {
    if (!o.ActiveSelf())
        return;
    auto* rt = o.GetComponent<RectTransform>();
    // An object without a RectTransform adds nothing itself, but its children are still walked.
    if (rt != nullptr) {
        Rect r = rt->WorldRect();
        Vec2 center = r.Center();
        // A mirrored element can have a negative width or height, so only the magnitude is passed
        // on.
        Vec2 size{std::abs(r.width), std::abs(r.height)};
        float rotation = o.GetTransform().LocalEulerAngles().z;
        auto* outline = o.GetComponent<Outline>();
        // The image is appended before the text of the same object, and the children follow both,
        // so parents come before children in the list.
        if (auto* img = o.GetComponent<Image>(); img != nullptr && img->Enabled()) {
            CanvasImage ci;
            ci.center = center;
            ci.size = size;
            ci.rotation = rotation;
            ci.sprite = img->sprite ? img->sprite->generator : "Square";
            ci.color = img->color;
            ci.color.a *= alpha;
            ci.fillMethod = img->fillMethod;
            ci.fillAmount = img->fillAmount;
            if (outline != nullptr && outline->Enabled()) {
                ci.outline = true;
                ci.outlineColor = outline->effectColor;
                ci.outlineDistance = {std::abs(outline->effectDistance.x),
                                      std::abs(outline->effectDistance.y)};
            }
            out.canvas.emplace_back(std::move(ci));
        }
        if (auto* txt = o.GetComponent<Text>();
            txt != nullptr && txt->Enabled() && !txt->text.empty()) {
            CanvasText ct;
            ct.text = txt->text;
            ct.center = center;
            ct.size = size;
            ct.rotation = rotation;
            // Text grows and shrinks with its element, as the rectangle it sits in does.
            const float textScale = std::abs(rt->WorldScale().y);
            ct.fontSize = txt->fontSize * textScale;
            // Nothing here sets the outline width beforehand, so this scales CanvasText's own
            // default along with the font size.
            ct.outlineWidth *= textScale;
            ct.color = txt->color;
            ct.color.a *= alpha;
            ct.alignment = txt->alignment;
            out.canvas.emplace_back(std::move(ct));
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        AddCanvas(o.Child(i), out, alpha);
}

}  // namespace

void BuildRenderList(Scene& scene, RenderList& out) {
    out.Clear();
    // Without a main camera, the list keeps the camera state that Clear left.
    if (Camera* cam = Camera::Main(scene)) {
        const Transform& t = cam->GetObject().GetTransform();
        out.camera.position = t.Position();
        out.camera.rotation = t.Rotation();
        out.camera.orthographic = cam->orthographic;
        out.camera.fieldOfView = cam->fieldOfView;
        out.camera.orthographicSize = cam->orthographicSize;
        out.camera.nearClip = cam->nearClip;
        out.camera.farClip = cam->farClip;
        out.camera.background = cam->backgroundColor;
    }
    Object& root = scene.Root();
    // The walk starts at the root's children; the root's own components are not drawn.
    for (size_t i = 0; i < root.ChildCount(); ++i)
        AddWorld(root.Child(i), out);

    std::vector<Canvas*> canvases;
    root.GetComponentsInChildren(canvases);
    // A stable sort keeps canvases of equal order as they were found: orders 5, 0, 5 become 0,
    // then the first 5, then the second.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Vec2 screen = ScreenOf(scene);
    for (Canvas* c : canvases) {
        // The list holds a single scale, so after the loop it is that of the last canvas in sorted
        // order.
        out.canvasScale = c->ScaleFactor(screen);
        Object& co = c->GetObject();
        for (size_t i = 0; i < co.ChildCount(); ++i)
            AddCanvas(co.Child(i), out, 1.0f);
    }
}

}  // namespace engine
