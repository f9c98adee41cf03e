#pragma once

namespace magbeads {

/// Registers the skin screen's component classes (pack buttons, developer touch areas) with the
/// type registry (idempotent).
void RegisterSkinsComponents();

}  // namespace magbeads
