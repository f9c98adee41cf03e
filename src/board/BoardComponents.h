#pragma once

namespace magbeads {

/// Registers the board's component classes (beads, tube, compartments, board, surface,
/// beacons) with the type registry; calling it again changes nothing.
void RegisterBoardComponents();

}  // namespace magbeads
