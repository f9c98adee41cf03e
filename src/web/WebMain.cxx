// The game in a browser page, without a window yet: the page passes its URL's settings as a
// command line (index.html), and the frames run on the browser's animation frames with the
// same fixed step as the headless runner.
#include <emscripten/emscripten.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/RunLoop.h"
#include "platform/core/Diagnostics.h"

namespace {

using namespace magbeads;

/// The running game and its loop, alive from the first frame to the page's end.
struct WebGame {
    std::unique_ptr<GameApp> app;
    std::unique_ptr<RunLoop> loop;
    float step = 1.0f / 60.0f;
    bool over = false;
};

// The page's own handler for the run's end (index.html), given its exit status.
EM_JS(void, TellPageFinished, (int status), {
    if (Module.magbeadsExit)
        Module.magbeadsExit(status);
});

// Headless play runs as fast as the page allows, in slices short enough that the page keeps
// answering; each frame is still one fixed step.
constexpr auto kSliceBudget = std::chrono::milliseconds(12);

void Stop(WebGame& game, int status) {
    game.over = true;
    emscripten_cancel_main_loop();
    const int finished = game.app->Finish(status, std::cerr);
    TellPageFinished(finished);
}

void RunSlice(void* arg) {
    auto& game = *static_cast<WebGame*>(arg);
    if (game.over)
        return;
    const auto start = std::chrono::steady_clock::now();
    do {
        game.loop->BeforeFrame();
        game.app->Frame(game.step);
        if (game.loop->AfterFrame()) {
            Stop(game, game.loop->ExitStatus());
            return;
        }
    } while (std::chrono::steady_clock::now() - start < kSliceBudget);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        engine::Error() << parsed.error;
        return 2;
    }
    if (!parsed.options.headless) {
        engine::Error() << "the browser build has no window yet; open the page with ?autoplay=1";
        return 2;
    }
    static WebGame game;
    game.app = GameApp::Create(parsed.options, std::cerr);
    if (!game.app)
        return 2;
    game.loop = std::make_unique<RunLoop>(*game.app);
    if (parsed.options.fixedFps > 0)
        game.step = 1.0f / static_cast<float>(parsed.options.fixedFps);
    emscripten_set_main_loop_arg(RunSlice, &game, 0, false);
    return 0;
}
