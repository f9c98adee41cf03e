#pragma once

#include <exception>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameApp.h"
#include "game/GameManager.h"
#include "platform/runtime/Runtime.h"

namespace magbeads::fuzz {

/// How long a scene that passes the game's checks is played, simulated seconds.
inline constexpr float kPlaySeconds = 5;

/// Why playing `text` broke the promise of the game's checks, or empty when it kept it: a scene
/// they refuse is not played; one they pass plays `kPlaySeconds` headless, the built-in player
/// at the controls, without the engine refusing anything. `log` takes what the game logs.
inline std::string BrokenPlay(std::string_view text, std::ostream& log) {
    engine::RuntimeSettings settings;  // the store in memory, fixed frames, seed 1
    settings.log = &log;
    engine::Runtime runtime(settings);
    engine::Scene& scene = runtime.GetScene();
    try {
        if (!GameSceneLoader().LoadText(text, scene).Ok())
            return "";
        std::vector<GameManager*> managers;
        scene.Root().GetComponentsInChildren(managers, true);
        if (managers.empty())
            return "a scene the game's checks passed has no GameManager";
        engine::Handle<GameManager> gm(managers.front());
        AutoPlayer player(scene, OfferChoice::Accept);
        constexpr float kFrame = 1.0f / 60.0f;
        for (float t = 0; t < kPlaySeconds; t += kFrame) {
            if (const GameManager* manager = gm.Get())
                player.Act(*manager);
            runtime.Frame(kFrame);
        }
    } catch (const std::exception& e) {
        return std::string("a scene the game's checks passed was refused in play: ") + e.what();
    }
    return "";
}

}  // namespace magbeads::fuzz
