#pragma once

#include "app/CommandLine.h"
#include "platform/core/Math.h"

namespace engine {
class Scene;
}

namespace magbeads {

class GameManager;

/// The built-in player: plays as a person would, through the real input path. It looks at what
/// is on screen (beads and their kinds, compartments, which buttons show and where), presses
/// in the lower half to start, taps colour buttons, drags the tube over beads of its kind and
/// carries them home, and answers the level-end offers as told.
class AutoPlayer {
public:
    AutoPlayer(engine::Scene& scene, OfferChoice offers) : scene_(scene), offers_(offers) {}

    /// Decides this frame's pointer input and feeds it to the scene's input.
    void Act(const GameManager& gm);

private:
    engine::Scene& scene_;
    OfferChoice offers_;
};

}  // namespace magbeads
