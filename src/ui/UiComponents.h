#pragma once

namespace magbeads {

/// Registers the interface motion components (pulse, jump, rotation) with the type registry
/// (idempotent).
void RegisterUiComponents();

}  // namespace magbeads
