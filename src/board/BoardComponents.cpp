/*
 * Passes each board component class to the one shared type registry as a template argument, so no
 * component instance and no scene is needed. The function keeps no state of its own; whatever is
 * registered lives in that registry.
 */
#include "board/BoardComponents.h"

#include "board/BallController.h"
#include "board/BeaconController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "board/SurfaceController.h"
#include "board/TutorialHandController.h"
#include "platform/reflect/TypeRegistry.h"

namespace magbeads {

void RegisterBoardComponents() {
    auto& registry = engine::TypeRegistry::Instance();
    registry.Register<BallController>();
    registry.Register<MagTubeController>();
    registry.Register<HomeCompartmentController>();
    registry.Register<BoardController>();
    registry.Register<SurfaceController>();
    registry.Register<BeaconController>();
    registry.Register<TutorialHandController>();
}

}  // namespace magbeads
