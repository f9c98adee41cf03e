#pragma once

#include <span>
#include <vector>

#include "platform/core/Handle.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace magbeads {

/// The interface buttons the built-in player looks at, found by one walk over the scene and
/// kept, active or not. The scene is walked again when a kept button has been destroyed, after
/// `Forget`, and, once the player has missed a button it wanted, when the last walk is
/// `kLookAgainFrames` frames old (buttons made since).
class AutoPlayerButtons {
public:
    explicit AutoPlayerButtons(engine::Scene& scene) : scene_(scene) {}

    /// Every button in the scene, in the scene's order, as last found; valid until the frame's
    /// end.
    [[nodiscard]] std::span<engine::Button* const> All();
    /// The player looked for a button and none of these would do.
    void Missed() { missed_ = true; }
    /// Drops what was found (a new level).
    void Forget() { found_ = false; }

    /// Frames between walks while buttons are missed.
    static constexpr long kLookAgainFrames = 30;

private:
    void Find();

    engine::Scene& scene_;
    bool found_ = false;
    bool missed_ = false;
    long foundAtFrame_ = 0;
    std::vector<engine::Handle<engine::Button>> handles_;
    std::vector<engine::Button*> buttons_;
};

}  // namespace magbeads
