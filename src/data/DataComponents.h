#pragma once

namespace magbeads {

/// Registers the data layer's component classes (LevelController) with the type registry.
void RegisterDataComponents();

}  // namespace magbeads
