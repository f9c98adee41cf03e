#include "app/HeadlessRunner.h"

#include <signal.h>

#include <atomic>

#include "app/GameApp.h"
#include "app/RunLoop.h"
#include "app/replay/ReplayRunner.h"

namespace magbeads {

namespace {

std::atomic<bool> stopAsked{false};

extern "C" void AskToStop(int /*signal*/) {
    stopAsked.store(true);
}

/// SIGTERM and SIGINT end the run between two frames, for as long as it lives.
class StopOnSignals {
public:
    StopOnSignals() {
        struct sigaction action {};
        action.sa_handler = AskToStop;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &term_);
        sigaction(SIGINT, &action, &interrupt_);
    }
    ~StopOnSignals() {
        sigaction(SIGTERM, &term_, nullptr);
        sigaction(SIGINT, &interrupt_, nullptr);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

private:
    struct sigaction term_ {
    }, interrupt_{};
};

}  // namespace

int RunHeadless(GameApp& app) {
    if (app.Replaying() != nullptr)
        return RunReplayHeadless(app);
    StopOnSignals signals;
    RunLoop loop(app);
    const int fps = app.GetOptions().fixedFps > 0 ? app.GetOptions().fixedFps : 60;
    const float frame = 1.0f / static_cast<float>(fps);
    for (;;) {
        loop.BeforeFrame();
        app.Frame(frame);
        if (loop.AfterFrame())
            return loop.ExitStatus();
        // The frame's writes are committed: a stop asked for now loses nothing.
        if (stopAsked.load())
            return 0;
    }
}

}  // namespace magbeads
