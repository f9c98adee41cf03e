// Stand-in bodies so the game links while the board is written. Each does the least the
// flow needs (or nothing). Whoever implements one of these deletes it here; delete the file
// once it is empty.

#include "board/BallController.h"
#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "board/MagTubeController.h"

namespace magbeads {

void BallController::InitBall(BallColor color, GameManager& /*manager*/) {
    ballColor = color;
}

void BallController::InitSkinObject(GameManager& /*manager*/) {}

void BoardController::InitBoard(GameManager& /*gm*/, engine::Color /*boardColor*/) {}

void HomeCompartmentController::Reset() {
    ballsHomeCount = 0;
}

engine::Vec3 HomeCompartmentController::getNextDropPointPosition(float /*stackHeight*/) {
    return GetTransform().Position();
}

void MagTubeController::SetMagTubeColor(BallColor /*color*/) {}
void MagTubeController::SetMagTubeSkin(SkinObject /*skinObject*/) {}

}  // namespace magbeads
