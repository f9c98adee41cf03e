#include "platform/ui/RectTransform.h"

#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"

namespace engine {

void RectTransform::Describe(FieldList<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::LocalRect(const Rect& parent) const {
    float ax0 = parent.x + parent.width * anchorMin.x;
    float ay0 = parent.y + parent.height * anchorMin.y;
    float ax1 = parent.x + parent.width * anchorMax.x;
    float ay1 = parent.y + parent.height * anchorMax.y;
    // Equal anchors span nothing, so sizeDelta is then the whole size. Anchors 0 and 1 in a parent
    // 100 wide with sizeDelta -20 give 80.
    float w = (ax1 - ax0) + sizeDelta.x;
    float h = (ay1 - ay0) + sizeDelta.y;
    // The pivot sits at the anchor reference point plus the anchored position.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

namespace {

/// An element's rectangle in its parent's unscaled space, and how that space maps onto the
/// canvas.
struct Laid {
    Rect rect;
    UiPlacement parent;
};

Laid Lay(const RectTransform& rt);

/// The space children of `o` are laid out in: its unscaled rectangle, and the map from it to
/// the canvas (its own scale about its pivot included).
Laid ChildSpace(const Object* o) {
    if (o == nullptr)
        return {};
    if (const auto* prt = o->GetComponent<RectTransform>()) {
        Laid own = Lay(*prt);
        Vec3 s = o->GetTransform().LocalScale();
        Vec2 pivot{own.rect.x + own.rect.width * prt->pivot.x,
                   own.rect.y + own.rect.height * prt->pivot.y};
        UiPlacement self{{s.x, s.y}, {pivot.x * (1 - s.x), pivot.y * (1 - s.y)}};
        UiPlacement map{{own.parent.scale.x * self.scale.x, own.parent.scale.y * self.scale.y},
                        own.parent.Apply(self.offset)};
        return {own.rect, map};
    }
    if (const auto* c = o->GetComponent<Canvas>())
        return {c->CanvasRect(), {}};
    return {};
}

Laid Lay(const RectTransform& rt) {
    Laid space = ChildSpace(rt.GetObject().Parent());
    return {rt.LocalRect(space.rect), space.parent};
}

}  // namespace

Vec2 RectTransform::Size() const {
    Rect r = Lay(*this).rect;
    return {r.width, r.height};
}

Rect RectTransform::WorldRect() const {
    Laid own = Lay(*this);
    Vec3 s = GetObject().GetTransform().LocalScale();
    const Rect& r = own.rect;
    float px = r.x + r.width * pivot.x;
    float py = r.y + r.height * pivot.y;
    Rect scaled{px - r.width * pivot.x * s.x, py - r.height * pivot.y * s.y, r.width * s.x,
                r.height * s.y};
    return own.parent.Apply(scaled);
}

Vec2 RectTransform::WorldScale() const {
    Laid own = Lay(*this);
    Vec3 s = GetObject().GetTransform().LocalScale();
    return {own.parent.scale.x * s.x, own.parent.scale.y * s.y};
}

}  // namespace engine
