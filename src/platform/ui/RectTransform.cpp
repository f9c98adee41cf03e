/*
 * Places an element by recursing up the parent chain. WorldRect takes the parent's rectangle from
 * its RectTransform, else from its Canvas, lets LocalRect place this element in it, then applies
 * the element's own scale. Nothing is cached, so each call walks up again.
 */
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

Vec2 RectTransform::Size() const {
    // With neither component on the parent this stays zero-sized, and the size is just sizeDelta.
    Rect parent{};
    Object* p = GetObject().Parent();
    RectTransform* prt = p ? p->GetComponent<RectTransform>() : nullptr;
    if (prt) {
        parent = prt->WorldRect();
    } else if (Canvas* c = p ? p->GetComponent<Canvas>() : nullptr) {
        parent = c->CanvasRect();
    }
    Rect r = LocalRect(parent);
    return {r.width, r.height};
}

Rect RectTransform::WorldRect() const {
    Object* p = GetObject().Parent();
    Rect parent{};
    if (p != nullptr) {
        if (auto* prt = p->GetComponent<RectTransform>()) {
            parent = prt->WorldRect();
        } else if (auto* c = p->GetComponent<Canvas>()) {
            parent = c->CanvasRect();
        }
    }
    Rect r = LocalRect(parent);
    Vec3 s = GetObject().GetTransform().LocalScale();
    // The pivot stays put while the edges move: x 10, width 100, pivot 0.5 and scale 2 keep it at
    // 60 and give x -40, width 200.
    float pxAbs = r.x + r.width * pivot.x;
    float pyAbs = r.y + r.height * pivot.y;
    return {pxAbs - r.width * pivot.x * s.x, pyAbs - r.height * pivot.y * s.y, r.width * s.x,
            r.height * s.y};
}

}  // namespace engine
