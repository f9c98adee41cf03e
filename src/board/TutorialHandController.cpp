/*
 * Plays a looping hand gesture over the canvas while the lesson is due. Each frame `Update` checks
 * `Due`, then `Captured`, and at the start of a showing has `Plan` turn world positions into
 * canvas points. `PoseAt` then works out the hand's place, size and opacity from those points and
 * the time passed. The points stay fixed during a showing, so the hand does not follow a bead that
 * moves in the meantime.
 */
#include "board/TutorialHandController.h"

#include <algorithm>
#include <limits>

#include "board/BallController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"
#include "data/SavedKeys.h"
#include "game/GameManager.h"
#include "platform/components/MeshRenderer.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace magbeads {

namespace {

// The parts of one showing, as shares of its length: press on the tube, drag to the bead,
// hold, drag to the compartment, lift, move to the button, tap, fade.
constexpr float kPressEnd = 0.06f;
// The ends must keep rising, because `PoseAt` tests them in order and `Through` divides by the gap
// between neighbours. In a showing of 5 seconds the press ends at 0.3 s, the bead is reached at
// 1.5 s and the compartment at 3 s.
constexpr float kToBeadEnd = 0.30f;
constexpr float kHoldEnd = 0.36f;
constexpr float kToHomeEnd = 0.60f;
constexpr float kLiftEnd = 0.66f;
constexpr float kToButtonEnd = 0.78f;
constexpr float kTapEnd = 0.86f;
// The hand's size while it hovers and while it presses.
constexpr float kHoverScale = 1.1f;
constexpr float kPressScale = 0.9f;

// Starts and stops with no speed, so neighbouring parts join without a jerk: 0.25 gives about
// 0.16, 0.5 gives 0.5. The clamp keeps shares outside the part at its ends.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// How far `t` is through the part from `from` to `to`, eased.
float Through(float t, float from, float to) {
    return Smooth((t - from) / (to - from));
}

engine::Vec2 Mix(engine::Vec2 a, engine::Vec2 b, float t) {
    return {engine::Lerp(a.x, b.x, t), engine::Lerp(a.y, b.y, t)};
}

// The object itself is looked at first, then its parents, so the nearest canvas wins.
const engine::Canvas* CanvasOf(const engine::Object& o) {
    for (const engine::Object* p = &o; p != nullptr; p = p->Parent()) {
        if (const auto* canvas = p->GetComponent<engine::Canvas>())
            return canvas;
    }
    return nullptr;
}

}  // namespace

void TutorialHandController::Describe(engine::FieldList<TutorialHandController>& f) {
    f.Field("hand", &TutorialHandController::hand)
        .Field("loopSeconds", &TutorialHandController::loopSeconds, engine::Range{1, 60});
}

void TutorialHandController::Start() {
    Show(false);
    if (gameManager.IsValid())
        return;
    if (engine::Object* holder = GetScene().Find("GameManager"))
        gameManager = holder->GetComponent<GameManager>();
}

TutorialHandController::Pose TutorialHandController::PoseAt(const Gesture& g, float t, float loop) {
    // A length of zero or less would divide by zero; it gives the start of the gesture instead,
    // where the hand is fully transparent.
    const float s = loop > 0 ? std::clamp(t / loop, 0.0f, 1.0f) : 0;
    Pose pose;
    if (s < kPressEnd) {
        const float k = Through(s, 0, kPressEnd);
        pose = {g.tube, engine::Lerp(kHoverScale, kPressScale, k), k};
    } else if (s < kToBeadEnd) {
        pose = {Mix(g.tube, g.bead, Through(s, kPressEnd, kToBeadEnd)), kPressScale, 1};
    } else if (s < kHoldEnd) {
        pose = {g.bead, kPressScale, 1};
    } else if (s < kToHomeEnd) {
        pose = {Mix(g.bead, g.home, Through(s, kHoldEnd, kToHomeEnd)), kPressScale, 1};
    } else if (s < kLiftEnd) {
        pose = {g.home, engine::Lerp(kPressScale, kHoverScale, Through(s, kToHomeEnd, kLiftEnd)),
                1};
    } else if (s < kToButtonEnd) {
        pose = {Mix(g.home, g.button, Through(s, kLiftEnd, kToButtonEnd)), kHoverScale, 1};
    } else if (s < kTapEnd) {
        // Down and up again over the button.
        const float k = Through(s, kToButtonEnd, kTapEnd);
        // Rises to 1 at the middle and falls back: k of 0.25, 0.5 and 0.75 gives 0.5, 1 and 0.5,
        // so the size goes 1.0, 0.9, 1.0.
        const float depth = k < 0.5f ? k * 2 : (1 - k) * 2;
        pose = {g.button, engine::Lerp(kHoverScale, kPressScale, depth), 1};
    } else {
        // Ends at opacity 0, and the next showing begins at 0, so the jump from the button back to
        // the tube is not seen.
        pose = {g.button, kHoverScale, 1 - Through(s, kTapEnd, 1)};
    }
    return pose;
}

bool TutorialHandController::Due(const GameManager& gm) {
    // A new load reads the store again and drops the running showing, since its points belong to
    // the previous level's beads.
    if (gm.levelLoadCount != checkedLoad_) {
        checkedLoad_ = gm.levelLoadCount;
        learnt_ = gm.ReadSaved(SavedKeys::TutorialHandDone) != 0;
        loopStart_ = -1;
    }
    return !learnt_ && gm.gameInProgress && !gm.levelComplete && !gm.UIOpen &&
           !gm.playingBonusLevel && gm.skinMode == SkinMode::Standard &&
           gm.currentLevelIndex == 0 && gm.completeGameIterationCount == 0;
}

