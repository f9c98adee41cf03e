/*
 * Follows a level from counting beads to reporting the win, and drives the swirl of beads.
 * `UpdateBallTotals` refreshes the total, the progress bar and the beacons; once every bead is
 * home it starts the celebration and schedules `GameComplete`, which tells the publisher.
 * `StartSwirlForces` prepares the beads by freeing them from parents and gravity, and
 * `ApplySwirlForces` then pushes them.
 */
#include <algorithm>

#include "board/BallController.h"
#include "board/BoardController.h"
#include "board/BodyDrag.h"
#include "board/HomeCompartmentController.h"
#include "game/GameManager.h"
#include "platform/components/Physics.h"
#include "platform/components/Rigidbody.h"
#include "platform/core/Scene.h"
#include "platform/sdk/Haptics.h"
#include "platform/tween/TweenManager.h"

namespace magbeads {

namespace {
constexpr float kGameCompleteDelay = 1;
}  // namespace

// The sum is taken afresh from the compartments' own counts, so it cannot drift from them; without
// a board it is 0.
int GameManager::CalculatedNumberOfBallsHome() const {
    int total = 0;
    if (const BoardController* b = board.Get()) {
        for (const auto& handle : b->homeCompartments) {
            if (const HomeCompartmentController* c = handle.Get())
                total += c->ballsHomeCount;
        }
    }
    return total;
}

void GameManager::UpdateBallTotals() {
    totalBallsHome = CalculatedNumberOfBallsHome();
    const int count = static_cast<int>(balls.size());
    if (engine::Image* fill = progressFillImage.Get()) {
        // The bar covers only the beads beyond `startingProgressRange`: with 40 beads, a start of
        // 10 and 25 home it shows 15 / 30 = 0.5. Equal values would divide by zero, and a total
        // below the start clamps to 0.
        fill->fillAmount =
            count == startingProgressRange
                ? 0.0f
                : std::clamp(static_cast<float>(totalBallsHome - startingProgressRange) /
                                 static_cast<float>(count - startingProgressRange),
                             0.0f, 1.0f);
    }
    ShowBeacons();
    if (totalBallsHome != count)
        return;
    if (engine::Object* celebration = WinCelebration.Get())
        celebration->SetActive(true);
    if (enableHaptic) {
        if (engine::Haptics* haptics = GetHaptics())
            haptics->Play(engine::HapticPreset::Failure);
    }
    PlayAudioWin();
    engine::TweenManager* tweens = Tweens();
    if (tweens == nullptr)
        return;
    // A report still waiting when its level has been replaced is dropped.
    engine::Handle<GameManager> self(this);
    // The handle covers a destroyed manager, the copied count a replaced level: a 7 stored here no
    // longer matches a count of 8.
    const int load = levelLoadCount;
    tweens->DelayedCall(kGameCompleteDelay, [self, load] {
        GameManager* gm = self.Get();
        if (gm != nullptr && gm->levelLoadCount == load)
            gm->GameComplete();
    });
}

void GameManager::GameComplete() {
    // The win may be reached again (a bead bouncing out and back in) before or after the
    // completion sequence has run; the level is reported complete once.
    if (levelComplete)
        return;
    // Recorded before the publisher is called, so a callback that runs during that call already
    // finds it set.
    completionReportedForLoad = levelLoadCount;
    if (engine::Publisher* publisher = GetPublisher()) {
        publisher->LevelCompleted(
            GetUserFacingLevelNumber(), std::nullopt,
            Callback("PublisherGameComplete", &GameManager::PublisherGameComplete));
    }
}

void GameManager::StartSwirlForces() {
    if (!enableSwirlOnComplete)
        return;
    swirlForcesEnabled = true;
    engine::Physics::SetGravity(GetScene(), {0, 0, 0});
    for (const auto& handle : balls) {
        BallController* ball = handle.Get();
        if (ball == nullptr)
            continue;
        // A bead still parented to the tube or the board would be carried along by it instead of
        // moving freely.
        ball->GetObject().SetParent(nullptr, true);
        ball->GetObject().layer = kSwirlLayer;
        if (engine::MeshRenderer* mesh = ball->mesh.Get())
            mesh->GetObject().layer = kSwirlLayer;
        if (engine::Rigidbody* body = ball->Body())
            SetBodyDrag(*body, swirlDrag);
    }
}

void GameManager::ApplySwirlForces() {
    const engine::Vec3 up = engine::Vec3::Up();
    for (const auto& handle : balls) {
        BallController* ball = handle.Get();
        engine::Rigidbody* body = ball ? ball->Body() : nullptr;
        if (body == nullptr)
            continue;
        const engine::Vec3 p = ball->GetTransform().Position();
        // With `swirlHeight` 5 and `swirlLift` 1, a bead at height 2 aims for height 5 on the
        // central axis; at height 6 it aims for 7, so it keeps being drawn upwards.
        const engine::Vec3 target = p.y < swirlHeight ? engine::Vec3{0, swirlHeight, 0}
                                                      : engine::Vec3{0, p.y + swirlLift, 0};
        // A bead right on its target gets no push.
        const engine::Vec3 d = (target - p).Normalized();
        body->AddForce(d * pushToCenterForce);
        // The cross product is level and at right angles to the pull: a pull towards -x gives a
        // push towards +z, so beads circle the axis. Normalizing keeps that push at full strength
        // when the pull is steep.
        body->AddForce(up.Cross(d).Normalized() * circularForce);
    }
}

}  // namespace magbeads
