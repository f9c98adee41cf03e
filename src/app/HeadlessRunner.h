#pragma once

namespace magbeads {

class GameApp;

/// Runs the game without a window: fixed 1/60 s frames as fast as the machine allows, the
/// built-in player at the controls when asked. Returns the exit status: 0 when every asked
/// level was won, 1 when one was abandoned.
int RunHeadless(GameApp& app);

}  // namespace magbeads
