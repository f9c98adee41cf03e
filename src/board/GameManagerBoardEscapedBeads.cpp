#include <cmath>

#include "board/BallController.h"
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/components/Collider.h"
#include "platform/components/Rigidbody.h"
#include "platform/components/Tweens.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

namespace magbeads {

namespace {
// An escaped bead is carried to this height above its drop point, then falls.
constexpr float kReturnHeight = 4;
constexpr float kReturnDuration = 1;
// Seconds of scene time between two looks for beads out of the tube's reach.
constexpr float kReachCheckInterval = 1;
// Real-time delay before a bead out of reach is carried back, as after a surface contact.
constexpr float kOutOfReachReturnDelay = 1;
// How far, world units, past the tube's bounds a bead's centre may lie: a bead farther out
// rests mostly beyond the drawn outer wall.
constexpr float kOffBoardMargin = 0.05f;
}  // namespace

void GameManager::MoveEscapedBallBackToBoard(BallController& ball) {
    const int count = static_cast<int>(ballDropPoints.size());
    const int index = dropPointCounter >= 0 && dropPointCounter < count ? dropPointCounter : 0;
    engine::Vec3 p{};
    if (count > 0) {
        if (const engine::Object* point = ballDropPoints[index].Get())
            p = point->GetTransform().Position();
    }
    if (engine::Rigidbody* body = ball.Body())
        body->SetKinematic(true);
    if (engine::Collider* c = ball.collider.Get())
        c->SetEnabled(false);
    dropPointCounter = index < count - 1 ? index + 1 : 0;

    engine::TweenManager* tweens = Tweens();
    if (tweens == nullptr) {
        ball.GetTransform().SetPosition({p.x, kReturnHeight, p.z});
        BallMoveBackToBoardComplete(ball);
        return;
    }
    engine::Handle<GameManager> self(this);
    engine::Handle<BallController> bead(&ball);
    engine::Tweens::Move(*tweens, ball.GetTransform(), {p.x, kReturnHeight, p.z}, kReturnDuration)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([self, bead] {
            GameManager* gm = self.Get();
            BallController* b = bead.Get();
            if (gm != nullptr && b != nullptr)
                gm->BallMoveBackToBoardComplete(*b);
        });
}

void GameManager::BallMoveBackToBoardComplete(BallController& ball) {
    ball.GetObject().SetParent(nullptr, true);
    ball.ballIsReturningToBoard = false;
    if (engine::Collider* c = ball.collider.Get())
        c->SetEnabled(true);
    ball.isHome = false;
    // It falls from rest: nothing of the carry or of its fall onto the surface stays with it.
    if (engine::Rigidbody* body = ball.Body()) {
        body->SetKinematic(false);
        body->SetVelocity({});
    }
}

void GameManager::ReturnBeadsOutOfReach() {
    const double now = GetScene().time.time;
    if (now < nextReachCheckTime)
        return;
    nextReachCheckTime = now + kReachCheckInterval;
    const MagTubeController* tube = magTube.Get();
    if (!gameInProgress || tube == nullptr)
        return;
    // The tube's bounds frame the board: a bead lying past them is off the board, on an outer
    // wall's hidden ledge say, where a player neither sees it nor can fetch it, though the
    // tube's volume might just reach it.
    const float xMax = tube->xBoundaryDistance + kOffBoardMargin;
    const float zMax = tube->zBoundaryDistance + kOffBoardMargin;
    for (const auto& handle : balls) {
        BallController* ball = handle.Get();
        if (ball == nullptr || ball->ballIsReturningToBoard || ball->captured ||
            ball->GetObject().Parent() == &tube->GetObject())
            continue;
        const engine::Vec3 p = ball->GetTransform().Position();
        if (std::abs(p.x) > xMax || std::abs(p.z) > zMax)
            ball->ReturnBallToBoard(kOutOfReachReturnDelay);
    }
}

}  // namespace magbeads
