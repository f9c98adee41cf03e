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

/// Placement of an interface element inside its parent's rectangle: anchors (fractions of the
/// parent), pivot (fraction of its own size), anchored position (pivot offset from the anchor
/// point, canvas units) and size delta (size beyond the anchors' span). The object's local
/// scale scales the rectangle about the pivot.
class RectTransform : public DescribedComponent<RectTransform> {
public:
    static constexpr std::string_view kClassName = "RectTransform";
    static void Describe(FieldList<RectTransform>& f);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    /// The rectangle in canvas units, scale applied.
    [[nodiscard]] Rect WorldRect() const;
    /// The rectangle in the parent's space before this element's scale.
    [[nodiscard]] Rect LocalRect(const Rect& parent) const;
    /// Width and height before scale.
    [[nodiscard]] Vec2 Size() const;

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace engine
