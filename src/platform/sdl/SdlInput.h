#pragma once

#include <SDL2/SDL.h>

#include "platform/sdl/InputFrame.h"

namespace engine {

/// Where the game's screen lies in the window: a letterboxed rectangle, as fractions of the
/// window from its top-left corner, and the screen's size in pixels.
struct ScreenPlacement {
    float left = 0, top = 0, width = 1, height = 1;
    Vec2 screenSize{1242, 2688};

    /// Screen pixels from the bottom-left corner for a point given as fractions of the window
    /// from its top-left corner.
    [[nodiscard]] Vec2 ToScreen(float windowX, float windowY) const;
};

/// Turns SDL events into an `InputFrame`. Mouse events that SDL makes up from touches are
/// ignored: fingers are read as touches, and the first finger drives the primary pointer.
class SdlInput {
public:
    /// Starts a frame: forgets the last frame's presses, releases and lifted fingers.
    void BeginFrame();
    /// Takes one event; `windowSize` is the window's size in the units of mouse events.
    void Handle(const SDL_Event& event, Vec2 windowSize, const ScreenPlacement& placement);
    /// The frame so far.
    [[nodiscard]] const InputFrame& Frame() const { return frame_; }

private:
    void Press(Vec2 at);
    void Release(Vec2 at);
    InputTouch* FindTouch(std::int64_t id);

    InputFrame frame_;
    bool mouseDown_ = false;
    std::int64_t pointerFinger_ = -1;  // finger driving the pointer, -1 for none
};

}  // namespace engine
