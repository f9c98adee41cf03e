#pragma once

#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

/// A rectangle in canvas units (origin bottom-left, y up).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    [[nodiscard]] Vec2 Center() const { return {x + width / 2, y + height / 2}; }
};

/// How an element's own space maps onto the canvas: a scale per axis, then a shift.
struct UiPlacement {
    Vec2 scale{1, 1};
    Vec2 offset{};
    [[nodiscard]] Vec2 Apply(Vec2 p) const {
        return {p.x * scale.x + offset.x, p.y * scale.y + offset.y};
    }
    [[nodiscard]] Rect Apply(const Rect& r) const {
        Vec2 lo = Apply(Vec2{r.x, r.y});
        return {lo.x, lo.y, r.width * scale.x, r.height * scale.y};
    }
};

/// Placement of an interface element inside its parent's rectangle: anchors (fractions of the
/// parent), pivot (fraction of its own size), anchored position (pivot offset from the anchor
/// point) and size delta (size beyond the anchors' span), all in the parent's unscaled space.
/// The object's local scale scales the element and everything under it about its pivot, on top
/// of its parents' scales.
class RectTransform : public DescribedComponent<RectTransform> {
public:
    static constexpr std::string_view kClassName = "RectTransform";
    static void Describe(FieldList<RectTransform>& f);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    /// The rectangle in canvas units, its own and its parents' scales applied.
    [[nodiscard]] Rect WorldRect() const;
    /// The rectangle in the parent's unscaled space.
    [[nodiscard]] Rect LocalRect(const Rect& parent) const;
    /// Width and height before any scale.
    [[nodiscard]] Vec2 Size() const;
    /// Product of its own and its parents' scales: how large one unit of this element is drawn.
    [[nodiscard]] Vec2 WorldScale() const;

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace engine
