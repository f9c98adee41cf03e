// Hostile scene files: every input is parsed, checked and built into a fresh scene by the scene
// loader, with every component class the game registers. The loader must refuse bad input with
// problems that say where and what, or load it; a scene the game's own checks pass must then play
// a few seconds headless without the engine refusing it. Anything else aborts the run.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "RegisterEveryClass.h"
#include "SceneInputCheck.h"
#include "ScenePlayCheck.h"
#include "platform/core/Scene.h"
#include "scene/SceneLoader.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    magbeads::fuzz::RegisterEveryClass();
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
    if (!result.Ok())
        return 0;
    static std::ostringstream log;  // what the game logs, dropped: problems abort
    log.str("");
    if (std::string why = magbeads::fuzz::BrokenPlay(text, log); !why.empty()) {
        std::fprintf(stderr, "scene play: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
