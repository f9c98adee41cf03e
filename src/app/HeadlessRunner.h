#pragma once

namespace magbeads {

class GameApp;

/// Runs the game without a window: fixed 1/60 s frames as fast as the machine allows, the
/// built-in player at the controls when asked. SIGTERM and SIGINT end the run after the frame
/// they arrive in, with its writes committed. Returns the exit status: 0 when every asked level
/// was won or the run was stopped by a signal, 1 when a level was abandoned.
int RunHeadless(GameApp& app);

}  // namespace magbeads
