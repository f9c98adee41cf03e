/*
 * Steps a recording's frames through the game and turns the comparison of outputs into an exit
 * status; the app must hold a recording, since Replaying() is dereferenced.
 */
#include "app/replay/ReplayRunner.h"

#include "app/GameApp.h"
#include "app/RunLoop.h"
#include "app/replay/ReplaySetup.h"
#include "platform/core/Diagnostics.h"

namespace magbeads {

int RunReplayHeadless(GameApp& app) {
    RunLoop loop(app);
    for (const ReplayFrame& frame : app.Replaying()->frames) {
        app.Scene().input.SetPending(frame.input);
        // Steps by the recorded length, not the wall clock.
        app.Frame(frame.seconds);
        // The run may end before its frames do; FinishReplay still compares what was written.
        if (loop.AfterFrame())
            break;
    }
    return FinishReplay(app);
}

int FinishReplay(const GameApp& app) {
    const Replay& recorded = *app.Replaying();
    const ReplayVerdict verdict = CompareReplay(recorded, app.ReplayedReport(), app.ReplayedSdk());
    if (!verdict.same) {
        engine::Error() << "--replay: the run parted from the recording at " << verdict.where;
        return 1;
    }
    engine::Note() << "--replay: " << recorded.frames.size() << " frames replayed; the same "
                   << recorded.reportLines.size() << " report lines and "
                   << recorded.sdkLines.size() << " SDK calls as the recording";
    return 0;
}

}  // namespace magbeads
