/*
 * Wraps each fixed step in the loop's before and after hooks until AfterFrame ends the run.
 */
#include "app/HeadlessRunner.h"

#include "app/GameApp.h"
#include "app/RunLoop.h"

namespace magbeads {

int RunHeadless(GameApp& app) {
    RunLoop loop(app);
    constexpr float kFrame = 1.0f / 60.0f;
    for (;;) {
        loop.BeforeFrame();
        app.Frame(kFrame);
        if (loop.AfterFrame())
            return loop.ExitStatus();
    }
}

}  // namespace magbeads
