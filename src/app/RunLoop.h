#pragma once

#include <memory>

#include "app/AutoPlayer.h"
#include "app/LevelReporter.h"

namespace magbeads {

class GameApp;

/// What every runner does around a frame: the built-in player's input before it, the level
/// reports and the stop rules after it.
class RunLoop {
public:
    explicit RunLoop(GameApp& app);

    /// Feeds this frame's input from the built-in player, if it plays.
    void BeforeFrame();
    /// Observes the frame; true when the run is over.
    [[nodiscard]] bool AfterFrame();
    /// The exit status once the run is over.
    [[nodiscard]] int ExitStatus() const { return exitStatus_; }

private:
    GameApp& app_;
    LevelReporter reporter_;
    std::unique_ptr<AutoPlayer> player_;
    int exitStatus_ = 0;
    int finishedSeen_ = 0;
    double lastLevelActivity_ = 0;  // scene time a level was last in play or reported
};

}  // namespace magbeads
