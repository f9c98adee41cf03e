#pragma once

namespace magbeads {

class GameApp;

/// Runs the game in a window: real-time frames, the mouse and touches as input, drawing and
/// sound. Returns the exit status.
int RunDesktop(GameApp& app);

}  // namespace magbeads
