#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

/// Phase of a touch in one frame.
enum class InputTouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen.
struct InputTouch {
    /// Stable for as long as the finger stays down.
    std::int64_t fingerId = 0;
    InputTouchPhase phase = InputTouchPhase::Began;
    /// Screen pixels from the bottom-left corner.
    Vec2 position{};
    /// Movement since the last frame, screen pixels.
    Vec2 delta{};
};

/// Keys the runner itself answers to (the game plays by pointer and touch alone).
enum class InputKey { Space, Right, Plus, Minus };

/// What the player did during one frame, in screen pixels from the bottom-left corner of the
/// game's screen (the --screen size, whatever the window's size). Plain data: the app hands it to
/// the engine's input.
struct InputFrame {
    /// Where the primary pointer (the mouse, or the first finger) is.
    Vec2 pointerPosition{};
    /// The primary pointer went down during the frame.
    bool pointerPressed = false;
    /// The primary pointer is down at the end of the frame.
    bool pointerHeld = false;
    /// The primary pointer went up during the frame (a press and release may share a frame).
    bool pointerReleased = false;
    /// Fingers down during the frame, including those that lifted in it.
    std::vector<InputTouch> touches;
    /// Keys pressed during the frame, in order.
    std::vector<InputKey> keys;
    /// The player closed the window.
    bool quit = false;
};

}  // namespace engine
