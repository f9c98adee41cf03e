/*
 * Finds what lies under a screen point and turns a press and release on the same button into a
 * click. Walk tests one canvas's objects, and HitAll runs it over the canvases and keeps the top
 * result, which both public queries read. Update holds the pressed button in a handle between
 * frames.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Walks canvases in draw order and remembers the last (top-most) hit.
struct Hit {
    Button* button = nullptr;
    // Set with a null button when something other than a usable button covers the point.
    bool blocked = false;
    int order = 0;
};

// Later hits overwrite earlier ones, so children win over their parent and later siblings over
// earlier ones. An inactive object hides its whole subtree.
void Walk(Object& o, Vec2 canvasPoint, Hit& hit, bool buttonsOnly) {
    if (!o.ActiveSelf())
        return;
    if (auto* rt = o.GetComponent<RectTransform>()) {
        auto* b = o.GetComponent<Button>();
        auto* img = o.GetComponent<Image>();
        bool target = (b && b->Enabled()) || (img && img->Enabled() && img->raycastTarget);
        if (target && rt->WorldRect().Contains(canvasPoint)) {
            // An image or a non-interactable button clears the button found beneath it, so the tap
            // does not pass through.
            hit.button = (b && b->Enabled() && b->interactable) ? b : nullptr;
            hit.blocked = true;
            if (buttonsOnly && b == nullptr)
                hit.button = nullptr;
        }
    }
    for (size_t i = 0; i < o.ChildCount(); ++i)
        Walk(o.Child(i), canvasPoint, hit, buttonsOnly);
}

Hit HitAll(Scene& scene, Vec2 screen) {
    std::vector<Canvas*> canvases;
    scene.Root().GetComponentsInChildren(canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Hit hit;
    for (Canvas* c : canvases) {
        Hit h;
        // Each canvas has its own scale, so the point is converted for each.
        Walk(c->GetObject(), c->ScreenToCanvas(screen), h, false);
        if (h.blocked)
            hit = h;
    }
    return hit;
}
}  // namespace

Button* UiInput::HitTest(Scene& scene, Vec2 screenPosition) {
    return HitAll(scene, screenPosition).button;
}

bool UiInput::IsOverInterface(Scene& scene, Vec2 screenPosition) {
    return HitAll(scene, screenPosition).blocked;
}

void UiInput::Update(Scene& scene) {
    const Input& in = scene.input;
    if (in.GetMouseButtonDown())
        pressed_ = HitTest(scene, in.MousePosition());
    if (in.GetMouseButtonUp()) {
        Button* b = pressed_.Get();
        // Cleared before the checks, so a release uses up the press whether or not it clicks.
        pressed_.Reset();
        if (b != nullptr && b->IsActiveAndEnabled() && b->interactable &&
            HitTest(scene, in.MousePosition()) == b) {
            b->Click();
        }
    }
}

}  // namespace engine
