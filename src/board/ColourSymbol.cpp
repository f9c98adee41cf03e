/*
 * Works with a single badge component per object, made the first time a symbol is due and
 * afterwards switched on or off, not removed.
 */
#include "board/ColourSymbol.h"

#include "platform/components/Badge.h"
#include "platform/core/Object.h"

namespace magbeads {

void ShowColourSymbol(engine::Object& target, const BallColorScheme* scheme, bool shown,
                      const ColourSymbolPlacement& placement) {
    const bool marked = shown && scheme != nullptr && scheme->assistSymbol != nullptr;
    auto* badge = target.GetComponent<engine::Badge>();
    if (badge == nullptr && !marked)
        return;
    if (badge == nullptr)
        badge = target.AddComponent<engine::Badge>();
    badge->SetEnabled(marked);
    // A hidden badge keeps its old sprite and placement, which is harmless because showing it
    // rewrites them all.
    if (!marked)
        return;
    badge->sprite = scheme->assistSymbol;
    badge->color = engine::Color::White();
    badge->size = placement.size;
    badge->lift = placement.lift;
    badge->shift = placement.shift;
}

}  // namespace magbeads
