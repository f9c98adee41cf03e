// Hostile scene files: every input is parsed, checked and built into a fresh scene by the scene
// loader, with every component class the game registers. The loader must refuse bad input with
// problems that say where and what, or load it; anything else aborts the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "SceneInputCheck.h"
#include "platform/components/EngineComponents.h"
#include "platform/core/Scene.h"
#include "scene/SceneLoader.h"
#if __has_include("game/GameManager.h")
#include "game/GameManager.h"
#define MAGBEADS_FUZZ_GAME 1
#endif
#if __has_include("scene/SceneTestComponents.h")
#include "scene/SceneTestComponents.h"
#define MAGBEADS_FUZZ_TEST_CLASSES 1
#endif

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::RegisterEngineComponents();
#ifdef MAGBEADS_FUZZ_GAME
    magbeads::RegisterGameComponents();
#endif
#ifdef MAGBEADS_FUZZ_TEST_CLASSES
    // The scene tests' classes carry one field of every kind the loader reads.
    RegisterSceneTestComponents();
#endif
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Scene scene;
    magbeads::SceneLoadResult result = magbeads::SceneLoader().LoadText(text, scene);
    if (std::string why = magbeads::fuzz::BrokenPromise(text, result, scene); !why.empty()) {
        std::fprintf(stderr, "scene loader: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
