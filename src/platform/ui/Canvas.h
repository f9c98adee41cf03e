#pragma once

#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace engine {

/// The interface root: a reference resolution (1242 x 2688) scaled to the screen, blending
/// between matching the width (0) and the height (1).
class Canvas : public DescribedComponent<Canvas> {
public:
    static constexpr std::string_view kClassName = "Canvas";
    static void Describe(FieldList<Canvas>& f);

    Vec2 referenceResolution{1242, 2688};
    float matchWidthOrHeight = 0.5f;
    /// Draw order among canvases; higher draws on top.
    int sortingOrder = 0;

    /// Screen pixels per canvas unit for the given screen size.
    [[nodiscard]] float ScaleFactor(Vec2 screen) const;
    /// The canvas rectangle in canvas units for the current screen.
    [[nodiscard]] Rect CanvasRect() const;
    /// Converts a screen position in pixels to canvas units.
    [[nodiscard]] Vec2 ScreenToCanvas(Vec2 screen) const;

    [[nodiscard]] bool WantsUpdate() const override { return false; }
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }
};

}  // namespace engine
