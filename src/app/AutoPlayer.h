#pragma once

#include "app/CommandLine.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class Scene;
class Button;
}  // namespace engine

namespace magbeads {

class GameManager;
class BallController;
class HomeCompartmentController;
class MagTubeController;

/// The built-in player: plays as a person would, through the real input path. It looks at what
/// is on screen (the beads and their kinds, the compartments, the tube, which buttons show and
/// where), presses in the lower half to start, taps colour buttons, drags the tube over beads of
/// its kind and carries them home, and answers the level-end offers as told.
class AutoPlayer {
public:
    /// With `visitSkins` it opens the skin screen before each level and buys a random pack
    /// whenever the coins cover one.
    AutoPlayer(engine::Scene& scene, OfferChoice offers, bool visitSkins = false)
        : scene_(scene), offers_(offers), visitSkins_(visitSkins) {}

    /// Decides this frame's pointer input and feeds it to the scene's input.
    void Act(const GameManager& gm);

private:
    enum class Phase { Idle, Tapping, Gathering, Carrying, Settling };

    enum class SkinVisit { NotYet, Opened, Buying, Closing, Done };

    void Play(const GameManager& gm);
    /// One step of the skin screen visit; false once there is nothing (more) to do there.
    bool VisitSkinScreen(const GameManager& gm);
    bool TapButtonBoundTo(const char* method);
    void AnswerLevelEnd();
    void Tap(engine::Vec2 at);
    void Press(engine::Vec2 at);
    void Release();
    void Steer(const MagTubeController& tube, engine::Vec3 target, float speed);
    bool ChooseKind(const GameManager& gm);
    bool TapButtonForKind(const GameManager& gm);
    [[nodiscard]] bool IsOfKind(const BallController& b) const;
    [[nodiscard]] bool IsFree(const BallController& b, const MagTubeController& tube) const;
    [[nodiscard]] const BallController* NearestFree(const GameManager& gm,
                                                    const MagTubeController& tube) const;
    [[nodiscard]] const HomeCompartmentController* HomeOfKind(const GameManager& gm) const;
    [[nodiscard]] int HeldCount(const GameManager& gm, const MagTubeController& tube) const;
    [[nodiscard]] engine::Vec2 ScreenSize() const;
    [[nodiscard]] engine::Vec2 PressPoint() const;

    engine::Scene& scene_;
    OfferChoice offers_;
    bool visitSkins_ = false;
    SkinVisit skinVisit_ = SkinVisit::NotYet;
    Phase phase_ = Phase::Idle;
    int seenLevel_ = -1;
    bool held_ = false;
    engine::Vec2 pointer_{};
    int waitFrames_ = 0;
    int phaseFrames_ = 0;
    int waitDwell_ = 0;
    bool skinKind_ = false;
    int kindColor_ = -1;
    int kindSkin_ = -1;
};

}  // namespace magbeads
