/*
 * Sends beads that reach the surface back to the board. Both physics callbacks lead to
 * `StartReturn`, which tries at once and puts a refused bead in `waiting_`; `Update` then retries
 * with the delay stored there.
 */
#include "board/SurfaceController.h"

#include <algorithm>

#include "board/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"

namespace magbeads {

void SurfaceController::Start() {
    if (!gameManager.IsValid())
        gameManager = GameManager::Of(GetScene());
}

void SurfaceController::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.other != nullptr)
        StartReturn(*collision.other, kContactReturnDelay);
}

void SurfaceController::OnTriggerEnter(engine::Collider& other) {
    StartReturn(other, 0);
}

void SurfaceController::StartReturn(const engine::Collider& other, float delay) {
    if (other.isTrigger)
        return;
    BallController* ball = BallController::FromCollider(other);
    if (ball == nullptr || TryReturn(*ball, delay))
        return;
    engine::Handle<BallController> handle(ball);
    auto listed = std::find_if(waiting_.begin(), waiting_.end(),
                               [&](const Waiting& w) { return w.ball == handle; });
    // A bead is listed once and keeps the delay of its first refused arrival.
    if (listed == waiting_.end())
        waiting_.push_back({handle, delay});
}

bool SurfaceController::TryReturn(BallController& ball, float delay) const {
    const GameManager* gm = gameManager.Get();
    if (gm == nullptr || !gm->gameInProgress)
        return false;
    ball.ReturnBallToBoard(delay);
    // The request can be turned down, so the bead's own flag is read back for the answer.
    return ball.ballIsReturningToBoard;
}

void SurfaceController::Update() {
    // An entry leaves when its bead is gone, is already returning by another route, or is accepted
    // now.
    std::erase_if(waiting_, [this](const Waiting& w) {
        BallController* ball = w.ball.Get();
        return ball == nullptr || ball->ballIsReturningToBoard || TryReturn(*ball, w.delay);
    });
}

}  // namespace magbeads
