#include "app/DesktopRunner.h"

#include <iostream>

#include "app/GameApp.h"
#include "app/RunLoop.h"

namespace magbeads {

int RunDesktop(GameApp& app) {
    // The window arrives with the renderer; until then the game runs as headless does.
    RunLoop loop(app);
    for (;;) {
        loop.BeforeFrame();
        app.Frame(1.0f / 60.0f);
        if (loop.AfterFrame())
            return loop.ExitStatus();
    }
}

}  // namespace magbeads
