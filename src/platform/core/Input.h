#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace engine {

/// Phase of a touch in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One touch: its id, phase, position in pixels from the bottom-left corner and movement since
/// the last frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
    Vec2 deltaPosition{};

    bool operator==(const Touch&) const = default;
};

/// Everything fed to the input since the last frame, as the next `BeginFrame` will latch it: a
/// recording of these, frame by frame, plays the same input back exactly.
struct InputSnapshot {
    Vec2 position{};
    bool down = false, up = false, held = false;
    std::vector<Touch> touches;

    bool operator==(const InputSnapshot&) const = default;
};

/// The pointer and touches as they stand this frame. Fed by the desktop window, by the built-in
/// player or by a test through `Feed*`, then latched by `BeginFrame`.
class Input {
public:
    /// The primary pointer went down this frame.
    [[nodiscard]] bool GetMouseButtonDown() const { return down_; }
    /// The primary pointer is down.
    [[nodiscard]] bool GetMouseButton() const { return held_; }
    /// The primary pointer went up this frame.
    [[nodiscard]] bool GetMouseButtonUp() const { return up_; }
    /// Pointer position in pixels from the bottom-left corner of the screen.
    [[nodiscard]] Vec2 MousePosition() const { return position_; }
    /// Touches this frame; empty without a touch screen.
    [[nodiscard]] const std::vector<Touch>& Touches() const { return touches_; }
    [[nodiscard]] int TouchCount() const { return static_cast<int>(touches_.size()); }
    /// Whether the device has touch input (set by the runner).
    bool touchSupported = false;

    /// Moves the pointer (pixels from the bottom-left corner).
    void FeedPointerPosition(Vec2 position) { pendingPosition_ = position; }
    /// Presses or releases the primary pointer; a press and release in one frame both count.
    void FeedPointerButton(bool down);
    /// Replaces the touches reported from the next frame on.
    void FeedTouches(std::vector<Touch> touches) { pendingTouches_ = std::move(touches); }

    /// Latches what was fed since the last frame.
    void BeginFrame();

    /// What the next frame will latch.
    [[nodiscard]] InputSnapshot Pending() const;
    /// Replaces what the next frame will latch, as if it had been fed.
    void SetPending(const InputSnapshot& pending);

private:
    Vec2 position_{}, pendingPosition_{};
    bool down_ = false, held_ = false, up_ = false;
    bool pendingDown_ = false, pendingUp_ = false, pendingHeld_ = false;
    std::vector<Touch> touches_, pendingTouches_;
};

}  // namespace engine
