#include "app/AutoPlayer.h"

#include "game/GameManager.h"
#include "platform/core/Scene.h"

namespace magbeads {

void AutoPlayer::Act(const GameManager& /*gm*/) {
    // Filled in once the board plays.
    (void)scene_;
    (void)offers_;
}

}  // namespace magbeads
