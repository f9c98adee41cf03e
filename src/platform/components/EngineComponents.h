#pragma once

namespace engine {

/// Registers the engine's own component classes with the type registry (idempotent).
void RegisterEngineComponents();

}  // namespace engine
