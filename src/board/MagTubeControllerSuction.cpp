/*
 * Captures, pulls and releases beads as they enter, stay in and leave the tube's trigger. Entering
 * lists a bead and grabs a matching one while the button is down, staying pulls it to the magnet
 * point until it turns kinematic, and leaving goes through `LetGo`. `capturedBalls` and each
 * bead's `captured` flag must change together. A locked bead's leave waits in `leftWhileLocked_`
 * until `LetGoOfBeadsThatLeftWhileLocked` is called after the unlock.
 */
#include <algorithm>
#include <string>

#include "board/BallController.h"
#include "board/BodyDrag.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/components/Rigidbody.h"
#include "platform/components/Tweens.h"
#include "platform/core/Scene.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/TweenManager.h"

namespace magbeads {

void MagTubeController::OnTriggerEnter(engine::Collider& other) {
    BallController* ball = BallController::FromCollider(other);
    if (ball == nullptr)
        return;
    // Back inside: its put-off leave no longer stands.
    std::erase(leftWhileLocked_, engine::Handle<BallController>(ball));
    if (MagTubeIsOff || ball->isHoldingNonKinematic)
        return;
    // Listed once however often it comes back: one leave unlists it.
    if (!IsListed(*ball))
        capturedBalls.emplace_back(ball);
    // The flag means inside the trigger, not held: it is set before the button and the kind are
    // looked at, so beads of other kinds carry it too.
    ball->captured = true;
    if (!GetScene().input.GetMouseButton())
        return;
    if (!IsOfKind(*ball) || ball->ballIsReturningToBoard)
        return;
    // A bead at home is only highlighted on entry; the stay step is what moves it out under the
    // board.
    if (ball->isHome) {
        ball->HighlightBall();
        return;
    }
    GrabBall(*ball);
    GameManager* gm = Game();
    if (gm == nullptr)
        return;
    if (gm->enableHaptic) {
        if (engine::Haptics* haptics = gm->GetHaptics())
            haptics->Play(engine::HapticPreset::SoftImpact);
    }
    gm->PlayAudioSuction();
    UpdateCountText();
}

void MagTubeController::OnTriggerStay(engine::Collider& other) {
    BallController* ball = BallController::FromCollider(other);
    if (ball == nullptr)
        return;
    // Only a bead that is or may be made smaller needs its height (a walk up the tube).
    const bool scalable = ball->downScaled || ball->defaultScale > downScaleThreshold;
    // The 0 given to other beads never decides anything, since both height tests below also ask
    // for a condition that makes a bead scalable.
    const float height = scalable ? ball->GetTransform().Position().y : 0;
    if (GetScene().input.GetMouseButton() && !MagTubeIsOff && IsOfKind(*ball) &&
        !ball->ballIsReturningToBoard) {
        if (ball->isHome) {
            MoveUnderBoard(*ball);
        } else if (!ball->isKinematic) {
            Pull(*ball);
            if (height >= downScaleHeight && !ball->downScaled &&
                ball->defaultScale > downScaleThreshold) {
                // Set before the tween starts, so the next stay step does not start the shrink
                // again. With a threshold of 0.6, a bead of default scale 1 goes to 0.6 above
                // `downScaleHeight` and back to 1 below it.
                ball->downScaled = true;
                ScaleBall(*ball, downScaleThreshold);
            }
        }
    }
    // Outside the button test on purpose of state: a shrunken bead that sinks below the height
    // regrows even when nothing is pressed.
    if (height < downScaleHeight && ball->downScaled)
        Regrow(*ball);
}

void MagTubeController::Pull(BallController& ball) {
    engine::Scene& scene = GetScene();
    if (const engine::Object* point = magnetPoint.Get()) {
        // Toward the magnet point; a bead sitting right on it is not pushed anywhere.
        engine::Vec3 d = (MagnetPosition(*point) - ball.GetTransform().Position()).Normalized();
        if (engine::Rigidbody* body = ball.Body())
            body->AddForce(d * magnetForce);
    }
    // Zero stands for a timer not started yet. Once set, the bead is pulled until scene time
    // reaches it: with 12.5, nothing happens at 12.4 and the bead turns kinematic at 12.5. The
    // tube's own position serves when there is no cutoff point.
    if (ball.kinematicStartTime == 0) {
        ball.StartKinematicTimer();
    } else if (!(ball.kinematicStartTime > static_cast<float>(scene.time.time))) {
        const engine::Object* cutoff = kinematicCutoffPoint.Get();
        engine::Vec3 cut = cutoff ? cutoff->GetTransform().Position() : GetTransform().Position();
        ball.SetKinematic(GetTransform(), cut);
    }
}

engine::Vec3 MagTubeController::MagnetPosition(const engine::Object& point) {
    // Every bead pulled in a step pulls toward the same point: its world position is worked out
    // again only once a transform has changed anywhere.
    if (&point != magnetPositionOf_ || GetScene().Clock().Now() != magnetPositionAt_) {
        magnetPosition_ = point.GetTransform().Position();
        magnetPositionOf_ = &point;
        magnetPositionAt_ = GetScene().Clock().Now();
    }
    return magnetPosition_;
}

void MagTubeController::OnTriggerExit(engine::Collider& other) {
    BallController* ball = BallController::FromCollider(other);
    if (ball == nullptr)
        return;
    if (ball->IsBeingDestroyed()) {
        // Going with its level: only forget it; its placement no longer matters.
        Unlist(*ball);
        return;
    }
    if (ball->isHoldingNonKinematic) {
        // Its leave is put off until it is unlocked.
        engine::Handle<BallController> handle(ball);
        // Only a bead that was captured is noted, and only once, so one unlock gives one release.
        // Coming back inside before then removes the note.
        if (ball->captured && std::find(leftWhileLocked_.begin(), leftWhileLocked_.end(), handle) ==
                                  leftWhileLocked_.end())
            leftWhileLocked_.push_back(handle);
        return;
    }
    LetGo(*ball);
}

void MagTubeController::LetGo(BallController& ball) {
    ball.SetNonKinematic();
    Unlist(ball);
    MoveUnderBoard(ball);
    // The speed gained from the pull is cleared and the drag reset, so the bead does not carry on
    // as if still drawn.
    if (engine::Rigidbody* body = ball.Body()) {
        body->SetVelocity({});
        SetBodyDrag(*body, defaultDrag);
    }
    ball.SetObjectLayer(defaultLayer);
    // No height test here: a bead outside the trigger gets no more stay steps, so nothing else in
    // them would regrow it.
    if (ball.downScaled)
        Regrow(ball);
}

void MagTubeController::LetGoOfBeadsThatLeftWhileLocked() {
    std::vector<engine::Handle<BallController>> left;
    // The swap empties the member before any release runs, so the loop walks a list that no
    // release can change. Call this once the lock flags are down, as a bead still locked is passed
    // over.
    left.swap(leftWhileLocked_);
    for (const auto& handle : left) {
        BallController* ball = handle.Get();
        if (ball != nullptr && !ball->isHoldingNonKinematic)
            LetGo(*ball);
    }
}

bool MagTubeController::IsListed(BallController& ball) const {
    return std::find(capturedBalls.begin(), capturedBalls.end(),
                     engine::Handle<BallController>(&ball)) != capturedBalls.end();
}

void MagTubeController::Unlist(BallController& ball) {
    // The flag spares the search for beads that were never listed or were already released.
    if (!ball.captured)
        return;
    ball.captured = false;
    auto it = std::find(capturedBalls.begin(), capturedBalls.end(),
                        engine::Handle<BallController>(&ball));
    if (it != capturedBalls.end())
        capturedBalls.erase(it);
}

void MagTubeController::UpdateCountText() {
    engine::WorldLabel* label = holdingCountText.Get();
    if (label == nullptr)
        return;
    const size_t held = HeldCount();
    // No beads gives an empty text rather than "0"; three give "3".
    std::string text = held == 0 ? std::string() : std::to_string(held);
    if (label->text != text)
        label->text = std::move(text);
}

// The list also holds beads that are merely inside the trigger, so parent and kind are checked as
// well: of 5 listed with 3 under the tube, one of them of another kind, 2 count.
size_t MagTubeController::HeldCount() const {
    const engine::Object& tube = GetObject();
    return static_cast<size_t>(
        std::count_if(capturedBalls.begin(), capturedBalls.end(), [&](const auto& handle) {
            const BallController* ball = handle.Get();
            return ball != nullptr && ball->GetObject().Parent() == &tube && IsOfKind(*ball);
        }));
}

void MagTubeController::ScaleBall(BallController& ball, float scale) const {
    engine::TweenManager* tweens = GetScene().GetService<engine::TweenManager>();
    engine::Transform& t = ball.GetTransform();
    if (tweens == nullptr) {
        t.SetLocalScale({scale, scale, scale});
        return;
    }
    // A shrink may still be running when the bead regrows; without this the two tweens would both
    // write the same scale.
    tweens->Kill(&t);
    engine::Tweens::Scale(*tweens, t, {scale, scale, scale}, downScaleDuration);
}

void MagTubeController::Regrow(BallController& ball) const {
    ball.downScaled = false;
    ScaleBall(ball, ball.defaultScale);
}

}  // namespace magbeads
