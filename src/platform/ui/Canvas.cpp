/*
 * Converts screen pixels to canvas units with one scale factor, worked out afresh from the scene's
 * screen size at each call, so a changed size needs no refresh.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/ui/Screen.h"

namespace engine {

void Canvas::Describe(FieldList<Canvas>& f) {
    f.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, Range{0, 1})
        .Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::ScaleFactor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    // Blending logarithms balances the axes: twice the reference width and half its height give 1
    // and -1, so at 0.5 the scale is 1.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(lw, lh, matchWidthOrHeight));
}

Rect Canvas::CanvasRect() const {
    Vec2 screen = ScreenOf(GetScene());
    float s = ScaleFactor(screen);
    return {0, 0, screen.x / s, screen.y / s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    float s = ScaleFactor(ScreenOf(GetScene()));
    return {screen.x / s, screen.y / s};
}

}  // namespace engine
