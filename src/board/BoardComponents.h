#pragma once

namespace magbeads {

/// Registers the board's component classes (beads, tube, compartments, board, surface,
/// beacons, the first level's hand) with the type registry; calling it again changes nothing.
void RegisterBoardComponents();

}  // namespace magbeads
