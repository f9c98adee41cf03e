#include "app/replay/ReplayPlayback.h"

#include <algorithm>

namespace magbeads {

namespace {
constexpr double kMinSpeed = 1.0 / 8, kMaxSpeed = 8;
// A window that stalls does not make a burst of frames due at once.
constexpr double kMostDue = 0.25;
// Wall clocks and float frame times never add up exactly.
constexpr double kSlack = 1e-6;
}  // namespace

const ReplayFrame* ReplayPlayback::Next(double wallSeconds, const PlaybackControls& controls) {
    if (controls.togglePause)
        paused_ = !paused_;
    for (int i = 0; i < controls.faster; ++i)
        speed_ = std::min(speed_ * 2, kMaxSpeed);
    for (int i = 0; i > controls.faster; --i)
        speed_ = std::max(speed_ / 2, kMinSpeed);
    const double elapsed = lastWall_ < 0 ? 0 : wallSeconds - lastWall_;
    lastWall_ = wallSeconds;
    if (Done())
        return nullptr;
    const ReplayFrame& frame = replay_.frames[next_];
    if (paused_) {
        due_ = 0;
        if (!controls.step)
            return nullptr;
    } else {
        due_ = std::min(due_ + std::max(elapsed, 0.0) * speed_, kMostDue);
        if (due_ + kSlack < frame.seconds)
            return nullptr;
        due_ -= frame.seconds;
    }
    ++next_;
    return &frame;
}

}  // namespace magbeads
