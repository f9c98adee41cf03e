// Stand-in bodies so the game links while the board's GameManager operations is written. Each does
// the least the flow needs (or nothing). Whoever implements one of these deletes it here; delete
// the file once it is empty.

#include "board/BoardController.h"
#include "board/HomeCompartmentController.h"
#include "game/GameManager.h"

namespace magbeads {

void GameManager::OnButton1Tapped() {}
void GameManager::OnButton2Tapped() {}
void GameManager::OnButton3Tapped() {}
void GameManager::OnButton4Tapped() {}
void GameManager::OnButton5Tapped() {}
void GameManager::OnButton6Tapped() {}
void GameManager::ApplySwirlForces() {}

int GameManager::CalculatedNumberOfBallsHome() const {
    int total = 0;
    if (const BoardController* b = board.Get()) {
        for (const auto& c : b->homeCompartments) {
            if (c)
                total += c->ballsHomeCount;
        }
    }
    return total;
}

}  // namespace magbeads
