#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "app/AutoPlayerButtons.h"
#include "app/AutoPlayerMap.h"
#include "app/AutoPlayerSweep.h"
#include "app/CommandLine.h"
#include "platform/core/Math.h"

namespace engine {
class BoxCollider;
class Button;
class Scene;
}  // namespace engine

namespace magbeads {

class GameManager;
class BallController;
class HomeCompartmentController;
class MagTubeController;

/// The built-in player: plays as a person would, through the real input path. It looks at what
/// is on screen (the beads and their kinds, the compartments and walls, the tube, which buttons
/// show and where), presses in the lower half to start, taps colour buttons, drags the tube over
/// beads of its kind, waits for them to lift before it crosses a wall, carries them home by the
/// open side of the compartments, and answers the level-end offers as told.
///
/// With the sweep strategy it knows no bead: it sees the board's outline, the compartments'
/// rectangles, kinds and labels and the colour buttons, and sweeps the board row by row with
/// each kind in turn (AutoPlayerSweep.cpp).
class AutoPlayer {
public:
    /// With `visitSkins` it opens the skin screen before each level and buys a random pack
    /// whenever the coins cover one.
    AutoPlayer(engine::Scene& scene, OfferChoice offers, bool visitSkins = false,
               AutoplayStrategy strategy = AutoplayStrategy::Chase);
    ~AutoPlayer();

    /// Decides this frame's pointer input and feeds it to the scene's input.
    void Act(const GameManager& gm);

private:
    enum class Phase { Choosing, Gathering, Carrying, Settling };
    enum class SweepPhase { Choosing, Sweeping, Waiting, Carrying, Settling };
    enum class SkinVisit { NotYet, Opened, Buying, Closing, Done };

    /// The pointer for one frame.
    struct PointerStep {
        engine::Vec2 at;
        bool held = false;
    };
    /// The beads of the kind in play that the tube holds: lifted and locked, or still rising;
    /// and whether it holds one from afar.
    struct Load {
        int locked = 0;
        int rising = 0;
        bool adrift = false;
        [[nodiscard]] int Total() const { return locked + rising; }
    };
    /// A colour or a skin object: what a button selects and a compartment takes.
    struct Kind {
        bool skin = false;
        int value = -1;
    };

    void StartLevel();
    void Play(const GameManager& gm, const MagTubeController& tube);
    void Choose(const GameManager& gm, const MagTubeController& tube);
    void Gather(const GameManager& gm, const MagTubeController& tube);
    void Carry(const GameManager& gm, const MagTubeController& tube);
    void StartCarrying(const GameManager& gm, const MagTubeController& tube);
    void LetGo(Phase next);
    void FollowRoute(const MagTubeController& tube, Load load, float speed);
    [[nodiscard]] bool WouldDragThroughWall(const MagTubeController& tube,
                                            engine::Vec3 toward) const;
    bool PickTarget(const MagTubeController& tube);
    void EnsureMap(const GameManager& gm);

    // The sweep strategy (AutoPlayerSweep.cpp).
    void Sweep(const GameManager& gm, const MagTubeController& tube);
    void SweepChoose(const GameManager& gm, const MagTubeController& tube);
    void SweepAlong(const MagTubeController& tube);
    void SweepCarry(const GameManager& gm, const MagTubeController& tube);
    [[nodiscard]] bool KindIsHome(const GameManager& gm, Kind kind) const;
    [[nodiscard]] std::vector<Kind> KindsOnButtons(const GameManager& gm) const;
    [[nodiscard]] engine::Vec3 WithinTubeBounds(const MagTubeController& tube,
                                                engine::Vec3 world) const;
    [[nodiscard]] SweepRect HomeRect(const HomeCompartmentController& home);
    [[nodiscard]] bool OverAHome() const;

    /// One step of the skin screen visit; false once there is nothing (more) to do there.
    bool VisitSkinScreen(const GameManager& gm);
    bool TapButtonBoundTo(const char* method);
    void AnswerLevelEnd();
    bool TapButtonForKind(const GameManager& gm, const MagTubeController& tube);

    // The pointer: scripted steps, one per frame, so a press always follows a frame with the
    // pointer up at the press point (no lost tap, no jump of the tube).
    void PressAt(engine::Vec2 at);
    void Tap(engine::Vec2 at);
    void Release();
    void EmitStep();
    void Steer(const MagTubeController& tube, engine::Vec3 target, float speed);

    [[nodiscard]] bool IsOfKind(const BallController& b, Kind kind) const;
    [[nodiscard]] bool IsTarget(int index, const MagTubeController& tube, Kind kind) const;
    [[nodiscard]] bool IsAdrift(const BallController& b) const;
    [[nodiscard]] bool IsAcrossWall(const BallController& b) const;
    [[nodiscard]] Kind ChooseKind(const GameManager& gm, const MagTubeController& tube) const;
    [[nodiscard]] bool TubeIsOfKind(const MagTubeController& tube) const;
    [[nodiscard]] const HomeCompartmentController* HomeOfKind(const GameManager& gm) const;
    [[nodiscard]] engine::Vec3 HomeCenter(const HomeCompartmentController& home);
    [[nodiscard]] Load LoadOf(const MagTubeController& tube) const;
    [[nodiscard]] engine::Vec2 ScreenSize() const;
    [[nodiscard]] engine::Vec2 PressPoint() const;
    [[nodiscard]] double Now() const;
    [[nodiscard]] float FrameTime() const;

    engine::Scene& scene_;
    OfferChoice offers_;
    bool visitSkins_ = false;
    AutoplayStrategy strategy_ = AutoplayStrategy::Chase;
    SkinVisit skinVisit_ = SkinVisit::NotYet;
    int skinVisitLevel_ = -1;
    int seenLevel_ = -1;
    AutoPlayerButtons buttons_;

    std::deque<PointerStep> script_;
    engine::Vec2 pointer_{};
    bool held_ = false;
    int cooldownFrames_ = 0;
    double levelEndSince_ = 0;

    Phase phase_ = Phase::Choosing;
    double phaseSince_ = 0;
    Kind kind_;
    bool retapKind_ = false;
    // The tube this frame: where it is and the radius of its suction volume, world units.
    engine::Vec3 tubeAt_{};
    float suction_ = 0;
    std::unique_ptr<AutoPlayerMap> map_;
    engine::Handle<const HomeCompartmentController> homeSeen_;  // the compartment last carried to
    engine::Handle<const engine::BoxCollider> homeVolume_;      // and its counting volume
    std::vector<engine::Vec3> route_;
    size_t routeStep_ = 0;
    double routeSince_ = 0;
    int target_ = -1;
    std::vector<const BallController*> beads_;  // the level's beads this frame, null if gone
    std::vector<engine::Button*> liveButtons_;  // the buttons a level end can tap
    std::vector<int> candidates_;               // beads `PickTarget` chooses from, by index
    std::vector<engine::Vec3> candidateAt_;     // and where they are
    std::vector<float> chased_;
    std::vector<double> skipUntil_;
    float lockWait_ = 0;
    int lastRising_ = 0;
    int dwellFrames_ = 0;

    // The sweep: its phase, the kind swept (an index in the buttons' order), the waypoints of
    // this pass and the compartments, in the board's frame.
    SweepPhase sweepPhase_ = SweepPhase::Choosing;
    int sweepKind_ = 0;
    std::vector<engine::Vec3> sweepPath_;
    size_t sweepStep_ = 0;
    std::vector<SweepRect> sweepHomes_;  // the compartments, widened by the tube's reach
};

}  // namespace magbeads
