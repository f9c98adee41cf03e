/*
 * Passes the three motion component classes to the shared type registry, one `Register` call each,
 * through the single instance it looks up.
 */
#include "ui/UiComponents.h"

#include "ui/AlertJumperController.h"
#include "ui/ButtonPulseController.h"
#include "ui/ImageRotationController.h"

namespace magbeads {

void RegisterUiComponents() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<ButtonPulseController>();
    registry.Register<AlertJumperController>();
    registry.Register<ImageRotationController>();
}

}  // namespace magbeads