// Goes by the bead's parent rather than its `captured` flag, which is set for a bead that merely
// enters the trigger with no button pressed.
bool TutorialHandController::Captured(const GameManager& gm) {
    const MagTubeController* tube = gm.magTube.Get();
    if (tube == nullptr)
        return false;
    return std::any_of(gm.balls.begin(), gm.balls.end(), [&](const auto& h) {
        const BallController* b = h.Get();
        return b != nullptr && b->GetObject().Parent() == &tube->GetObject();
    });
}

// `gesture_` is written only after everything required has been found, so a failed call leaves the
// old points whole.
bool TutorialHandController::Plan(const GameManager& gm) {
    engine::Scene& scene = GetScene();
    const MagTubeController* tube = gm.magTube.Get();
    const engine::Camera* camera = engine::Camera::Main(scene);
    const engine::Image* img = hand.Get();
    const engine::Canvas* canvas = img ? CanvasOf(img->GetObject()) : nullptr;
    if (tube == nullptr || camera == nullptr || canvas == nullptr)
        return false;
    auto onCanvas = [&](engine::Vec3 world) {
        return canvas->ScreenToCanvas(camera->WorldToScreenPoint(world));
    };
    const engine::Vec3 from = tube->GetTransform().Position();
    // The bead of the tube's colour nearest to it that is not home yet.
    const BallController* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const auto& h : gm.balls) {
        const BallController* b = h.Get();
        if (b == nullptr || b->isHome || b->ballColor != tube->ballColor)
            continue;
        const engine::Vec3 d = b->GetTransform().Position() - from;
        // Distance is taken over the ground, leaving height out, and left squared because only the
        // order matters: an offset of (3, 9, 4) gives 25. On a tie the earlier bead stays.
        if (const float dist = d.x * d.x + d.z * d.z; dist < best) {
            best = dist;
            nearest = b;
        }
    }
    const HomeCompartmentController* home = nullptr;
    if (const BoardController* board = gm.board.Get()) {
        for (const auto& h : board->homeCompartments) {
            const HomeCompartmentController* c = h.Get();
            if (c != nullptr && c->homeEnabled && c->ballColor == tube->ballColor)
                home = c;
        }
    }
    // The button of the first colour in the level's list that is not the tube's.
    const engine::Image* button = nullptr;
    const int config = gm.currentUiButtonConfigID;
    if (config >= 0 && config < static_cast<int>(gm.uiButtonConfigs.size())) {
        const auto& buttons = gm.uiButtonConfigs[static_cast<size_t>(config)].buttons;
        // Colours and buttons are matched by position, and the shorter list ends the search. If
        // the tube has the first colour, the second button is taken; an empty handle there lets
        // the next other colour be tried.
        for (size_t i = 0; i < gm.finalColorsInLevel.size() && i < buttons.size(); ++i) {
            if (gm.finalColorsInLevel[i] != tube->ballColor && button == nullptr)
                button = buttons[i].Get();
        }
    }
    // A missing button does not stop the showing, unlike a missing bead or compartment.
    if (nearest == nullptr || home == nullptr)
        return false;
    gesture_ = {onCanvas(from),
                onCanvas(nearest->GetTransform().Position()),
                onCanvas(home->GetTransform().Position()),
                {}};
    // Until the first tap shows the buttons the hand ends over the compartment.
    const auto* buttonRect = button != nullptr && button->GetObject().ActiveInHierarchy()
                                 ? button->GetObject().GetComponent<engine::RectTransform>()
                                 : nullptr;
    gesture_.button = buttonRect ? buttonRect->WorldRect().Center() : gesture_.home;
    return true;
}

void TutorialHandController::Show(bool shown) {
    // Compares with the image's own switch, so calling this every frame touches the object only
    // when the state changes.
    if (engine::Image* img = hand.Get(); img != nullptr && img->GetObject().ActiveSelf() != shown)
        img->GetObject().SetActive(shown);
}

void TutorialHandController::Update() {
    GameManager* gm = gameManager.Get();
    engine::Image* img = hand.Get();
    if (gm == nullptr || img == nullptr || !Due(*gm)) {
        Show(false);
        return;
    }
    if (Captured(*gm)) {
        // Learnt: the hand goes for good.
        learnt_ = true;
        // The flag ends the lesson for this load, and the saved 1 makes `Due` see it as learnt on
        // later loads.
        gm->WriteSaved(SavedKeys::TutorialHandDone, 1);
        Show(false);
        return;
    }
    const double now = GetScene().time.time;
    // With a start at 10 and 5 seconds a showing, 14.9 still plays and 15 plans anew. When
    // planning fails the start is left alone, so the next frame tries again.
    if (loopStart_ < 0 || now - loopStart_ >= loopSeconds) {
        if (!Plan(*gm)) {
            Show(false);
            return;
        }
        loopStart_ = now;
    }
    // Subtracted as doubles before narrowing, so the motion stays smooth however large the scene
    // time has grown.
    const Pose pose = PoseAt(gesture_, static_cast<float>(now - loopStart_), loopSeconds);
    Show(true);
    if (auto* rect = img->GetObject().GetComponent<engine::RectTransform>())
        rect->anchoredPosition = pose.at;
    img->GetTransform().SetLocalScale({pose.scale, pose.scale, 1});
    img->color.a = pose.alpha;
}

}  // namespace magbeads
