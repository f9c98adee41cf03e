#include "board/SurfaceController.h"

#include "board/BallController.h"
#include "game/GameManager.h"
#include "platform/core/Scene.h"

namespace magbeads {

void SurfaceController::Start() {
    if (gameManager.IsValid())
        return;
    if (engine::Object* holder = GetScene().Find("GameManager"))
        gameManager = holder->GetComponent<GameManager>();
}

void SurfaceController::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.other != nullptr)
        StartReturn(*collision.other, kContactReturnDelay);
}

void SurfaceController::OnTriggerEnter(engine::Collider& other) {
    StartReturn(other, 0);
}

void SurfaceController::StartReturn(const engine::Collider& other, float delay) {
    const GameManager* gm = gameManager.Get();
    if (gm == nullptr || !gm->gameInProgress || other.isTrigger)
        return;
    if (BallController* ball = BallController::FromCollider(other))
        ball->ReturnBallToBoard(delay);
}

}  // namespace magbeads
