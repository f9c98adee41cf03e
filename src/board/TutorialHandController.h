#pragma once

#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace magbeads {

class GameManager;

/// The first minute's lesson: on the first level of a new save an animated hand drags from the
/// tube onto a bead of the tube's colour, on to that colour's compartment, and taps the button
/// of another colour, over and over until the tube first lifts a bead. Then it goes and never
/// comes back: the store remembers it under its own key. It sits on an interface object that
/// stays active; the hand is a child image it shows and moves.
class TutorialHandController : public engine::DescribedComponent<TutorialHandController> {
public:
    static constexpr std::string_view kClassName = "TutorialHandController";
    /// The scene data: the hand's image and the length of one showing of the gesture.
    static void Describe(engine::FieldList<TutorialHandController>& f);

    /// The hand on the canvas, anchored at the canvas's bottom-left corner; its pivot is the
    /// fingertip.
    engine::Handle<engine::Image> hand;
    /// Seconds of scene time of one showing of the gesture.
    float loopSeconds = 5;
    /// The game; found at scene start (the object named "GameManager") unless already set.
    engine::Handle<GameManager> gameManager;

    void Start() override;
    /// Shows, moves or hides the hand, and ends the lesson at the first capture.
    void Update() override;
    [[nodiscard]] bool WantsFixedUpdate() const override { return false; }

    /// The gesture's points, canvas units: the tube, a bead of its colour, that colour's
    /// compartment and another colour's button.
    struct Gesture {
        engine::Vec2 tube, bead, home, button;
    };
    /// Where the fingertip is and how large and opaque the hand is at `t` seconds into a
    /// showing of `loop` seconds.
    struct Pose {
        engine::Vec2 at;
        float scale = 1, alpha = 1;
    };
    [[nodiscard]] static Pose PoseAt(const Gesture& g, float t, float loop);

private:
    /// Whether the lesson is due now: a first level of a first pass, in play, not learnt yet.
    [[nodiscard]] bool Due(const GameManager& gm);
    /// Whether the tube holds a bead: the lesson is learnt.
    [[nodiscard]] static bool Captured(const GameManager& gm);
    /// Works out the points of the next showing; false when one is missing.
    [[nodiscard]] bool Plan(const GameManager& gm);
    void Show(bool shown);

    Gesture gesture_;
    double loopStart_ = -1;
    // The store is read once a level: the key can only change here.
    int checkedLoad_ = -1;
    bool learnt_ = false;
};

}  // namespace magbeads
