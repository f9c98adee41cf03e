#pragma once

namespace magbeads {

class GameApp;

/// Plays the recording `app` was made for without a window, as fast as it goes, then checks
/// that the run wrote what the recording did. The exit status: 0 when it did, 1 when it parted
/// from the recording (where is said on standard error).
[[nodiscard]] int RunReplayHeadless(GameApp& app);

/// Says whether the replay `app` played wrote what its recording did; the exit status as above.
[[nodiscard]] int FinishReplay(const GameApp& app);

}  // namespace magbeads
