/*
 * Lets beads on the swirl layer, and objects on each tube's `noCollideWithBoundary` layer, pass
 * through the boundary layer. The whole `magTubes` list is covered, not just the current
 * `magTube`.
 */
#include "board/MagTubeController.h"
#include "game/GameManager.h"
#include "platform/components/Physics.h"
#include "platform/core/Scene.h"

namespace magbeads {

void GameManager::SetUpPhysicsLayers() {
    engine::Scene& scene = GetScene();
    engine::Physics::IgnoreLayerCollision(scene, boundaryLayer, kSwirlLayer);
    for (const auto& handle : magTubes) {
        if (const MagTubeController* tube = handle.Get())
            engine::Physics::IgnoreLayerCollision(scene, boundaryLayer,
                                                  tube->noCollideWithBoundary);
    }
}

}  // namespace magbeads
