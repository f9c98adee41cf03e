/*
 * Enters LevelController in the type registry that the program shares.
 */
#include "data/DataComponents.h"

#include "data/LevelController.h"

namespace magbeads {

void RegisterDataComponents() {
    engine::TypeRegistry::Instance().Register<LevelController>();
}

}  // namespace magbeads
