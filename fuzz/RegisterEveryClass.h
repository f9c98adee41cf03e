#pragma once

// Every component class a scene file may name, registered at once for the fuzzer and the corpus
// test; each layer's registration is taken only where its header is there.

#include "platform/components/EngineComponents.h"
#if __has_include("game/GameManager.h")
#include "game/GameManager.h"
#define MAGBEADS_HAS_GAME_CLASSES 1
#endif
#if __has_include("board/BoardComponents.h")
#include "board/BoardComponents.h"
#define MAGBEADS_HAS_BOARD_CLASSES 1
#endif
#if __has_include("skins/SkinsComponents.h")
#include "skins/SkinsComponents.h"
#define MAGBEADS_HAS_SKINS_CLASSES 1
#endif
#if __has_include("ui/UiComponents.h")
#include "ui/UiComponents.h"
#define MAGBEADS_HAS_UI_CLASSES 1
#endif
#if __has_include("scene/SceneTestComponents.h")
#include "scene/SceneTestComponents.h"
#define MAGBEADS_HAS_SCENE_TEST_CLASSES 1
#endif

namespace magbeads::fuzz {

/// Registers the engine's, the game's and the scene tests' component classes (idempotent).
inline void RegisterEveryClass() {
    engine::RegisterEngineComponents();
#ifdef MAGBEADS_HAS_GAME_CLASSES
    RegisterGameComponents();
#endif
#ifdef MAGBEADS_HAS_BOARD_CLASSES
    RegisterBoardComponents();
#endif
#ifdef MAGBEADS_HAS_SKINS_CLASSES
    RegisterSkinsComponents();
#endif
#ifdef MAGBEADS_HAS_UI_CLASSES
    RegisterUiComponents();
#endif
#ifdef MAGBEADS_HAS_SCENE_TEST_CLASSES
    // The scene tests' classes carry one field of every kind the loader reads.
    RegisterSceneTestComponents();
#endif
}

}  // namespace magbeads::fuzz
