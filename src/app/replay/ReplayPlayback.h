#pragma once

#include <cstddef>

#include "app/replay/Replay.h"

namespace magbeads {

/// What the viewer of a replay asked for during one frame of the window.
struct PlaybackControls {
    bool togglePause = false;
    /// Steps one frame while paused.
    bool step = false;
    /// Speed changes: each +1 doubles the speed, each -1 halves it.
    int faster = 0;
};

/// Plays a recording's frames back against the wall clock, at its own speed or faster or
/// slower, with pause and single steps: the window's replay.
class ReplayPlayback {
public:
    explicit ReplayPlayback(const Replay& replay) : replay_(replay) {}

    /// The frame to step now, or nullptr while paused, ahead of the clock or done. Call once per
    /// window frame with the wall time in seconds.
    [[nodiscard]] const ReplayFrame* Next(double wallSeconds, const PlaybackControls& controls);
    [[nodiscard]] bool Done() const { return next_ >= replay_.frames.size(); }
    [[nodiscard]] bool Paused() const { return paused_; }
    /// Playing speed, 1 at the recorded speed.
    [[nodiscard]] double Speed() const { return speed_; }

private:
    const Replay& replay_;
    std::size_t next_ = 0;
    bool paused_ = false;
    double speed_ = 1;
    double due_ = 0;  // recorded seconds the clock has made due and no frame has used
    double lastWall_ = -1;
};

}  // namespace magbeads
