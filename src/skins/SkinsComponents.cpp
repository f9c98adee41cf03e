/*
 * Hands the two skin screen component classes to the shared type registry, with one `Register`
 * call for each.
 */
#include "skins/SkinsComponents.h"

#include "skins/SkinDevAccessTouchArea.h"
#include "skins/SkinSelectButtonController.h"

namespace magbeads {

void RegisterSkinsComponents() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<SkinSelectButtonController>();
    registry.Register<SkinDevAccessTouchArea>();
}

}  // namespace magbeads
